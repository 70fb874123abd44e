#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers on) and runs each one, seeded with tests/fuzz/corpus/<target>.
#   scripts/fuzz.sh [seconds per target]          (default 20)
#   FUZZ_RUNS=10000000 scripts/fuzz.sh            (a fixed number of runs instead)
# New inputs go to a scratch corpus, so the kept corpus changes only by hand;
# a crash leaves its input in build-fuzz/findings/ and fails the script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVARIX_FUZZ=ON -DKELVARIX_TESTS=OFF -DKELVARIX_CHART=OFF -DKELVARIX_PORTSY=OFF > /dev/null
cmake --build "$build" --target fuzz_config fuzz_catalogue fuzz_prompts
mkdir -p "$build/findings"
for target in config catalogue prompts; do
  scratch="$build/corpus-$target"
  mkdir -p "$scratch"
  if [ -n "${FUZZ_RUNS:-}" ]; then limit=(-runs="$FUZZ_RUNS"); else limit=(-max_total_time="$seconds"); fi
  echo "fuzz_$target: ${limit[*]}"
  "$build/tests/fuzz/fuzz_$target" "${limit[@]}" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
    "$scratch" "$root/tests/fuzz/corpus/$target" 2>&1 | grep -E '^(Done|stat::number_of_executed_units)|ERROR|SUMMARY' || true
  if ls "$build/findings/$target-"* > /dev/null 2>&1; then
    echo "fuzz_$target found a fault: $(ls "$build/findings/$target-"*)" >&2
    exit 1
  fi
done
echo "fuzzing: no faults found"
