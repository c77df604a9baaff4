#!/usr/bin/env bash
# Builds Release and prints each performance figure beside its goal: frame times and heap
# allocations (Google Benchmark), start-up, peak memory and CPU use of whole runs (/usr/bin/time -v,
# medians of several runs), and the level checker's time on two cores. A window is measured on a
# virtual display when there is no display. Figures are medians; a shared machine makes them noisy.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${OV_BENCH_IN_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  OV_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target orbvortex levelcheck bench_play >/dev/null

GAME=build/release/apps/orbvortex/orbvortex
CHECK=build/release/tools/levelcheck/levelcheck
RUNS=${OV_BENCH_RUNS:-5}
SCRATCH=$(mktemp -d /tmp/ov-bench-XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT

# One whole run: prints "wall_seconds cpu_seconds peak_kib".
measure() {
  local data
  data=$(mktemp -d "$SCRATCH/data-XXXXXX")
  /usr/bin/time -v -o "$SCRATCH/time.txt" "$@" --data-dir "$data" >/dev/null 2>&1 || true
  python3 - "$SCRATCH/time.txt" <<'EOF'
import sys
f = {}
for line in open(sys.argv[1]):
    k, _, v = line.strip().rpartition(": ")
    f[k] = v
h, _, rest = f["Elapsed (wall clock) time (h:mm:ss or m:ss)"].rpartition(":")
wall = float(rest) + 60 * sum(float(x) * 60 ** i for i, x in enumerate(reversed(h.split(":"))) if x)
cpu = float(f["User time (seconds)"]) + float(f["System time (seconds)"])
print(wall, cpu, f["Maximum resident set size (kbytes)"])
EOF
}

# Median of RUNS whole runs: prints "wall cpu peak_mib".
median_of() {
  for _ in $(seq "$RUNS"); do measure "$@"; done | python3 -c '
import sys, statistics as s
rows = [list(map(float, l.split())) for l in sys.stdin if l.strip()]
cols = list(zip(*rows))
print(s.median(cols[0]), s.median(cols[1]), s.median(cols[2]) / 1024)'
}

row() { printf '%-58s %12s   goal %s\n' "$1" "$2" "$3"; }

echo "== frames (Google Benchmark, CPU time, medians of 5 repetitions)"
build/release/tests/bench/play/bench_play --benchmark_filter=Frame --benchmark_format=json >"$SCRATCH/frames.json" 2>/dev/null
python3 - "$SCRATCH/frames.json" <<'EOF'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
def get(name):
    return runs["BM_" + name + "/repeats:5"]
# CPU time of the frame loop: on a shared machine the wall clock also counts waits for a core.
ms = lambda b: b["cpu_time"] / (1e3 if b["time_unit"] == "us" else 1)
l1, big, large = get("SoftwareFrameLevel1_640x960"), get("SoftwareFrame200Balls_640x960"), get("SoftwareFrameLevel1_1080x1620")
row = lambda what, value, goal: print(f"{what:<58} {value:>12}   goal {goal}")
row("software frame 640x960, level 1", f"{ms(l1):.2f} ms", "<= 2 ms")
row("software frame 640x960, 200 balls", f"{ms(big):.2f} ms", "<= 3 ms")
row("software frame 1080x1620 / 640x960, level 1", f"{ms(large) / ms(l1):.2f}x", "<= 3x")
for name in ["NullFrameLevel1", "NullFrame200Balls", "SoftwareFrameLevel1_640x960"]:
    b = get(name)
    row(f"heap allocations per steady frame, {name}", f"{b['allocs_per_frame']:.1f}", "0 (play loop, null renderer)")
EOF

echo "== whole runs (/usr/bin/time, medians of $RUNS runs)"
read -r wall cpu peak < <(median_of "$GAME" --headless --frames 1)
row "start to first frame, headless" "$(python3 -c "print(f'{$wall*1000:.0f} ms')")" "<= 150 ms"
read -r wall cpu peak < <(median_of "$GAME" --headless --frames 1200)
row "peak memory, headless, 20 s of play" "$(printf '%.0f MB' "$peak")" "<= 60 MB"

if [ -n "${DISPLAY:-}" ]; then
  for renderer in software accelerated; do
    read -r wall cpu peak < <(median_of "$GAME" --renderer "$renderer" --frames 1)
    row "start to first frame, window ($renderer)" "$(python3 -c "print(f'{$wall*1000:.0f} ms')")" "<= 300 ms"
    read -r wall10 cpu10 peak10 < <(median_of "$GAME" --renderer "$renderer" --frames 600)
    row "peak memory, window ($renderer), 10 s of play" "$(printf '%.0f MB' "$peak10")" "<= 120 MB"
    # The first frame's share is taken off, leaving the still play screen at 60 fps.
    row "CPU-s per second, still play screen ($renderer)" \
      "$(python3 -c "print(f'{($cpu10 - $cpu) / max(1e-3, $wall10 - $wall):.2f}')")" "<= 0.25 (software)"
  done
else
  echo "(no display and no xvfb-run: window figures skipped)"
fi

echo "== level checker"
/usr/bin/time -f "%e %U %S" -o "$SCRATCH/check.txt" taskset -c 0,1 "$CHECK" --levels 1-100 --seeds 1 --jobs 2 --quiet \
  >/dev/null 2>&1 || true
read -r wall user sys < <(tail -n 1 "$SCRATCH/check.txt")  # after any "exited with" line
row "levelcheck levels 1-100, 1 seed, 2 cores" "$wall s" "<= 6 s"
# What the two cores were busy with: the wall time above also counts waits for a busy core.
row "  the same, CPU seconds of every process / 2" "$(python3 -c "print(f'{($user + $sys) / 2:.1f} s')")" "(for reference)"
