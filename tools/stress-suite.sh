#!/usr/bin/env bash
# The whole test suite on a busy machine, as CI may meet it:
#   tools/stress-suite.sh [SOURCE]
# SOURCE (or the variable STRESS_SOURCE) names the repository to clone, or a
# commit of the repository this script is run from (default: its HEAD). The
# script clones it into a temporary folder, builds it as `make test` does (the
# test build and the fuzz targets), then, with every processor busy twice over
# (two busy loops per processor), runs the whole suite (`make test`'s two ctest
# runs) three times; then, the busy loops stopped, the window tests once more
# with one processor for them all (taskset -c 0: the tests, their virtual
# screens and their web engines), printing each run's result and time and the
# tests that failed; each run's whole output is kept in a folder it names. It
# ends non-zero when a run failed. The clone goes under TMPDIR (default /tmp).
# STRESS_TESTS, a ctest -R pattern, narrows every run to the tests it matches:
# only for trying the script out on a few tests.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
source=${1:-${STRESS_SOURCE:-HEAD}}
pattern=${STRESS_TESTS:-}

work=$(mktemp -d)
logs=$(mktemp -d -t stress-logs.XXXXXX)
busy=()
stop() {
    local pid
    for pid in "${busy[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${busy[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    busy=()
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT TERM

# A repository (a path or an address), else a commit of this one.
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1 || [[ "$source" == *://* ]]; then
    git clone --quiet "$source" "$work/src"
else
    git clone --quiet --no-checkout "$here" "$work/src"
    git -C "$work/src" checkout --quiet --detach "$(git -C "$here" rev-parse --verify "$source^{commit}")"
fi
cd "$work/src"
echo "stress: $(git log -1 --format='%h %s' | cut -c1-100)"

# The README's test build (Makefile, target test, its JOBS too), without its runs.
jobs=${JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
build() {
    if ! "$@" >>"$logs/build.log" 2>&1; then
        tail -n 40 "$logs/build.log"
        echo "stress: the build failed; its output is in $logs/build.log"
        exit 1
    fi
}
build bash tools/install-deps.sh
build cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTAL_SANITIZE=ON -DTAL_TESTS=ON "${launcher[@]}"
build cmake --build build-test -j "$jobs"
build cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
build cmake --build build-fuzz -j "$jobs"
echo "stress: built in $SECONDS s"

selection=()
if [ -n "$pattern" ]; then selection=(-R "$pattern"); fi

processors=$(nproc)
for _ in $(seq $((2 * processors))); do
    (while :; do :; done) &
    busy+=($!)
done
echo "stress: ${#busy[@]} busy loops on $processors processors"

failed=0
# One run: its name, then the command; prints its result and its time, and
# the failed tests' names.
run() {
    local name=$1 start status
    shift
    start=$(date +%s)
    if "$@" >"$logs/$name.log" 2>&1; then status=passed; else status=FAILED; failed=1; fi
    echo "stress: $name $status in $(($(date +%s) - start)) s; $(grep -E '^[0-9]+% tests passed' "$logs/$name.log" | paste -sd ';' -)"
    grep -E '^[[:space:]]+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Not Run|Exception)' "$logs/$name.log" || true
}
suite() {
    local status=0
    (cd build-test && ctest --output-on-failure -j "$jobs" "${selection[@]}") || status=1
    (cd build-fuzz && ctest --output-on-failure -j "$jobs" "${selection[@]}") || status=1
    return $status
}
for round in 1 2 3; do
    run "run-$round" suite
done
for pid in "${busy[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
busy=()
run "window-tests-on-one-processor" taskset -c 0 sh -c 'cd build-test && exec ctest --output-on-failure -L ui "$@"' \
    ctest "${selection[@]}"
echo "stress: the runs' output is in $logs"
exit $failed
