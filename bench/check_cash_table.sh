#!/bin/sh
# The books the generator makes, of several seeds and sizes, read under their
# own system's rules (the revised SYSCOHADA's normal system): the statements
# page says nothing fails, in either year; the cash-flow statement closes on
# the balance sheet's treasury.
set -eu
bench=$1
for seed in 5 7 11 12 21; do
  for size in 300 1500 4000; do
    "$bench" generate "$size" "$seed" cash-table.talx 2>/dev/null
    "$bench" statements cash-table.talx > cash-table.txt 2> cash-table.log
    if grep -q '^contrôle' cash-table.txt; then
      echo "seed $seed, $size entries:"
      grep '^contrôle' cash-table.txt
      exit 1
    fi
    grep -q '^ZH;0;' cash-table.txt
  done
done
