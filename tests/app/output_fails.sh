#!/usr/bin/env bash
# Results that cannot be written (standard output on a full device) fail the
# run with a message, for autoplay's round lines and a script's state line.
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$game" --headless --autoplay --rounds 1 --mode arena --fast --seed 3 --data-dir "$work/a" >/dev/full 2>"$work/err1"
rc=$?
[ "$rc" -ne 0 ] || { echo "autoplay into /dev/full exited 0"; exit 1; }
grep -q "cannot write the result of round 1" "$work/err1" || { echo "no message:"; tail -5 "$work/err1"; exit 1; }
printf 'state\n' >"$work/s"
"$game" --headless --script "$work/s" --data-dir "$work/b" >/dev/full 2>"$work/err2"
rc=$?
[ "$rc" -ne 0 ] || { echo "a script into /dev/full exited 0"; exit 1; }
grep -q "cannot write the state line" "$work/err2" || { echo "no message:"; tail -5 "$work/err2"; exit 1; }
echo ok
