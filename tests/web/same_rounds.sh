#!/usr/bin/env bash
# The headless game built for WebAssembly, run under node, plays the same
# seeded rounds as the native build: same JSON round lines, seed by seed.
#   tests/web/same_rounds.sh NATIVE_GAME WASM_GAME_JS [SEEDS] [ROUNDS]
# Prints each seed's time on both, and the wasm build's speed as a share of
# the native one's, measured in the same run: over whole runs, and per game
# second once each program's start-up (node compiling the module, mostly) is
# taken off.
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
startup() {   # the wall time of a start that plays one frame, in ms
    local start end
    start=$(date +%s%N)
    "$@" --headless --seconds 0.017 --data-dir "$work/startup" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
native_start=$(startup "$native")
wasm_start=$(startup node --no-experimental-fetch "$wasm")
runs=0
for seed in $seeds; do
    n=$(run native "$seed" "$native") || { echo "$n"; fail=1; continue; }
    w=$(run wasm "$seed" node --no-experimental-fetch "$wasm") || { echo "$w"; fail=1; continue; }
    native_ms=$((native_ms + n))
    wasm_ms=$((wasm_ms + w))
    runs=$((runs + 1))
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
    awk -v n="$native_ms" -v w="$wasm_ms" -v ns="$native_start" -v ws="$wasm_start" -v r="$runs" 'BEGIN {
        printf "wasm under node plays at %.2f x the native speed over whole runs, ", n / w
        printf "%.2f x per game second (start-ups of %d ms and %d ms taken off)\n", (n - r * ns) / (w - r * ws), ns, ws
    }'
fi
exit $fail
