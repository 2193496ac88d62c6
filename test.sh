#!/usr/bin/env bash
# Builds everything and runs the tests. Options go to ctest: "-L gfx" runs one folder's tests.
set -euo pipefail
cd "$(dirname "$0")"

tools/setup/build.sh release
ctest --preset release -j "$(nproc)" "$@"
