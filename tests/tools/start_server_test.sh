#!/usr/bin/env bash
# A server that prints a line for every event keeps serving after its first line: what it prints is read all the while.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
source tools/servers/start_server.sh
trap 'kill "${servers[@]}" 2>/dev/null; rm -rf "$work"' EXIT

server_log=$work/server.log
# Far more than a pipe holds, and then the word that it got through.
start_server /usr/bin/python3 -c 'import sys
print("ready", flush=True)
for n in range(20000): print("event", n, "of a chatty server", flush=True)
open(sys.argv[1], "w").write("through")
import time; time.sleep(60)' "$work/done"
[[ $address == ready ]] || { echo "the first line was \"$address\""; exit 1; }
for _ in $(seq 100); do
    [[ -f $work/done ]] && break
    sleep 0.1
done
[[ -f $work/done ]] || { echo "the server is stuck with its output unread"; exit 1; }
# The reader may still be writing the last lines.
for _ in $(seq 100); do
    grep -q "event 19999 of a chatty server" "$server_log" && exit 0
    sleep 0.1
done
echo "its output did not reach the log"
exit 1
