#!/usr/bin/env bash
# The benchmark: one full day (cn000740.15o, 2880 epochs at 30 s) estimated with hourly ionosphere intervals
# and at the default (one interval per epoch), side by side: wall time, peak memory, number of unknowns and
# iterations, and the ratio of the two times. Usage: run.sh TARVO_EXECUTABLE [DATA_DIR]
set -euo pipefail
exe=$(readlink -f "$1")
data=$(readlink -f "${2:-$(dirname "$0")/../../../shared/data/cn00-2015-074}")
obs="$data/cn000740.15o"
nav="$data/brdc0740.15n"
if [ ! -f "$obs" ] || [ ! -f "$nav" ]; then
    echo "bench: $obs or $nav is missing (set BENCH_DATA to the cn00-2015-074 folder)" >&2
    exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
common=(-r"$obs" -eg"$nav" -lCODE -lPHASE -xGPS,ION -me10 -pCOSZ)

# run NAME ARGS...: wall time (s), peak resident memory (MB), #UNK and iterations of one run
run() {
    local name=$1; shift
    mkdir -p "$tmp/$name"
    (cd "$tmp/$name" && /usr/bin/time -f "%e %M" -o time.txt "$exe" "$@" > out.txt 2> err.txt) || {
        echo "bench: the $name run failed:" >&2; tail -5 "$tmp/$name/err.txt" >&2; exit 1; }
    read -r secs kb < "$tmp/$name/time.txt"
    unk=$(sed -n 's/.*#UNK: *\([0-9]*\).*/\1/p' "$tmp/$name/out.txt" | head -1)
    iter=$(sed -n 's/.*#ITERATIONS: *\([0-9]*\).*/\1/p' "$tmp/$name/out.txt" | head -1)
    printf '%s %s %s %s\n' "$secs" "$((kb / 1024))" "$unk" "$iter"
}
read -r t1 m1 u1 i1 <<< "$(run hourly "${common[@]}" -ii01:00:00)"
read -r t2 m2 u2 i2 <<< "$(run default "${common[@]}")"
printf '%-34s %14s %14s\n' "cn000740.15o, $(basename "$exe")" "-ii01:00:00" "default"
printf '%-34s %14s %14s\n' "wall time (s)" "$t1" "$t2"
printf '%-34s %14s %14s\n' "peak memory (MB)" "$m1" "$m2"
printf '%-34s %14s %14s\n' "#UNK" "$u1" "$u2"
printf '%-34s %14s %14s\n' "iterations" "$i1" "$i2"
printf '%-34s %14s\n' "time ratio default / hourly" "$(awk -v a="$t2" -v b="$t1" 'BEGIN { printf "%.2f", a / b }')"
