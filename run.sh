#!/usr/bin/env bash
# Builds the client and the sample game, and plays it. Options go to the client.
set -euo pipefail
cd "$(dirname "$0")"

tools/setup/build.sh release noxa sample
sample=build/sample

# A repacked sample keeps its version numbers, so the client would not notice it.
[[ $sample/home -nt $sample/package/version.json ]] || rm -rf "$sample/home"

source tools/servers/start_server.sh
trap 'kill "${servers[@]}" 2>/dev/null' EXIT

# Slow enough for the update to be seen.
start_server tools/servers/content_server.py "$sample/server" --rate 30000
options=(--package "$sample/package" --home "$sample/home" --set "DeployUrls=$address")
start_server tools/servers/game_server.py "$sample/package/settings.json"
export NOXA_GAME_PORT=$address

if [[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    options+=(--headless --size 640x360 --input tests/e2e/tour.txt --frames 1250 --screenshot "$sample/screenshot.png")
    echo "There is no display: playing the tour of tests/e2e/tour.txt without one. Its last frame goes to $sample/screenshot.png."
fi
build/release/bin/noxa "${options[@]}" "$@"
