#!/usr/bin/env bash
# Builds the client and the sample game, and plays it. Options go to the client.
set -euo pipefail
cd "$(dirname "$0")"

tools/setup/build.sh release noxa sample
sample=build/sample

source tools/servers/start_server.sh
trap 'kill "${servers[@]}" 2>/dev/null' EXIT
server_log=$sample/servers.log
: >"$server_log"

# A repacked sample keeps its version numbers, so the client would not notice it: its home is made afresh and brought
# up to date at full speed, up to the hand-over to the scripts. The run itself then starts as every later one does, and
# a fixed-step tour's frames hold from the first run on.
if [[ ! $sample/home -nt $sample/package/version.json ]]; then
    rm -rf "$sample/home"
    start_server tools/servers/content_server.py "$sample/server"
    echo "The package is new: bringing $sample/home up to date."
    exec {warm_up}< <(exec build/release/bin/noxa --headless --size 64x36 --fixed-step --frames 100000 \
        --package "$sample/package" --home "$sample/home" --set "DeployUrls=$address" 2>&1)
    warm_up_client=$!
    handed_over=
    while read -r -t 60 -u "$warm_up" line; do
        [[ $line == *BeginUpdateLua* ]] && handed_over=1 && break
    done
    kill "$warm_up_client" 2>/dev/null || true
    wait "$warm_up_client" 2>/dev/null || true
    exec {warm_up}<&-
    [[ -n $handed_over ]] || { rm -rf "$sample/home"; echo "run.sh: the new home could not be brought up to date" >&2; exit 1; }
    kill "${servers[@]}" && servers=()
fi

# Slow enough for the update to be seen.
start_server tools/servers/content_server.py "$sample/server" --rate 30000
# The content server also takes the start-up's reports.
options=(--package "$sample/package" --home "$sample/home" --set "DeployUrls=$address" --set "ReportUrl=$address/report")
start_server tools/servers/game_server.py "$sample/package/settings.json"
options+=(--set "SocketPort=$address")

# The client takes the last of an option given twice, so what is given here wins over the tour's defaults.
tour=tests/e2e/tour.txt screenshot=$sample/screenshot.png
for ((i = 1; i < $#; ++i)); do
    case ${!i} in
        --input) j=$((i + 1)) && tour=${!j} ;;
        --screenshot) j=$((i + 1)) && screenshot=${!j} ;;
    esac
done
if [[ -z ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    options+=(--headless --size 640x360 --fixed-step --input "$tour" --frames 1250 --screenshot "$screenshot")
    echo "There is no display: playing the tour of $tour without one. Its last frame goes to $screenshot."
else
    [[ $tour == tests/e2e/tour.txt ]] || echo "Playing the tour of $tour."
    [[ $screenshot == "$sample/screenshot.png" ]] || echo "The last frame goes to $screenshot."
fi
build/release/bin/noxa "${options[@]}" "$@"
