#!/usr/bin/env bash
# What is missing stops the game with one clear line naming the package that
# brings it, and a status that is not 0; it never runs headless instead.
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SD_NO_DIALOGS=1   # the line only: a box would wait for a person
fails() {   # fails NAME EXPECTED-TEXT command...
  local name="$1" want="$2"; shift 2
  "$@" --data-dir "$work/data" --seconds 1 >"$work/out" 2>"$work/err"
  local rc=$?
  if [ "$rc" -eq 0 ]; then echo "$name: exited 0"; cat "$work/err"; exit 1; fi
  grep -q -- "$want" "$work/err" || { echo "$name: no line saying '$want'"; cat "$work/err"; exit 1; }
  if grep -q "running the headless game" "$work/err"; then echo "$name: fell back to headless"; exit 1; fi
  echo "$name: status $rc, $(grep -- "$want" "$work/err" | head -1)"
}
fails "no display" "start it on a desktop, under xvfb-run (Debian package xvfb), or with --headless" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game"
if [ -n "${DISPLAY:-}" ]; then
  fails "no font" "install the Debian package fonts-wqy-microhei" env SD_FONT="$work/no-such-font.ttc" "$game"
  # Mesa's own override makes the driver offer less than the game needs.
  fails "no OpenGL 3.3" "install the Debian package libgl1-mesa-dri" env MESA_GL_VERSION_OVERRIDE=3.0 "$game"
else
  echo "no display: the font and OpenGL cases need one and were not tried"
fi
