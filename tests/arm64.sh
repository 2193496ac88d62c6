#!/usr/bin/env bash
# arm64.sh [--no-drawing] [CTEST OPTION...]: cross-builds the client for the phone's 64-bit ARM processor and runs
# the tests through the emulator, which the kernel starts for each arm64 program. --no-drawing runs only the tests
# that draw nothing. The tests that the emulator cannot judge are named, with the reason, and left out.
# Ends with 77 if this machine cannot have the kernel run arm64 programs.
# The emulator makes everything fifteen to twenty-five times as slow, and the software renderer's drawing most of all:
# the tests that draw nothing take a few minutes at most, the whole suite an hour or more, for the tours play the
# client for thousands of frames. The time limits of the arm64 preset (and of the tours in a cross build) allow for that.
set -euo pipefail
cd "$(dirname "$0")/.."

labels=
if [[ ${1:-} == --no-drawing ]]; then
    labels='^(script|resources|network|core|reflect|math|tools|fuzz|launcher|os)$'
    shift
fi

tools/setup/install.sh arm64 >&2
if [[ $(head -n 1 /proc/sys/fs/binfmt_misc/qemu-aarch64 2>/dev/null) != enabled ]]; then
    echo "arm64: this machine cannot run arm64 programs through the emulator, so they were not tested" >&2
    exit 77
fi
tools/setup/build.sh arm64

# Each of these draws with four samples a pixel, and under the emulator every such draw crashes inside the code that
# the software renderer generates for arm64, on a read through a null pointer. The same draws pass on x86-64, and
# all the others, with one sample a pixel, pass on arm64.
unjudged=(
    Pipeline.MultisamplingSoftensEdges
    Pipeline.TransparentsCanReadTheDepthAndColourOfTheOpaques
    PostProcessTest.ADistortionShowsAloneAndUnderAFullScreenEffectUntilItIsSwitchedOff
    Courtyard.IsDrawnFromABundleWithoutAWindow
    CourtyardWindow.IsDrawnInAWindowThatPassesItsEventsOn
)
echo "Not judged under the emulator, since the software renderer crashes there when it draws with four samples" \
    "a pixel:" >&2
printf '  %s\n' "${unjudged[@]}" >&2

pattern=$(IFS='|' && echo "^(${unjudged[*]})\$")
ctest --preset arm64 -j "$(nproc)" ${labels:+-L "$labels"} -E "$pattern" "$@"
