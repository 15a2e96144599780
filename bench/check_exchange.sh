#!/bin/sh
# A generated book's CSV export imported back into the book: every row comes in
# (none listed as left out); the book's FEC has 18 fields on every line.
set -eu
bench=$1
"$bench" generate 400 13 bench-exchange.talx
"$bench" csv bench-exchange.talx bench-exchange.csv
"$bench" import bench-exchange.talx talliro bench-exchange.csv bench-exchange-2.talx 2> bench-exchange.log
grep -q 'importée' bench-exchange.log
! grep -q 'non importée' bench-exchange.log
"$bench" fec bench-exchange.talx bench-exchange-fec.csv
test "$(LC_ALL=C awk -F';' 'NF != 18' bench-exchange-fec.csv | wc -l)" -eq 0
test "$(wc -l < bench-exchange-fec.csv)" -gt 400
# The same export imported into an empty copy of the book (its chart, journals,
# opening balance and closing date, no entry: the same seed with no entries):
# every row of both years comes in and the balances are the book's own.
"$bench" generate 0 13 bench-exchange-empty.talx
"$bench" import bench-exchange-empty.talx talliro bench-exchange.csv bench-exchange-copy.talx 2> bench-exchange-copy.log
! grep -q 'non importée' bench-exchange-copy.log
! grep -q 'hors des exercices' bench-exchange-copy.log
"$bench" balances bench-exchange.talx > bench-exchange-balances.txt
"$bench" balances bench-exchange-copy.talx > bench-exchange-copy-balances.txt
cmp bench-exchange-balances.txt bench-exchange-copy-balances.txt
# January written day first with one line month first: the day-first dates
# stay as written, the other line is refused and listed, and the summary says
# the order the file was read in.
: > bench-january.csv
for day in 02 05 09 12; do
  printf '%s/01/2024;521;5;d;;Jan;J%s;Banque\n%s/01/2024;571;5;c;;Jan;J%s;Banque\n' $day $day $day $day >> bench-january.csv
done
printf '01/15/2024;521;5;d;;Jan;J15;Banque\n01/15/2024;571;5;c;;Jan;J15;Banque\n' >> bench-january.csv
"$bench" import bench-exchange-empty.talx talliro bench-january.csv bench-january.talx 2> bench-january.log
grep -q '4 écriture(s) importée(s)' bench-january.log
grep -q 'Dates lues jour/mois/année' bench-january.log
grep -q 'ligne 9 : date « 01/15/2024 » écrite mois/jour, le fichier est lu jour/mois' bench-january.log
"$bench" csv bench-january.talx bench-january-out.csv
for day in 02 05 09 12; do
  test "$(grep -c "^$day/01/2024;.*;J$day;" bench-january-out.csv)" -eq 2
done
! grep -q 'J15' bench-january-out.csv
