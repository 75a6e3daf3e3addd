#!/usr/bin/env bash
# One game per data folder: while one plays, a second on the same folder says
# the folder is in use and exits 1; once the first is killed the folder is free.
# With no home to be found the game refuses to start, saying why.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
first=""
trap '[ -z "$first" ] || kill -KILL "$first" 2>/dev/null || true; rm -rf "$work"' EXIT
"$game" --headless --autoplay --rounds 1000 --fast --seed 3 --data-dir "$work/data" >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do
  [ -e "$work/data/game.lock" ] && ! flock -n "$work/data/game.lock" true && break
  sleep 0.1
done
rc=0
"$game" --headless --autoplay --rounds 1 --fast --data-dir "$work/data" >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] && grep -q "is in use by another game" "$work/err" || { echo "a second game was not refused (rc $rc)"; cat "$work/err"; exit 1; }
kill -KILL "$first"; wait "$first" 2>/dev/null || true; first=""
"$game" --headless --autoplay --rounds 1 --fast --seed 3 --data-dir "$work/data" >/dev/null 2>"$work/err" \
  || { echo "the folder stayed locked after the first game was killed"; cat "$work/err"; exit 1; }

# A user the account database does not know, with neither HOME nor XDG_DATA_HOME.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  rc=0
  (cd "$work" && env -u HOME -u XDG_DATA_HOME setpriv --reuid 54321 --regid 54321 --clear-groups \
    "$game" --headless --autoplay --rounds 1 --fast) >/dev/null 2>"$work/err" || rc=$?
  [ "$rc" -eq 1 ] && grep -q "nowhere to keep saved progress" "$work/err" || { echo "no refusal without a home (rc $rc)"; cat "$work/err"; exit 1; }
fi
