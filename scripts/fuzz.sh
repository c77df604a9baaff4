#!/usr/bin/env bash
# Builds every fuzz target with clang (all libraries instrumented, ASan and UBSan on) and runs each for
# SECONDS (default 60) on its kept corpus in tests/fuzz/corpus/<target>, first seeded from the target's
# own samples and the shipped maps, tables and effects. FUZZ_JOBS targets run at a time (default 3).
# After a run the corpus is minimised (-merge=1), so it keeps only inputs that add coverage. Prints
# executions and coverage per target.
set -euo pipefail
cd "$(dirname "$0")/.."
SECS=${1:-60}
JOBS=${FUZZ_JOBS:-3}
if ! command -v clang++ >/dev/null; then scripts/install-deps.sh --fuzz; fi
BUILD=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBVORTEX_SANITIZE=ON \
  -DORBVORTEX_FUZZ=ON >/dev/null
targets=$(ninja -C "$BUILD" -t targets all | grep -o '^fuzz_[a-z_]*' | sort -u)
cmake --build "$BUILD" --target $targets tables >/dev/null
# The shipped content the build packaged.
RES="$BUILD/resources"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target: seed, run, minimise; its summary line goes to $BUILD/<name>.summary.
fuzz_one() {
  local bin=$1 name src corpus log verdict runs cov merged
  name=$(basename "$bin")
  src=tests/fuzz/$(basename "$(dirname "$bin")")
  corpus=tests/fuzz/corpus/$name
  mkdir -p "$corpus"
  if [ -z "$(ls -A "$corpus")" ]; then
    [ -d "$src/corpus" ] && cp -r "$src/corpus/." "$corpus/"
    case "$name" in
      fuzz_map) cp Assets/Resources/Map/*.bytes "$corpus/" ;;
      fuzz_tables) cp "$RES"/Xml/*.bytes "$corpus/" ;;
      fuzz_effects) cp Assets/Effects/*.json "$corpus/" ;;
    esac
  fi
  log=$BUILD/$name.log
  if "$bin" -max_total_time="$SECS" -max_len=65536 -print_final_stats=1 -artifact_prefix="$BUILD/$name-" \
      "$corpus" >"$log" 2>&1; then
    verdict=clean
  else
    verdict="FAILED (see $log)"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 || echo 'cov: ?')
  merged=$(mktemp -d)
  if "$bin" -merge=1 -max_len=65536 "$merged" "$corpus" >"$log.merge" 2>&1; then
    rm -rf "$corpus" && mv "$merged" "$corpus"
  else
    rm -rf "$merged"
  fi
  printf '%-18s %10s runs  %-22s corpus %5d  %s\n' "$name" "$runs" "$cov" "$(ls "$corpus" | wc -l)" "$verdict" \
    >"$BUILD/$name.summary"
}

bins=$(find "$BUILD/tests/fuzz" -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x | sort)
for bin in $bins; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n || true; done
  fuzz_one "$bin" &
done
wait
echo "fuzzing for ${SECS}s per target:"
status=0
for bin in $bins; do
  line=$(cat "$BUILD/$(basename "$bin").summary")
  echo "$line"
  case "$line" in *FAILED*) status=1 ;; esac
done
exit $status
