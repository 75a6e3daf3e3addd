#!/usr/bin/env bash
# The headless game built for WebAssembly, run under node, plays the same
# seeded rounds as the native build: same JSON round lines, seed by seed.
#   tests/web/same_rounds.sh NATIVE_GAME WASM_GAME_JS [SEEDS] [ROUNDS]
# Prints each seed's time on both, and the wasm build's speed as a share of
# the native one's (game seconds per wall second), measured in the same run.
set -euo pipefail
native="$1" wasm="$2" seeds="${3:-1 2 3 4 5 6}" rounds="${4:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0 native_ms=0 wasm_ms=0
run() {   # run NAME SEED COMMAND...
    local name=$1 seed=$2
    shift 2
    local start end
    start=$(date +%s%N)
    if ! "$@" --headless --autoplay --mode mixed --rounds "$rounds" --fast --seed "$seed" \
        --data-dir "$work/$name-$seed" >"$work/$name-$seed.out" 2>"$work/$name-$seed.err"; then
        echo "seed $seed: the $name game failed:"
        tail -5 "$work/$name-$seed.err"
        return 1
    fi
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
for seed in $seeds; do
    n=$(run native "$seed" "$native") || { echo "$n"; fail=1; continue; }
    w=$(run wasm "$seed" node --no-experimental-fetch "$wasm") || { echo "$w"; fail=1; continue; }
    native_ms=$((native_ms + n))
    wasm_ms=$((wasm_ms + w))
    if [ "$(wc -l <"$work/native-$seed.out")" -ne "$rounds" ]; then
        echo "seed $seed: the native game printed $(wc -l <"$work/native-$seed.out") round lines, not $rounds"
        fail=1
    elif diff "$work/native-$seed.out" "$work/wasm-$seed.out" >"$work/diff"; then
        echo "seed $seed: the same $rounds rounds (native ${n} ms, wasm ${w} ms)"
    else
        echo "seed $seed: different rounds"
        cat "$work/diff"
        fail=1
    fi
done
if [ "$wasm_ms" -gt 0 ]; then
    awk -v n="$native_ms" -v w="$wasm_ms" 'BEGIN { printf "wasm under node plays at %.2f x the native speed\n", n / w }'
fi
exit $fail
