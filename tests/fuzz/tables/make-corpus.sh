#!/usr/bin/env bash
# Regenerates the seed corpus from built tables: make-corpus.sh <resources/Xml dir> [key-hex iv-hex]
set -euo pipefail
xml=${1:?usage: make-corpus.sh <resources/Xml dir> [key iv]}
key=${2:-4F7262566F727458}
iv=${3:-5461626C65495631}
out=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$out"
i=0
for kind in Guide IAP Item Level Lock Strings TaskStep; do
  plain=$(mktemp)
  openssl enc -d -des-cbc -K "$key" -iv "$iv" -provider legacy -provider default -in "$xml/$kind.bytes" -out "$plain"
  { printf "\\x$(printf %02x $i)"; cat "$plain"; } > "$out/$kind-plain"
  { printf "\\x$(printf %02x $((i | 8)))"; cat "$xml/$kind.bytes"; } > "$out/$kind-file"
  rm -f "$plain"
  i=$((i + 1))
done
{ printf '\x10'; cat "$xml/Level.bytes"; } > "$out/whole-load"
