#!/usr/bin/env bash
# Installs the Debian packages the game needs, and only those that are missing;
# packages named as arguments (scripts/package.sh names its tools) are added.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libglm-dev libbullet-dev librecast-dev libimgui-dev libstb-dev
  nlohmann-json3-dev libsqlite3-dev fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri
  desktop-file-utils appstream
  clang-format
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "==> all ${#PACKAGES[@]} packages are installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "==> installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get install -y -q "${missing[@]}"; then
  echo "==> refreshing the package lists and trying again"
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q "${missing[@]}"
fi
