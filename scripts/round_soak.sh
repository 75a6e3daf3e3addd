#!/usr/bin/env bash
# round_soak.sh MODE ROUNDS [JOBS] [GAME]: plays ROUNDS seeded rounds of MODE
# (normal, arena or mixed) with the headless built-in player, fast, in runs of
# 50 rounds from fresh data folders with seeds 1, 2, ..., at most JOBS runs at
# once (default 4). Fails when a run fails, e.g. a round that never ends.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:?usage: round_soak.sh MODE ROUNDS [JOBS] [GAME]}"
rounds="${2:?usage: round_soak.sh MODE ROUNDS [JOBS] [GAME]}"
jobs="${3:-4}"
game="${4:-$root/build/test/src/app/splashderby_headless}"
per=50
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs=$(( (rounds + per - 1) / per ))
run_one() {   # seed rounds
  if ! "$game" --headless --autoplay --fast --mode "$mode" --rounds "$2" --seed "$1" --data-dir "$work/d$1" \
       >"$work/out$1" 2>"$work/err$1"; then
    echo "seed $1 failed: $(grep -v '^\[' "$work/err$1" | grep -v ' cars live$' | tail -1)"
    return 1
  fi
  rm -rf "$work/d$1" "$work/err$1"
}
failed=0
for seed in $(seq 1 "$runs"); do
  n=$(( seed < runs ? per : rounds - per * (runs - 1) ))
  run_one "$seed" "$n" || touch "$work/failed$seed" &
  while [ "$(jobs -r | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait
played=$(cat "$work"/out* | grep -c '^{"round"' || true)
slowest=$(cat "$work"/out* | sed -n 's/.*"seconds":\([0-9.]*\).*/\1/p' | sort -n | tail -1)
failed=$(find "$work" -name 'failed*' | wc -l)
echo "round_soak: $mode: $played of $rounds rounds ended in $runs runs; longest round ${slowest:-0} s; $failed runs failed"
[ "$failed" -eq 0 ] && [ "$played" -eq "$rounds" ]
