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
  echo "==> no display: running the game headless"
  exec "$game" --headless "$@"
fi
