#!/bin/sh
# The time from the program's start to its first window, on a small document:
#   bench/first_window.sh BUILD_DIR [DOCUMENT] [RUNS]
# Each run starts the program with TAL_FIRST_WINDOW_TIME set (it prints the time
# and ends once the window is shown); without a display, under xvfb-run.
# Prints every run's time and their median.
set -eu
build=${1:?usage: first_window.sh BUILD_DIR [DOCUMENT] [RUNS]}
here=$(cd "$(dirname "$0")" && pwd)
document=${2:-$here/../tests/data/frame/boulangerie.talx}
runs=${3:-5}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
copy="$home/document.talx"
cp "$document" "$copy"
run() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a "$@"; fi
}
i=0
times=""
while [ "$i" -lt "$runs" ]; do
    t=$(HOME="$home" TAL_FIRST_WINDOW_TIME=1 run "$build/comptabilite" "$copy" 2>&1 >/dev/null \
        | sed -n 's/^first window *\([0-9.,]*\) s$/\1/p' | tr , .)
    echo "run $((i + 1)): ${t:-none} s"
    times="$times $t"
    i=$((i + 1))
done
echo "$times" | tr ' ' '\n' | grep . | LC_ALL=C sort -n | LC_ALL=C awk '{ v[NR] = $1 } END { if (NR) printf "median %.3f s of %d runs\n", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), NR }'
