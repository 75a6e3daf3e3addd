#!/usr/bin/env bash
# A seeded fast autoplay plays whole rounds of both modes from a fresh data
# directory, prints one JSON line per round, and plays the same rounds again.
set -euo pipefail
game="$1"
rounds=4
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in 1 2; do
  if ! "$game" --headless --autoplay --rounds "$rounds" --mode mixed --fast --seed 11 \
       --data-dir "$work/data$run" >"$work/out$run" 2>"$work/err$run"; then
    echo "run $run failed:"; tail -20 "$work/err$run"; exit 1
  fi
done
cat "$work/out1"
line='^\{"round":[0-9]+,"mode":"(normal|arena)","arena":[0-9]+,"won":(true|false),"rank":[0-9]+,"kills":[0-9]+,"seconds":[0-9]+\.[0-9],"cars":[0-9]+,"level":[0-9]+,"paid":[0-9]+,"coins":[0-9]+\}$'
[ "$(grep -Ec "$line" "$work/out1")" -eq "$rounds" ] || { echo "expected $rounds round lines"; exit 1; }
[ "$(wc -l <"$work/out1")" -eq "$rounds" ] || { echo "stray lines on standard output"; exit 1; }
grep -q '"mode":"normal"' "$work/out1" && grep -q '"mode":"arena"' "$work/out1" || { echo "both modes expected"; exit 1; }
grep -q 'autoplay: round 1' "$work/err1" || { echo "no progress lines"; exit 1; }
diff "$work/out1" "$work/out2" || { echo "the same seed played different rounds"; exit 1; }
