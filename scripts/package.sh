#!/usr/bin/env bash
# Installs what is missing, builds a Release build and packs it as a Debian package in build/package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Debian keeps games in /usr/games.
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBVORTEX_TESTS=OFF -DCMAKE_INSTALL_BINDIR=games >/dev/null
cmake --build build/package
(cd build/package && cpack -G DEB >/dev/null)
ls build/package/*.deb
