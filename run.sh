#!/usr/bin/env bash
# Builds the client and the sample game, and plays it. Options go to the client.
set -euo pipefail
cd "$(dirname "$0")"

tools/setup/build.sh release noxa sample
build/release/bin/noxa --package build/sample/package --home build/sample/home "$@"
