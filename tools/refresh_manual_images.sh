#!/usr/bin/env bash
# Copies the screenshots the manual shows from a test build (make test) into
# docs/manual/img. Run it after the tests, then commit the pictures that changed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
shots="${1:-$root/build-test/tests/screenshots}"
for name in main-window voucher-form enterprise-dialog gl balance balance_age; do
  if [ -f "$shots/$name.png" ]; then
    cp "$shots/$name.png" "$root/docs/manual/img/$name.png"
  else
    echo "absente : $shots/$name.png" >&2
  fi
done
