#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds and runs every test (drawing tests under Xvfb
# when there is no display).
# --asan: the same suite in the AddressSanitizer + UndefinedBehaviorSanitizer build (build/asan).
# Other arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir=build/test type=RelWithDebInfo
if [ "${1:-}" = "--asan" ]; then dir=build/asan type=Asan; shift; fi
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
