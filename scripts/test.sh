#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds and runs every test (drawing tests under Xvfb
# when there is no display).
# --asan: the same suite in the AddressSanitizer + UndefinedBehaviorSanitizer build (build/asan).
# --web: the browser build: its unit suites and headless game under node (the game against the
#        native one on seeds 1-6), then the page in headless Chromium.
# Other arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir=build/test type=RelWithDebInfo
if [ "${1:-}" = "--asan" ]; then dir=build/asan type=Asan; shift; fi
if [ "${1:-}" = "--web" ]; then
  shift
  "$root/scripts/deps.sh"
  "$root/scripts/web.sh" --tests
  echo "==> the browser build's suites under node"
  (cd "$root/build/web-build" && ctest --output-on-failure -j"$(nproc)" "$@")
  echo "==> the browser build's font holds every character the game shows"
  "$root/tests/web/font_chars_test.sh" "$root"
  echo "==> the wasm headless game against the native one"
  "$root/scripts/build.sh" build/test RelWithDebInfo
  "$root/tests/web/same_rounds.sh" "$root/build/test/src/app/splashderby-headless" \
    "$root/build/web-build/src/app/splashderby-headless.js"
  echo "==> the page in headless Chromium"
  "$root/tests/web/run.sh" "$root/build/web"
  exit 0
fi
"$root/scripts/deps.sh"
"$root/scripts/check_format.sh"
"$root/scripts/build.sh" "$dir" "$type"
cd "$root/$dir"
echo "==> running the tests in $dir"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 720x1280x24" ctest --output-on-failure -j"$(nproc)" "$@"
else
  ctest --output-on-failure -j"$(nproc)" "$@"
fi
