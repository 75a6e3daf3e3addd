#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: builds the fuzz targets with clang's
# libFuzzer and the address and undefined-behaviour sanitizers in
# build/fuzz, then runs each (or the ones named, e.g. fuzz_script) for
# SECONDS (default 60) from a copy of its seed corpus in fuzz/corpus.
# Needs clang-14 and libclang-rt-14-dev (Debian). Stops at the first finding,
# naming the folder that keeps the input.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
command -v clang++-14 >/dev/null || { echo "fuzz.sh: needs clang-14 and libclang-rt-14-dev (apt-get install clang-14 libclang-rt-14-dev)"; exit 1; }
if [ ! -f "$root/build/fuzz/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSD_FUZZ=ON -DSD_BUILD_TESTS=OFF -DSD_BUILD_BENCH=OFF
fi
cmake --build "$root/build/fuzz" --target sd_fuzz_targets -- -j"$(nproc)"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_json_tables fuzz_store_file fuzz_store_rows fuzz_utf8_rich_text fuzz_name_field fuzz_script)
for t in "${targets[@]}"; do
  bash "$root/fuzz/run_one.sh" "$root/build/fuzz/fuzz/$t" "$root/fuzz/corpus/$t" "$seconds"
done
