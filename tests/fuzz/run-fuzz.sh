#!/bin/bash
# Runs the fuzz targets of a fuzz build, each for the given time and several at once, then prints the
# executions and findings of each target.
#   run-fuzz.sh BUILD_DIR SECONDS [JOBS] [TARGET...]
# Each target keeps its growing corpus in BUILD_DIR/fuzz-run/<target>/corpus (started from the seeds of
# tests/fuzz/corpus/<target>) and the inputs of this run's findings in BUILD_DIR/fuzz-run/<target>/findings.
# A sanitizer report, a signal, a hang over 10 s or an allocation over 1 GB is a finding; a framed error is not.
# Exit status 1 when any target found something.
set -u
build=$(cd "${1:?build folder}" && pwd) || exit 2
seconds=${2:-60}
jobs=${3:-$(nproc 2>/dev/null || echo 2)}
shift $(( $# < 3 ? $# : 3 ))
here=$(cd "$(dirname "$0")" && pwd)
all=$(cd "$build/tests/fuzz" 2>/dev/null && ls fuzz_* 2>/dev/null | sed 's/^fuzz_//')
targets=${*:-$all}
if [ -z "$targets" ]; then echo "run-fuzz: no fuzz targets in $build/tests/fuzz" >&2; exit 2; fi

run_one() {
    local t=$1 dir=$build/fuzz-run/$1
    mkdir -p "$dir/corpus" && rm -rf "$dir/findings" "$dir/tmp" && mkdir -p "$dir/findings" "$dir/tmp"
    # Scratch folders of inputs that crashed stay behind; keep them out of /tmp.
    TMPDIR="$dir/tmp" "$build/tests/fuzz/fuzz_$t" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=1024 -close_fd_mask=3 \
        -artifact_prefix="$dir/findings/" "$dir/corpus" "$here/corpus/$t" >"$dir/log" 2>&1
}
export -f run_one
export build seconds here

for t in $targets; do
    if [ ! -x "$build/tests/fuzz/fuzz_$t" ]; then echo "run-fuzz: no fuzz target $t in $build" >&2; exit 2; fi
done
echo "fuzzing $(echo $targets | wc -w) targets for $seconds s each, $jobs at a time"
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}'

found=0
printf '%-12s %12s %9s\n' target executions findings
for t in $targets; do
    dir=$build/fuzz-run/$t
    # The last status line of the fork mode: "#<executions>: cov: ... oom/timeout/crash: a/b/c ...".
    execs=$(grep -o '^#[0-9]*' "$dir/log" | tail -n 1 | tr -d '#')
    n=$(find "$dir/findings" -type f | wc -l)
    printf '%-12s %12s %9s\n' "$t" "${execs:-0}" "$n"
    [ "$n" -gt 0 ] && found=1
done
if [ "$found" = 1 ]; then
    echo "inputs of the findings: $build/fuzz-run/<target>/findings/ (logs beside them)"
    exit 1
fi
exit 0
