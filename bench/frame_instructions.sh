#!/usr/bin/env bash
# frame_instructions.sh [FRAMES]: counts the instructions of the main thread's own work in a frame of the tour's
# meadow, under callgrind, over so many frames (10 by default). The calls into the driver are left out, so the count
# is that of the engine and its scripts alone. Unlike the timed row it hardly depends on how busy the machine is, but it
# does not repeat to the instruction: two runs of one build have differed by 0.5% over 10 frames and by 2.7% over 3,
# so a change smaller than that needs several runs on each side. A run takes some minutes, which is why neither the
# tests nor bench.sh run it.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-10}
[[ $frames =~ ^[1-9][0-9]*$ ]] || { echo "frame_instructions.sh: the number of frames is a positive number" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "frame_instructions.sh: valgrind is needed" >&2; exit 2; }

# A machine that others share is left room: so many jobs unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
tools/setup/build.sh --jobs "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" release bench_world sample
work=$(mktemp -d)
# A copy, so that a build meanwhile cannot change the program under valgrind's feet; beside the original, where it
# finds the sources. Its name starts with a dot, so that bench.sh, run meanwhile, does not take it for a row's program.
program=build/release/bin/.bench_world.counted.$$
trap 'rm -rf "$work" "$program"' EXIT
cp build/release/bin/bench_world "$program"

# Counted only within the measured frames. The driver rasterises on the main thread, but inside its own calls.
NOXA_TOUR_FRAMES=$frames NOXA_TEST_SLOWDOWN=100 LP_NUM_THREADS=0 \
    valgrind --tool=callgrind --separate-threads=yes --collect-atstart=no --toggle-collect='*MeasuredFrame*' \
    --callgrind-out-file="$work/counts.%p" "$program" tour_frame >"$work/log" 2>&1 || true
main=$(ls "$work"/counts.*-01 2>/dev/null || true)
if [[ -z $main ]] || ! grep -q "^tour_frame " "$work/log"; then
    echo "frame_instructions.sh: the measured run failed:" >&2
    tail -20 "$work/log" >&2
    exit 1
fi

# The calls from the engine into the driver's libraries, each with all that it called in turn, read off callgrind's own
# file: the driver's functions have no names there, only their libraries.
read -r total driver < <(/usr/bin/python3 - "$main" <<'PY'
import re
import sys

driver = re.compile(r"/lib(GLESv2|GLESv1_CM|EGL|GLdispatch|glapi|gallium|LLVM|gbm|drm)[^/]*$|/dri/")
tables = {"ob": {}, "fn": {}}


def name_of(table, field):
    """Callgrind names a thing in full the first time, by its number after that."""
    match = re.match(r"\((\d+)\)(?: (.*))?$", field)
    if not match:
        return field
    if match.group(2) is not None:
        tables[table][match.group(1)] = match.group(2)
    return tables[table].get(match.group(1), "")


caller_object, callee_object, total, into_driver = "", None, 0, 0
with open(sys.argv[1]) as counts:
    lines = iter(counts)
    for line in lines:
        key, _, value = line.rstrip("\n").partition("=")
        if key == "ob":
            caller_object = name_of("ob", value)
        elif key == "cob":
            callee_object = name_of("ob", value)
        elif key in ("fn", "cfn"):
            name_of("fn", value)
        elif line.startswith("totals:"):
            total = int(line.split()[1])
        elif key == "calls":
            cost = int(next(lines).split()[-1])
            target = callee_object if callee_object is not None else caller_object
            if driver.search(target) and not driver.search(caller_object):
                into_driver += cost
            callee_object = None
print(total, into_driver)
PY
)
echo "frame_instructions $(((total - driver) / frames)) per frame over $frames frames;" \
    "the driver's $((driver / frames)) left out"
