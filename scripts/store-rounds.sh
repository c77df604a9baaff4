#!/usr/bin/env bash
# Abuses the real game's store and prints what survived:
#   kill ROUNDS  each round plays level 1 (a win) on one data folder and is SIGKILLed at a random
#                moment; the stored progress must never fall below the win made before the rounds
#   two  ROUNDS  each round starts a second game on the same folder while the first plays; the
#                second must be refused (exit 2 headless) and the progress stay whole
# GAME names the program (default: the test build's); it is copied first, so a rebuild meanwhile
# changes nothing.
set -uo pipefail
cd "$(dirname "$0")/.."
MODE=${1:-kill}
ROUNDS=${2:-100}
WORK=$(mktemp -d /tmp/ov-rounds-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cp "${GAME:-build/test/apps/orbvortex/orbvortex}" "$WORK/orbvortex" || exit 1
G=$WORK/orbvortex
D=$WORK/data
for _ in $(seq 1 25); do echo "shoot 0 5"; done >"$WORK/up.txt"
export ASAN_OPTIONS=detect_leaks=0
play() { "$G" --headless --level 1 --seed "$1" --script "$WORK/up.txt" --data-dir "$D" --offline; }
play 3 >/dev/null 2>&1 || { echo "store-rounds: the first win failed"; exit 1; }

# 0 when the store opens and still holds level 1 won with its three stars.
kept() {
  local out passed stars
  out=$("$G" --data-dir "$D" --progress 2>&1) || return 1
  passed=$(grep -o '"passedLevel": [0-9]*' <<<"$out" | grep -o '[0-9]*$')
  stars=$(grep -o '"totalStars": [0-9]*' <<<"$out" | grep -o '[0-9]*$')
  [ "${passed:-0}" -ge 1 ] && [ "${stars:-0}" -ge 3 ]
}

lost=0
case "$MODE" in
  kill)
    killed=0
    for i in $(seq 1 "$ROUNDS"); do
      # The game itself in the background, so the kill reaches it and not a subshell.
      "$G" --headless --level 1 --seed "$i" --script "$WORK/up.txt" --data-dir "$D" --offline >/dev/null 2>&1 &
      pid=$!
      sleep "0.$(printf '%03d' $((RANDOM % 1000)))"
      kill -9 "$pid" 2>/dev/null && killed=$((killed + 1))
      wait "$pid" 2>/dev/null
      kept || { lost=$((lost + 1)); echo "round $i: progress lost"; }
    done
    echo "kill rounds: $ROUNDS, killed mid-run $killed, progress lost $lost"
    ;;
  two)
    refused=0 other=0
    for i in $(seq 1 "$ROUNDS"); do
      play "$i" >"$WORK/a.log" 2>&1 &
      a=$!
      sleep "0.$(printf '%03d' $((RANDOM % 600)))"
      play $((i + 1000)) >"$WORK/b.log" 2>&1
      rb=$?
      wait "$a"
      ra=$?
      if [ $ra = 0 ] && [ $rb = 2 ] && grep -q "already running" "$WORK/b.log"; then
        refused=$((refused + 1))
      else
        other=$((other + 1)); echo "round $i: first exited $ra, second $rb"
      fi
      kept || { lost=$((lost + 1)); echo "round $i: progress lost"; }
    done
    echo "two-process rounds: $ROUNDS, second refused $refused, other outcomes $other, progress lost $lost"
    ;;
  *) echo "usage: scripts/store-rounds.sh kill|two [ROUNDS]"; exit 2 ;;
esac
[ $lost = 0 ]
