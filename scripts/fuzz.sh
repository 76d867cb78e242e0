#!/usr/bin/env bash
# Fuzzes every family of record readers for a bounded time: scripts/fuzz.sh
# [seconds per reader, default 25]. A clang build of its own (libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer), the seed corpus written
# by the system itself, and a failure for any crash, hang, leak, memory
# blow-up, sanitizer report or record that does not load back as it was
# saved (reproducers are left in build/fuzz/artifacts).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
jobs=$(nproc)
build=build/fuzz
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DWELDCELL_FUZZ=ON -DWELDCELL_BUILD_TESTS=OFF -DWELDCELL_BUILD_BENCH=OFF
cmake --build "$build" -j"$jobs"
rm -rf "$build/seeds"
# The seeds include parts read from a STEP file: the kernel's STEP reader
# keeps process-lifetime allocations, suppressed as in the tests.
LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp" "$build/tests/fuzz/seed_corpus" "$build/seeds"
mkdir -p "$build/artifacts"

fuzz_one() {
  local target=$1 seconds=$2 build=$3
  local family=${target##*/fuzz_}
  mkdir -p "$build/corpus/$family"
  # Leaks inside the kernel (its checker leaks on some damaged shapes) are
  # suppressed as in the tests; ours are not.
  if ! LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp" "$target" "$build/corpus/$family" "$build/seeds/$family" -max_total_time="$seconds" -rss_limit_mb=2048 \
       -timeout=10 -print_final_stats=1 -artifact_prefix="$build/artifacts/$family-" \
       > "$build/artifacts/$family.log" 2>&1; then
    echo "fuzz_$family failed:"; tail -n 40 "$build/artifacts/$family.log"
    return 1
  fi
  local runs
  runs=$(grep -ao 'number_of_executed_units: [0-9]*' "$build/artifacts/$family.log" | grep -o '[0-9]*$')
  echo "fuzz_$family: $runs inputs, no fault"
}
export -f fuzz_one
ls "$build"/tests/fuzz/fuzz_* | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$@"' _ {} "$seconds" "$build"
