#!/bin/sh
# Runs a window test command on a virtual screen of its own and with a home
# folder of its own, so that several window test binaries (or several parts of
# one) run at once without meeting: on-own-display.sh WIDTHxHEIGHTxDEPTH COMMAND...
# The virtual screen takes a free display number itself (-displayfd), so two
# started together never ask for the same one. The command's exit status is
# returned; the screen and the home folder are gone after it.
set -u
screen=$1
shift

home=$(mktemp -d "${TMPDIR:-/tmp}/tal-window-tests.XXXXXX") || exit 1
server=
finish() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$home"
}
trap finish EXIT
trap 'exit 130' INT TERM

mkdir -m 700 "$home/run"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$home/display" >"$home/screen.log" 2>&1 &
server=$!
# The number is written once the screen takes connections; a screen that could
# not start ends instead.
while [ ! -s "$home/display" ]; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "on-own-display: the virtual screen did not start:" >&2
        cat "$home/screen.log" >&2
        exit 1
    fi
    sleep 0.1
done
display=$(head -n 1 "$home/display")

HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
    XDG_RUNTIME_DIR=$home/run DISPLAY=:$display "$@"
status=$?
exit $status
