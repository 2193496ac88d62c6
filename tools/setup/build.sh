#!/usr/bin/env bash
# build.sh PRESET [TARGET...]: installs what is missing, then builds. Its own output goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec >&2

preset=$1
shift
tools/setup/install.sh "$preset"
[[ -f build/$preset/build.ninja ]] || cmake --preset "$preset"
cmake --build --preset "$preset" --target "${@:-all}"
