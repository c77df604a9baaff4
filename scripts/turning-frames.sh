#!/usr/bin/env bash
# Pictures of one glancing shot: the cluster coasts round after the hit and slows to rest. Level 2 by
# default: its cluster is as large as the first level's, but of several colours, so a shot sticks and
# marks the turn (on level 1 any hit bursts the whole ring).
# Writes FRAMES pictures spread over SPAN seconds from the moment of the shot.
#   scripts/turning-frames.sh [OUT_DIR] [GAME_BINARY]
# Environment: LEVEL (2), SEED (1), AIM ("1.0 0", a world point just beside the cluster), FRAMES (8), SPAN (2),
# SIZE (640x960).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/turning-frames}
game=${2:-build/release/apps/orbvortex/orbvortex}
level=${LEVEL:-2}
seed=${SEED:-1}
aim=${AIM:-1.0 0}
frames=${FRAMES:-8}
span=${SPAN:-2}
size=${SIZE:-640x960}
settle=3  # seconds of waiting after the shot, so the first run tells the shot's frame

[[ -x "$game" ]] || { echo "no game binary at $game (build it, or pass its path)" >&2; exit 1; }
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The start push has died down after four seconds; then the one shot.
printf 'wait 4\nshoot %s\nwait %s\n' "$aim" "$settle" > "$data/script.txt"

run() {  # run FRAME_LIMIT [extra args...]: one fresh, identical play cut off at the given frame
    local limit=$1
    shift
    rm -rf "$data/d"
    "$game" --headless --data-dir "$data/d" --seed "$seed" --size "$size" --level "$level" \
        --script "$data/script.txt" --report "$data/report.json" --max-frames "$limit" "$@" >/dev/null 2>&1
}
field() { sed -n "s/.*\"$1\": *\\([-0-9.]*\\).*/\\1/p" "$data/report.json"; }

run 100000
total=$(field frames)
shot=$((total - settle * 60))
start_angle=""
for ((i = 0; i < frames; i++)); do
    at=$((shot + i * span * 60 / (frames > 1 ? frames - 1 : 1)))
    file=$(printf '%s/turn_%02d.png' "$out" "$i")
    run "$at" --screenshot "$file"
    angle=$(field centerAngle)
    start_angle=${start_angle:-$angle}
    awk -v f="$file" -v t="$(((at - shot) * 1000 / 60))" -v a="$angle" -v a0="$start_angle" \
        'BEGIN { printf "%s  t=%5.2fs  the cluster has turned %7.2f degrees since the shot\n", f, t / 1000, a - a0 }'
done
