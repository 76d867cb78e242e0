#!/usr/bin/env bash
# Set-up, a sanitizer build of everything (benchmarks included), every test,
# a consumer project and the example host built against the installed
# package, with the example's own tests, and a bounded fuzzing run of the
# record readers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
build=build/sanitize
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWELDCELL_SANITIZE=ON
cmake --build "$build" -j"$jobs"
# The view tests draw with OpenGL: give them a virtual X server that does not
# reset between test processes.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "$build" --output-on-failure -j"$jobs"

prefix="$PWD/$build/install"
cmake --install "$build" --prefix "$prefix"
cmake -S examples/consumer -B "$build/consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build/consumer" -j"$jobs"
"$build/consumer/weldcell_consumer"

# The example host, built against the installed package, end to end.
cmake -S examples/weldcell -B "$build/weldcell" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build/weldcell" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp:print_suppressions=0" \
  ctest --test-dir "$build/weldcell" --output-on-failure

scripts/fuzz.sh 25
