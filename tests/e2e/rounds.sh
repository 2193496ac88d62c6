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

# A round: log in, create a role and enter, open and close the bag, the character panel and the journal, and leave.
# Each step waits for the screen that it taps, so however long a load takes, every round plays the same and ends on the
# login screen; the last one waits there a moment and quits. A tap that the screen may not take yet (the launch view
# lies over the login for a while) repeats until its screen is gone. The role creation shows a profession at random:
# each round shows all three in turn and takes the ranger, so that each draws the same figures.
replay() {
    for ((round = 0; round < $1; ++round)); do
        local start=$((round * 800))
        for ((frame = 10; frame <= 200; frame += 10)); do echo "$((start + frame)) click @Account/LogIn"; done
        printf '%s\n' "$((start + 210)) wait @Create/Confirm" "$((start + 220)) click @Create/21" \
            "$((start + 240)) click @Create/31" "$((start + 260)) click @Create/11" \
            "$((start + 280)) click @Create/Confirm" "$((start + 281)) wait @Roles/Play"
        for ((frame = 290; frame <= 390; frame += 20)); do echo "$((start + frame)) click @Roles/Play"; done
        printf '%s\n' "$((start + 400)) wait @MainPanel/Leave" \
            "$((start + 440)) click @MainPanel/Bag" "$((start + 441)) wait @InventoryPanel/Window/Close" \
            "$((start + 480)) click @InventoryPanel/Window/Close" \
            "$((start + 520)) click @MainPanel/Hero" "$((start + 521)) wait @CharacterPanel/Window/Close" \
            "$((start + 560)) click @CharacterPanel/Window/Close" \
            "$((start + 600)) click @MainPanel/Journal" "$((start + 601)) wait @JournalPanel/Window/Accept" \
            "$((start + 640)) click @JournalPanel/Window/Accept" \
            "$((start + 700)) click @MainPanel/Leave" "$((start + 701)) wait @Account/LogIn"
    done
    echo "$(($1 * 800 + 60)) quit"
}

# Starts a client in the background.
play() {
    replay "$1" > "$work/rounds$1.txt"
    "${with_script[@]}" "$client" --headless --size 640x360 --input "$work/rounds$1.txt" --frames $(($1 * 4000 + 4000)) \
        --package build/sample/package --home "$work/home$1" --set "DeployUrls=$content" --set "SocketPort=${game[$1]}" --set LogLiveCounts=1 \
        > "$work/log$1" &
    clients+=($!)
}
# The counts, once the client has entered the meadow as many times as it has played rounds.
counts() {
    local entered
    entered=$(grep -c "^Entered the meadow" "$work/log$1" || true)
    if ((entered != $1)); then
        echo "after $1 rounds: entered the meadow $entered times" >&2
        return
    fi
    grep "^Alive at the end" "$work/log$1" | sed "s/^/after $1 rounds: /" || true
}

play 2
play $((rounds + 2))
wait "${clients[@]}" || true
counts 2 > "$work/first"
counts $((rounds + 2)) > "$work/last"
cat "$work/first" "$work/last"
# A script that fails in some round is a fault, whatever the counts say.
for log in "$work/log2" "$work/log$((rounds + 2))"; do
    if grep -q "^stack traceback" "$log"; then
        grep -B1 -A4 -m1 "^stack traceback" "$log" >&2
        exit 1
    fi
done
# Shader programs are compiled for the variants that the frames happened to draw, so their count may differ by a few
# from run to run; one made again and again grows with the rounds, past that margin.
alive() { cut -d: -f3- "$1" | sed 's/, [0-9]* shader programs$//'; }
programs() { grep -o '[0-9]* shader programs$' "$1" | cut -d' ' -f1; }
[[ -s $work/first && -s $work/last && $(alive "$work/first") == $(alive "$work/last") ]]
(($(programs "$work/last") <= $(programs "$work/first") + 4))
