#!/usr/bin/env bash
# The windowed game with an audio device (SDL's dummy driver stands in for
# one) plays and ends cleanly; without any device it plays on silently and
# says so in one line.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ -z "${DISPLAY:-}" ]; then echo "no display: the windowed game was not tried"; exit 0; fi
SDL_AUDIODRIVER=dummy "$game" --seconds 1.5 --data-dir "$work/data" >/dev/null 2>"$work/err" \
  || { echo "the game failed with a device:"; tail -20 "$work/err"; exit 1; }
if grep -q '\[Audio\]' "$work/err"; then echo "the dummy device was not used:"; grep '\[Audio\]' "$work/err"; exit 1; fi
SDL_AUDIODRIVER=no-such-driver "$game" --seconds 1.5 --data-dir "$work/data" >/dev/null 2>"$work/err" \
  || { echo "the game failed without a device:"; tail -20 "$work/err"; exit 1; }
[ "$(grep -c '\[Audio\] no audio device' "$work/err")" -eq 1 ] || { echo "expected one line about the missing device:"; cat "$work/err"; exit 1; }
