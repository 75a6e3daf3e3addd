#!/usr/bin/env bash
# Plays the screenshot script in a window (under Xvfb when there is no
# display) with a fresh save, and leaves the pictures in the given directory.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-screenshots}" && cd "${1:-screenshots}" && pwd)"
game="${SPLASHDERBY:-$root/build/test/src/app/splashderby}"
[ -x "$game" ] || { echo "no game at $game: run ./scripts/test.sh first, or set SPLASHDERBY"; exit 1; }
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
cd "$out"
run=("$game" --script "$root/scripts/screenshots.script" --fast --seed 4 --data-dir "$data")
if [ -z "${DISPLAY:-}" ]; then xvfb-run -a -s "-screen 0 720x1280x24" "${run[@]}"; else "${run[@]}"; fi
ls "$out"/*.png
