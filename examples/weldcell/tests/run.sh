#!/usr/bin/env bash
# The example host end to end: on the sample cell, on STEP assemblies (three
# welded plates in one part; a plate with brackets and a tube, each its own
# part), on cells without seams, and on bad input.
#   run.sh <weldcell> <weldcell_write_plates> <scratch folder>
# Without $DISPLAY it runs under a virtual X server.
set -uo pipefail
# One virtual X server for the whole run when there is no display.
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$@"
weldcell=$1 write_plates=$2 work=$3
rm -rf "$work" && mkdir -p "$work"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect() { grep -qE -- "$2" "$1" || fail "$(basename "$1") lacks /$2/"; }

launch=()
# A sanitized build checks leaks at exit, after Mesa has unloaded its drivers:
# the checker cannot name their frames then, and suppress their
# process-lifetime allocations. Loading the drivers up front keeps them.
if ldd "$weldcell" | grep -q libasan; then
  preload=""
  for lib in /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0; do
    [ -e "$lib" ] && preload="$preload $lib"
  done
  launch+=(env "LD_PRELOAD=${preload# }" "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
fi

# run <name> <expected status> <args...>: output in $work/<name>.out/.err
run() {
  local name=$1 status=$2
  shift 2
  "${launch[@]}" "$weldcell" "$@" >"$work/$name.out" 2>"$work/$name.err"
  local got=$?
  [ "$got" -eq "$status" ] || { fail "$name: exit status $got, expected $status"; cat "$work/$name.out" "$work/$name.err"; }
}

# <png> <width> <height>: a PNG of that size.
expect_png() {
  [ -f "$1" ] || { fail "$1 missing"; return; }
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { fail "$1 is not a PNG"; return; }
  local size
  size=$(od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
  [ "$size" = "$2x$3" ] || fail "$1 is $size, expected $2x$3"
}

# <name> <workpieces>: every step reported, a summary, the project reloaded
# equal, the image showing the model, a mesh per workpiece, no partial file
# left.
expect_outputs() {
  local out=$work/$1.out dir=$work/$1
  for step in 1 2 3 4 5 6 7; do expect "$out" "^\[$step/7\] .* \.\.\. .* \([0-9.]+ s\)$"; done
  expect "$out" "^Summary$"
  expect "$out" "^  project +.*project\.json, reloads equal$"
  # Planner and kernel chatter stays out of the console.
  ! grep -vqE '^(\[[1-7]/7\] .*|Summary|  .*|)$' "$out" || fail "$1: library output on the console"
  expect_png "$dir/cell.png" 1280 960
  share=$(sed -nE 's/^  image .*the model on ([0-9.]+)% of it$/\1/p' "$out")
  awk -v s="${share:-0}" 'BEGIN { exit !(s >= 5) }' || fail "$1: the image shows the model on ${share:-0}% only"
  [ "$(find "$dir" -name '*.obj' | wc -l)" -eq "$2" ] || fail "$1: expected $2 OBJ meshes"
  [ -s "$dir/project.json" ] || fail "$1: project.json missing"
  [ -z "$(find "$dir" -name '.partial-*')" ] || fail "$1: partial files left"
  [ ! -e "$dir/project-reloaded.json" ] || fail "$1: the reloaded project differs"
}

# <name> <workpieces>: the outputs, seams reached and planned.
expect_complete_run() {
  local out=$work/$1.out dir=$work/$1
  expect_outputs "$@"
  expect "$out" "^  greedy +[0-9]+ steps?, [0-9.]+ s: \["
  expect "$out" "^  genetic +[0-9]+ steps?, [0-9.]+ s: \["
  expect "$out" "poses reachable"
  expect "$dir/console.log" "The Welding Order of R1 is:"
  for f in weld-params.json plan.txt; do [ -s "$dir/$f" ] || fail "$1: $f missing"; done
}

# <name> <workpieces>: the outputs of a cell without seams, which is a
# result: the steps that need seams say they have nothing to do.
expect_no_seam_run() {
  local out=$work/$1.out dir=$work/$1
  expect_outputs "$@"
  expect "$out" "^\[2/7\] extracting seams \.\.\. $2 workpieces? in 1 weld group, no seam found \("
  for step in "3/7\] default weld parameters" "4/7\] reachability" "5/7\] planning the welding order"; do
    expect "$out" "^\[$step \.\.\. no seam"
  done
  expect "$out" "^  seams +no seam found$"
  ! grep -qE '^  (seam |greedy|genetic)' "$out" || fail "$1: the summary lists seams or plans"
  for f in weld-params.json plan.txt; do [ ! -e "$dir/$f" ] || fail "$1: $f written without seams"; done
}

# <name> <message>: exit status 2, one error line, nothing written.
expect_refused() {
  local err=$work/$1.err
  [ "$(wc -l <"$err")" -eq 1 ] || fail "$1: expected one error line, got: $(cat "$err")"
  expect "$err" "^weldcell: error: $2"
  [ ! -e "$work/$1" ] || fail "$1: output written for bad input"
}

# The sample cell: the T-joint's 2 seams and the tray's 8.
run sample 0 --out "$work/sample"
expect_complete_run sample 2
expect "$work/sample.out" "^\[1/7\] building the sample cell \.\.\. 2 parts \(t-joint, tray\) in 2 workpieces"
expect "$work/sample.out" "^\[2/7\] extracting seams \.\.\. 2 workpieces in 1 weld group, 10 seams \(t-joint 2, tray 8\)"
expect "$work/sample.out" "^  workpiece +tray placed at \(300\.0, 0\.0, 0\.0\)"
[ "$(grep -c '^  seam ' "$work/sample.out")" -eq 10 ] || fail "sample: the summary does not list 10 seams"
[ -s "$work/sample/sample-cell.step" ] || fail "sample: sample-cell.step missing"

# Three welded plates, one part of the file's assembly, placed by it.
"$write_plates" weldment "$work/plates.step" || fail "plates: the STEP file was not written"
run plates 0 "$work/plates.step" --out "$work/plates"
expect_complete_run plates 1
expect "$work/plates.out" "^\[1/7\] reading the CAD file \.\.\. 1 part \(weldment\) in 1 workpiece"
expect "$work/plates.out" "^\[2/7\] extracting seams \.\.\. 1 workpiece in 1 weld group, 4 seams \(weldment 4\)"
expect "$work/plates.out" "^  workpiece +weldment placed at \(1000\.0, 500\.0, 0\.0\), box \((799\.9|800\.0), (499\.9|500\.0), -?0\.[01]\)"

# A plate with two L brackets and a tube standing on it, each its own part
# of the assembly (separate solids that touch, one bracket turned by its
# location): one weldment, placed where the plate is. Its seams lie where
# the brackets and the tube meet the plate, and in the brackets' own bends:
# per bracket the four edges of its foot on the plate (100, 60, 100, 60
# long) and its bend (100); the tube's foot circle outside, in two halves
# running from where it turns in Y to where it turns back (chords 40).
# Nowhere else: the bore, 30 across, is too narrow for the torch; hole and
# outer edges are convex. 12 seams.
"$write_plates" assembly "$work/assembly.step" || fail "assembly: the STEP file was not written"
run assembly 0 "$work/assembly.step" --out "$work/assembly"
expect_complete_run assembly 1
expect "$work/assembly.out" "^\[1/7\] reading the CAD file \.\.\. 4 parts \(base-plate, bracket, bracket, tube\) in 1 workpiece"
expect "$work/assembly.out" "^  workpiece +weldment 1 placed at \(500\.0, 200\.0, 0\.0\), box \(500\.0, 200\.0, 0\.0\) - \(900\.0, 500\.0, 90\.0\), 4 parts \(base-plate, bracket, bracket, tube\)$"
expect "$work/assembly.out" "^\[2/7\] extracting seams \.\.\. 1 workpiece in 1 weld group, 12 seams \(weldment 1 12\)"
seams=$(sed -nE 's/^  seam [0-9]+ +([0-9.]+) mm .*/\1/p' "$work/assembly.out" | sort -n | tr '\n' ' ')
[ "$seams" = "40.0 40.0 60.0 60.0 60.0 60.0 100.0 100.0 100.0 100.0 100.0 100.0 " ] \
  || fail "assembly: seams of lengths ${seams:-none}, expected 40.0 x2 60.0 x4 100.0 x6"
# On the plate's top (z 10) or in a bend (z 18).
! grep -E '^  seam ' "$work/assembly.out" | grep -vqE '\([0-9.]+, [0-9.]+, (10|18)\.0\) -> \([0-9.]+, [0-9.]+, (10|18)\.0\)' \
  || fail "assembly: a seam off the plate's top and the brackets' bends"

# Cells without seams: a plate with a hole (STEP); two plates side by side
# 0.02 apart, too far to touch, so two workpieces (BRep).
"$write_plates" holed "$work/holed.step" || fail "holed: the STEP file was not written"
run holed 0 "$work/holed.step" --out "$work/holed"
expect_no_seam_run holed 1
expect "$work/holed.out" "^\[1/7\] reading the CAD file \.\.\. 1 part \(holed-plate\) in 1 workpiece"
"$write_plates" apart "$work/apart.brep" || fail "apart: the BRep file was not written"
run apart 0 "$work/apart.brep" --out "$work/apart"
expect_no_seam_run apart 2
expect "$work/apart.out" "^\[1/7\] reading the CAD file \.\.\. 2 parts \(apart-1, apart-2\) in 2 workpieces"

# Bad input: exit status 2 and one line naming the file.
run missing 2 "$work/none.step" --out "$work/missing"
expect_refused missing "cannot read '.*none\.step': no such file$"
# 4 KiB of fixed pseudo-random bytes.
LC_ALL=C awk 'BEGIN { srand(7); for (i = 0; i < 4096; i++) printf "%c", int(rand() * 256) }' >"$work/garbage.step"
run garbage 2 "$work/garbage.step" --out "$work/garbage"
expect_refused garbage "cannot read '.*garbage\.step': not a readable STEP file$"
: >"$work/empty.igs"
run empty 2 "$work/empty.igs" --out "$work/empty"
expect_refused empty "cannot read '.*empty\.igs': the file is empty$"
echo '{"name": "half a robot"}' >"$work/robot.json"
run badrobot 2 --robot "$work/robot.json" --out "$work/badrobot"
expect_refused badrobot "bad robot file '.*robot\.json': \"arm\" is missing$"

[ "$failures" -eq 0 ] && echo "weldcell example: all checks passed"
exit $((failures > 0))
