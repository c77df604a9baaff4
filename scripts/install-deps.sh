#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  fonts-dejavu-core fonts-wqy-microhei
  libbox2d-dev nlohmann-json3-dev nettle-dev libsqlite3-dev libcurl4-openssl-dev libdbus-1-dev
  libspdlog-dev libfmt-dev libimgui-dev libcairo2-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openssl python3 xvfb xauth
  desktop-file-utils appstream man-db
)

# The fuzzing script needs clang; nothing else does.
if [ "${1:-}" = "--fuzz" ]; then PACKAGES+=(clang); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
