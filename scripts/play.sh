#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it: in a window
# when a display is present, otherwise headless, playing by itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" build/release Release -DSD_BUILD_TESTS=OFF -DSD_BUILD_BENCH=OFF
game="$root/build/release/src/app/splashderby"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "==> starting the game"
  exec "$game" "$@"
else
  # Without a display the built-in player plays a few rounds of both modes,
  # one JSON line per round; arguments given replace that choice.
  if [ "$#" -eq 0 ]; then set -- --autoplay --rounds 3 --mode mixed --fast; fi
  echo "==> no display: the game plays itself headless ($*)"
  exec "$game" --headless "$@"
fi
