#!/usr/bin/env bash
# Lists the functions of src/ that only tests reach: links the program at -O0
# with each function in a section of its own and the linker told to drop every
# section the program cannot reach (all of talcore and talui loaded, no symbol
# exported), then keeps the dropped functions that a test object calls.
#
#   tools/test_only_functions.sh BUILD_TEST [WORK_DIR]
#
# BUILD_TEST is a built test build (its test objects are read); WORK_DIR
# (build-gc by default) gets the -O0 build of the program. Prints the
# functions, demangled, one a line; nothing when none.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
tests=$(cd "${1:?usage: $0 BUILD_TEST [WORK_DIR]}" && pwd)
work=${2:-$root/build-gc}
mkdir -p "$work"
work=$(cd "$work" && pwd)
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S "$root" -B "$work" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" \
    -DCMAKE_CXX_FLAGS="-ffunction-sections" -DTAL_SANITIZE=OFF -DTAL_TESTS=OFF -DTAL_BENCH=OFF \
    "${launcher[@]}" >"$work/gc-configure.log"
cmake --build "$work" -j "${JOBS:-3}" --target comptabilite >"$work/gc-build.log"

# The program's own link, with both libraries whole, no symbol map nor
# exported symbols, and the unreachable sections dropped and printed.
link=$(cat "$work/CMakeFiles/comptabilite.dir/link.txt")
args=()
for word in $link; do
    case "$word" in
        -Wl,--version-script=*|-Wl,--export-dynamic|-rdynamic) ;;
        libtalui.a) args+=(-Wl,--whole-archive libtalui.a) ;;
        libtalcore.a) args+=(libtalcore.a -Wl,--no-whole-archive) ;;
        comptabilite) args+=(comptabilite-gc) ;;
        *) args+=("$word") ;;
    esac
done
(cd "$work" && "${args[@]}" -Wl,--gc-sections -Wl,--print-gc-sections 2>"$work/gc-sections.txt")
rm -f "$work/comptabilite-gc"

# Functions dropped from the objects of src/ (the libraries and the program's own).
sed -n "s/^.*removing unused section '\.text\.\([^']*\)' in file '\([^']*\)'.*$/\1 \2/p" "$work/gc-sections.txt" \
    | grep -E ' (libtalui\.a|libtalcore\.a|CMakeFiles/comptabilite)' | cut -d' ' -f1 | sort -u >"$work/dropped.txt"
# Symbols the test objects need.
find "$tests/tests" -name '*.o' -print0 | xargs -0 nm -u --format=just-symbols 2>/dev/null | sort -u >"$work/test-needs.txt"
comm -12 "$work/dropped.txt" "$work/test-needs.txt" | c++filt
