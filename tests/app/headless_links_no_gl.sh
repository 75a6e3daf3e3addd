#!/usr/bin/env bash
# The headless game links no GL, no SDL and no display library, plays a round
# with no display at all (reporting its start-up time when asked), refuses a
# screenshot, and writes nothing into the directory it is started from.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
libs="$(ldd "$game")"
if grep -Ei 'lib(GL|GLX|EGL|OpenGL|GLES|epoxy|SDL2|X11|xcb|wayland)' <<<"$libs"; then
  echo "the headless game links the libraries above"; exit 1
fi
mkdir "$work/cwd"
cd "$work/cwd"
if ! env -u DISPLAY -u WAYLAND_DISPLAY "$game" --autoplay --rounds 1 --fast --seed 5 --startup-time --data-dir "$work/data" \
     >"$work/out" 2>"$work/err"; then
  echo "the headless game failed:"; tail -20 "$work/err"; exit 1
fi
grep -q '^{"round":1,' "$work/out" || { echo "no round line"; cat "$work/out"; exit 1; }
[ "$(grep -c '^splashderby: first frame shown after [0-9]*\.[0-9] ms$' "$work/err")" -eq 1 ] ||
  { echo "not one start-up time line:"; cat "$work/err"; exit 1; }
rc=0
"$game" --screenshot "$work/x.png" >/dev/null 2>"$work/err" || rc=$?
[ "$rc" -eq 2 ] && grep -q 'no window' "$work/err" || { echo "a screenshot was not refused (rc $rc)"; exit 1; }
[ ! -e "$work/x.png" ] || { echo "a picture was written"; exit 1; }
[ -z "$(ls -A "$work/cwd")" ] || { echo "files written into the working directory:"; ls -A "$work/cwd"; exit 1; }
