#!/usr/bin/env bash
# CheckInstall.sh BUILD_DIR VERSION: installs BUILD_DIR under a staging folder with a prefix of its
# own and checks what landed there and that it runs without the build tree.
set -uo pipefail
build=$1
version=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/ov-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT
prefix=/opt/orbvortex-test
root=$stage/root$prefix
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! DESTDIR=$stage/root cmake --install "$build" --prefix "$prefix" >"$stage/install.log" 2>&1; then
  cat "$stage/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

app=com.tinplayworks.orbvortex
for f in bin/orbvortex bin/orbvortex-editor libexec/orbvortex/levelcheck; do
  [ -x "$root/$f" ] || fail "$f is not an installed program"
done
for f in share/orbvortex/resources/assets-manifest.txt share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
         share/doc/orbvortex/copyright; do
  [ -f "$root/$f" ] || fail "missing $f"
done
for page in man/man6/orbvortex.6 man/man6/orbvortex-editor.6 doc/orbvortex/changelog; do
  compgen -G "$root/share/$page*" >/dev/null || fail "no $page"
done
# Each icon is a PNG of the size its folder names (width and height sit at bytes 16..23).
for size in 16 24 32 48 64 128 256 512; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/$app.png
  if [ ! -f "$icon" ]; then
    fail "no ${size}px icon"
    continue
  fi
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4, $7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done
# Nothing of the build tree leaks into the installed text files.
if grep -rlI --exclude-dir=resources -e "$build" "$root" >/dev/null; then
  fail "installed files name the build tree: $(grep -rlI --exclude-dir=resources -e "$build" "$root" | head -3)"
fi

# The validators of the desktop, where they are installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/$app.desktop" || fail "desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$root/share/metainfo/$app.metainfo.xml" >"$stage/as.log" 2>&1 ||
    { cat "$stage/as.log"; fail "AppStream metadata"; }
fi
if command -v man >/dev/null; then
  for page in "$root"/share/man/man6/*; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings=all "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $(basename "$page"): $warnings"
  done
fi

# Run from a folder of its own, with a fresh home and no hint of where the resources are.
home=$stage/home
mkdir -p "$home/run"
cd "$home/run" || exit 1
run() { env -u ORBVORTEX_RESOURCES -u ORBVORTEX_DATA_DIR -u XDG_DATA_HOME HOME="$home" "$@"; }

out=$(run "$root/bin/orbvortex" --version) || fail "orbvortex --version"
# "orbvortex 2.5 (build 14, ...)" is the package's version 2.5.14.
shown=$(sed -n 's/^orbvortex \([0-9.]*\) (build \([0-9]*\),.*/\1.\2/p' <<<"$out")
[ "$shown" = "$version" ] || fail "--version says '$out', the package is $version"

run "$root/bin/orbvortex" --headless --frames 30 --screenshot shot.png >"$stage/game.log" 2>&1 ||
  { cat "$stage/game.log"; fail "the installed game did not run"; }
[ -s shot.png ] || fail "no screenshot"
log=$home/.local/share/orbvortex/orbvortex.log
grep -q "Resources:Root $root/share/orbvortex/resources\$" "$log" 2>/dev/null ||
  fail "the game did not take the installed resources: $(grep -m1 'Resources:Root' "$log" 2>/dev/null)"
if grep -E "\[(warning|error)\]" "$log" | grep -v "Net Time" >/dev/null; then
  fail "the installed game complained: $(grep -E '\[(warning|error)\]' "$log" | grep -v 'Net Time' | head -5)"
fi

run "$root/bin/orbvortex-editor" --headless --frames 5 >"$stage/editor.log" 2>&1 ||
  { cat "$stage/editor.log"; fail "the installed editor did not run"; }
[ -d "$home/.local/share/orbvortex/maps" ] || fail "the installed editor keeps no maps folder in the data folder"

# The editor's level checker plays a level on the installed resources.
run "$root/libexec/orbvortex/levelcheck" --levels 1 --seeds 1 --quiet --json check.json >"$stage/check.log" 2>&1 ||
  { cat "$stage/check.log"; fail "the installed level checker did not run"; }

echo "$failures failure(s)"
[ "$failures" -eq 0 ]
