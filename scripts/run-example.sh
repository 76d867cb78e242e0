#!/usr/bin/env bash
# Builds the example host examples/weldcell against the package installed in
# ./install (scripts/build.sh makes it) and runs it: on the sample cell it
# builds itself when given no CAD file, else on the file given. Arguments go
# to the program (see --help); results land in ./weldcell-output of the
# current folder unless --out says otherwise. Without $DISPLAY the program
# renders under a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/weldcell"
cmake -S "$root/examples/weldcell" -B "$build" -DCMAKE_PREFIX_PATH="$root/install" -DCMAKE_BUILD_TYPE=Release \
      -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null
run=("$build/weldcell" "$@")
[ -n "${DISPLAY:-}" ] || run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
exec "${run[@]}"
