#!/usr/bin/env bash
# Prints "name ours floor ratio limit" for every row, or for the one that is named. Fails if a row misses its limit.
set -euo pipefail
cd "$(dirname "$0")"

tools/setup/build.sh release benchmarks noxa sample
status=0
found=0
for program in build/release/bin/bench_*; do
    for row in $("$program"); do
        [[ ${1:-$row} == "$row" ]] || continue
        found=1
        # Whatever the client logs while it is measured is not part of the table.
        "$program" "$row" | grep "^$row " || status=1
    done
done
((found)) || { echo "There is no row named $1" >&2; exit 2; }
exit $status
