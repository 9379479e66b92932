#!/usr/bin/env bash
# The benchmark: one full day (cn000740.15o, 2880 epochs at 30 s) estimated with hourly ionosphere intervals
# and at the default (one interval per epoch); the same day with cycle slips put into its phases (several
# hundred ambiguity arcs, add-slips.awk with a fixed seed); and the day made high-rate, interpolated to 1 s
# (high-rate.awk). Per run: wall time, peak memory, number of unknowns, ambiguity arcs and iterations.
# BENCH_OUT=DIR keeps the runs' reports there (NAME.txt), to compare two builds with diff.
# Usage: run.sh TARVO_EXECUTABLE [DATA_DIR]
set -euo pipefail
exe=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
data=$(readlink -f "${2:-$here/../../../shared/data/cn00-2015-074}")
obs="$data/cn000740.15o"
nav="$data/brdc0740.15n"
if [ ! -f "$obs" ] || [ ! -f "$nav" ]; then
    echo "bench: $obs or $nav is missing (set BENCH_DATA to the cn00-2015-074 folder)" >&2
    exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
slipSeed=7
slipEvery=30
awk -v seed=$slipSeed -v every=$slipEvery -f "$here/add-slips.awk" "$obs" > "$tmp/slips.15o" 2> /dev/null
awk -v rate=1 -f "$here/high-rate.awk" "$obs" > "$tmp/1hz.15o"
common=(-eg"$nav" -lCODE -lPHASE -xGPS,ION -me10 -pCOSZ)

# run NAME OBS ARGS...: wall time (s), peak resident memory (MB), #UNK, arcs and iterations of one run
run() {
    local name=$1 file=$2; shift 2
    mkdir -p "$tmp/$name"
    (cd "$tmp/$name" && /usr/bin/time -f "%e %M" -o time.txt "$exe" -r"$file" "${common[@]}" "$@" > out.txt 2> err.txt) || {
        echo "bench: the $name run failed:" >&2; tail -5 "$tmp/$name/err.txt" >&2; exit 1; }
    if [ -n "${BENCH_OUT:-}" ]; then mkdir -p "$BENCH_OUT" && cp "$tmp/$name/out.txt" "$BENCH_OUT/$name.txt"; fi
    read -r secs kb < "$tmp/$name/time.txt"
    unk=$(sed -n 's/.*#UNK: *\([0-9]*\).*/\1/p' "$tmp/$name/out.txt" | head -1)
    arcs=$(sed -n 's/.*Number of all ambiguities: *\([0-9]*\).*/\1/p' "$tmp/$name/out.txt" | head -1)
    iter=$(sed -n 's/.*#ITERATIONS: *\([0-9]*\).*/\1/p' "$tmp/$name/out.txt" | head -1)
    printf '%s %s %s %s %s\n' "$secs" "$((kb / 1024))" "$unk" "${arcs:-0}" "$iter"
}
declare -A T M
row() {
    local label=$1 name=$2 file=$3; shift 3
    local out secs mb unk arcs iter
    out=$(run "$name" "$file" "$@") || exit 1
    read -r secs mb unk arcs iter <<< "$out"
    T[$name]=$secs
    M[$name]=$mb
    printf '%-40s %10s %12s %8s %6s %11s\n' "$label" "$secs" "$mb" "$unk" "$arcs" "$iter"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

printf '%-40s %10s %12s %8s %6s %11s\n' "cn000740.15o, $(basename "$exe")" "wall (s)" "memory (MB)" "#UNK" "arcs" "iterations"
row "30 s day, -ii01:00:00" plain-hourly "$obs" -ii01:00:00
row "30 s day, default" plain-default "$obs"
# the made files by a path relative to the run's directory, so that the reports name them alike every time
row "with cycle slips, -ii01:00:00" slips-hourly ../slips.15o -ii01:00:00
row "with cycle slips, default" slips-default ../slips.15o
row "1 s day, -ii01:00:00" 1hz-hourly ../1hz.15o -ii01:00:00
row "1 s day, default" 1hz-default ../1hz.15o
printf '%-40s %10s\n' "time ratio default / hourly, 30 s day" "$(ratio "${T[plain-default]}" "${T[plain-hourly]}")"
printf '%-40s %10s %12s\n' "slips / plain, -ii01:00:00 (time, mem)" "$(ratio "${T[slips-hourly]}" "${T[plain-hourly]}")" \
    "$(ratio "${M[slips-hourly]}" "${M[plain-hourly]}")"
printf '%-40s %10s %12s\n' "slips / plain, default (time, mem)" "$(ratio "${T[slips-default]}" "${T[plain-default]}")" \
    "$(ratio "${M[slips-default]}" "${M[plain-default]}")"
echo "(cycle slips: add-slips.awk seed $slipSeed, one in $slipEvery records; 1 s day: high-rate.awk)"
