#!/usr/bin/env bash
# package.sh [BUILD-DIR]: builds the release game with Debian's hardening
# flags and makes its Debian package (cpack -G DEB), then checks it with
# lintian. The package's programs go in /usr/games, as Debian has games.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/${1:-build/package}"
"$root/scripts/deps.sh" dpkg-dev lintian

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
# Configured every time, so the release date follows the commit being packaged.
echo "==> configuring $dir (Release)"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSD_BUILD_TESTS=OFF -DSD_BUILD_BENCH=OFF \
  -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
echo "==> building $dir"
cmake --build "$dir" -- -j"$(nproc)"
rm -f "$dir"/splashderby_*.deb
(cd "$dir" && cpack -G DEB)
deb="$(ls "$dir"/splashderby_*.deb)"
echo "==> lintian"
# lintian warns when run as root; that is about lintian, not the package.
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2)
echo "==> $deb is ready; install it with: sudo apt install $deb"
