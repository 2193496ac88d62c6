#!/bin/bash
# The long pass of the fuzz program, under the address checks: a million mutated inputs for every reader, in chunks
# that run side by side. Not part of the CI run, which makes a short pass of the same program.
#
#   tests/fuzz/long_run.sh [inputs per reader] [processes at once] [seed]
#
# Each chunk prints a line of counts into build/fuzz/long_run.log; a fault prints its report there, saves its input in
# build/fuzz, and names the command that makes it again. The totals a reader are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
inputs=${1:-1000000}
jobs=${2:-4}
seed=${3:-1}
chunk=$(( inputs < 50000 ? inputs : 50000 ))

cmake --preset address >/dev/null
cmake --build build/address -j3 --target noxa-fuzz
fuzz=$PWD/build/address/bin/noxa-fuzz
mkdir -p build/fuzz
cd build/fuzz
log=long_run.log
: > "$log"

readers=$("$fuzz" --list)
# Chunk by chunk across the readers, so that a pass that is stopped early has reached every reader alike.
for (( first = 0; first < inputs; first += chunk )); do
    count=$(( inputs - first < chunk ? inputs - first : chunk ))
    for reader in $readers; do echo "$reader $first $count"; done
done | xargs -P "$jobs" -L 1 sh -c \
    '"$0" --reader "$3" --seed "$1" --first "$4" --count "$5" 2>&1 | grep -v "^noxa-fuzz: no faults" >> "$2"' \
    "$fuzz" "$seed" "$log" || true

echo "reader            inputs    refused"
awk '$3 == "inputs" { inputs[$1] += $2; refused[$1] += $4 } END { for (r in inputs) printf "%-16s %9d %9d\n", r, inputs[r], refused[r] }' "$log" | sort
if grep -q "FAULT" "$log"; then
    grep -A3 "FAULT" "$log"
    exit 1
fi
echo "no faults"
