#!/usr/bin/env bash
# build.sh [--jobs N] PRESET [TARGET...]: installs what is missing, then builds. Its own output goes to standard error.
# The number of jobs comes from --jobs, else from CMAKE_BUILD_PARALLEL_LEVEL, else from Ninja's own choice.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec >&2

if [[ ${1:-} == --jobs || ${1:-} == -j ]]; then
    [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "build.sh: --jobs needs a number, not \"${2:-}\""; exit 2; }
    export CMAKE_BUILD_PARALLEL_LEVEL=$2
    shift 2
fi
preset=$1
shift
tools/setup/install.sh "$preset"

# A build tree copied from another checkout, or one whose cache is gone, would build the other checkout's sources or
# not at all: it is configured afresh for this one.
tree=build/$preset
configured_for() { sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$tree/CMakeCache.txt" 2>/dev/null; }
if [[ -f $tree/build.ninja && $(configured_for) != "$(pwd -P)" && $(configured_for) != "$PWD" ]]; then
    echo "build.sh: $tree was not configured for $PWD; configuring it afresh"
    cmake --preset "$preset" --fresh
elif [[ ! -f $tree/build.ninja ]]; then
    cmake --preset "$preset"
fi
cmake --build --preset "$preset" --target "${@:-all}"
