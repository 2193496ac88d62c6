#!/usr/bin/env bash
# rounds.sh [ROUNDS]: plays the sample's login, meadow and panels twice, and then twice and ROUNDS (100) more times,
# each round ending back on the login screen. Prints what each run leaves alive at its end, and fails if they differ.
# The first rounds let go of what the start-up still held, and so are where the count begins.
# A long run: it takes about 20 seconds a round. Build first (tools/setup/build.sh release noxa sample); $NOXA_CLIENT
# may name another build of the client.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-100}
client=${NOXA_CLIENT:-build/release/bin/noxa}
work=$(mktemp -d)
source tools/servers/start_server.sh
clients=()
trap 'kill "${servers[@]}" "${clients[@]}" 2>/dev/null; rm -rf "$work"' EXIT
# What it starts ends with it, even when it is killed before it can end them.
with_script=(setpriv --pdeathsig TERM --)
start_server "${with_script[@]}" tools/servers/content_server.py build/sample/server
content=$address
# Each client has a game server of its own: clients of one server see each other's figures, and what one of them
# keeps alive would then depend on where the other happened to be.
declare -A game
for client_rounds in 2 $((rounds + 2)); do
    start_server "${with_script[@]}" tools/servers/game_server.py sample/settings.json
    game[$client_rounds]=$address
done

# A round at 640x360: log in, create a role and enter (the clicks repeat while the loads go on), open and close the
# bag, the character panel and the journal, and leave.
replay() {
    for ((round = 0; round < $1; ++round)); do
        local start=$((round * 640))
        for ((frame = 20; frame <= 180; frame += 20)); do
            echo "$((start + frame)) click 320 80"
            echo "$((start + frame + 10)) click 510 145"
        done
        printf '%s\n' "$((start + 260)) click 527 22" "$((start + 310)) click 605 283" \
            "$((start + 340)) click 457 22" "$((start + 390)) click 320 71" \
            "$((start + 420)) click 387 22" "$((start + 470)) click 523 203" "$((start + 520)) click 40 338"
    done
}

# Starts a client in the background.
play() {
    replay "$1" > "$work/rounds$1.txt"
    "${with_script[@]}" "$client" --headless --size 640x360 --input "$work/rounds$1.txt" --frames $(($1 * 640 + 300)) \
        --package build/sample/package --home "$work/home$1" --set "DeployUrls=$content" --set "SocketPort=${game[$1]}" --set LogLiveCounts=1 \
        > "$work/log$1" &
    clients+=($!)
}
counts() {
    grep "^Alive at the end" "$work/log$1" | sed "s/^/after $1 rounds: /" || true
}

play 2
play $((rounds + 2))
wait "${clients[@]}" || true
counts 2 > "$work/first"
counts $((rounds + 2)) > "$work/last"
cat "$work/first" "$work/last"
# Shader programs are compiled for the variants that the frames happened to draw, so their count may differ by a few
# from run to run; one made again and again grows with the rounds, past that margin.
alive() { cut -d: -f3- "$1" | sed 's/, [0-9]* shader programs$//'; }
programs() { grep -o '[0-9]* shader programs$' "$1" | cut -d' ' -f1; }
[[ -s $work/first && -s $work/last && $(alive "$work/first") == $(alive "$work/last") ]]
(($(programs "$work/last") <= $(programs "$work/first") + 4))
