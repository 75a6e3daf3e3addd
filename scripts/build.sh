#!/usr/bin/env bash
# build.sh <build-dir> <build-type> [cmake options...]: configures once, then builds what changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; type="$2"; shift 2
# A relative build folder is taken inside the source tree, an absolute one as it is.
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac
if [ ! -f "$dir/build.ninja" ]; then
  echo "==> configuring $dir ($type)"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
fi
echo "==> building $dir"
cmake --build "$dir" -- -j"$(nproc)"
