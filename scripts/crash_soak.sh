#!/usr/bin/env bash
# crash_soak.sh [N] [GAME]: kills headless autoplay with SIGKILL at a random
# moment N times (default 100) on one data folder, and after each kill starts
# the game again on that folder to check that the store opens intact (nothing
# set aside or reported) and that nothing went backwards: the level and the
# kill total never fall, the unlocked cars are kept, and the balance falls
# only with a car bought. Not part of the test suite: it takes minutes. GAME
# defaults to the headless game of build/test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
n="${1:-100}"
game="${2:-$root/build/test/src/app/splashderby-headless}"
[ -x "$game" ] || { echo "no game at $game: build it first (./scripts/test.sh)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
printf 'state\n' >"$work/state.script"

field() { grep -o "\"$1\":-\?[0-9]*" <<<"$2" | head -1 | cut -d: -f2; }

level=0 coins=0 kills=0 cars="" rounds=0 bought=0
for ((i = 1; i <= n; i++)); do
  "$game" --headless --autoplay --rounds 1000 --mode mixed --fast --seed "$i" --data-dir "$data" \
    >"$work/out" 2>"$work/err" &
  pid=$!
  # Anywhere from start-up (store opening) to well into the rounds.
  sleep "$((RANDOM % 4)).$((RANDOM % 1000))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rounds=$((rounds + $(grep -c '^{"round"' "$work/out" || true)))

  if ! "$game" --headless --script "$work/state.script" --data-dir "$data" >"$work/state" 2>"$work/check"; then
    echo "kill $i: the game did not start again:"; cat "$work/check"; exit 1
  fi
  if grep -q 'PreferenceStore' "$work/check" || compgen -G "$data/*.damaged-*" >/dev/null; then
    echo "kill $i: the store was not intact:"; grep 'PreferenceStore' "$work/check"; ls "$data"; exit 1
  fi
  line="$(grep '^{"state"' "$work/state")"
  now_level="$(field level "$line")" now_coins="$(field coins "$line")" now_kills="$(field killCount "$line")"
  now_cars="$(grep -o '"unlockedCars":"[0-9,]*"' <<<"$line" | cut -d'"' -f4)"
  for f in level coins kills; do
    before="${!f}" after="now_$f"; after="${!after}"
    [ -n "$after" ] || { echo "kill $i: no $f in $line"; exit 1; }
    [ "$f" = coins ] && [ "$now_cars" != "$cars" ] && continue   # paid for a car
    if [ "$after" -lt "$before" ]; then echo "kill $i: $f went from $before to $after"; exit 1; fi
  done
  case "$now_cars" in
    "$cars"*) ;;
    *) echo "kill $i: the unlocked cars went from '$cars' to '$now_cars'"; exit 1 ;;
  esac
  [ "$now_cars" = "$cars" ] || bought=$((bought + 1))
  level="$now_level" coins="$now_coins" kills="$now_kills" cars="$now_cars"
  echo "kill $i/$n: intact; level $level, coins $coins, kills $kills, cars '$cars'"
done
echo "==> $n kills, $rounds rounds finished between them ($bought restarts found new cars bought):" \
  "the store stayed intact and nothing went backwards"
