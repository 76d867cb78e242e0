#!/usr/bin/env bash
# Set-up, Release build and install into ./install, then the example host on
# its sample cell (results in ./weldcell-output).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DWELDCELL_BUILD_TESTS=OFF -DWELDCELL_BUILD_BENCH=OFF
cmake --build build/release -j"$(nproc)"
cmake --install build/release --prefix "$PWD/install"
scripts/run-example.sh
