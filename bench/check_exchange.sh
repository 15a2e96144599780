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
# A file written month first, most of its dates readable both ways and some
# only month first: every date is read month first, as written, and the
# summary says so.
: > bench-us.csv
for day in 02/03 04/05 06/07 02/14 03/20; do
  piece=U$(echo $day | tr -d /)
  printf '%s/2024;521;5;d;;US;%s;Banque\n%s/2024;571;5;c;;US;%s;Banque\n' $day $piece $day $piece >> bench-us.csv
done
"$bench" import bench-exchange-empty.talx talliro bench-us.csv bench-us.talx 2> bench-us.log
grep -q '5 écriture(s) importée(s)' bench-us.log
grep -q 'Dates lues mois/jour/année' bench-us.log
"$bench" csv bench-us.talx bench-us-out.csv
for shown in 03/02:U0203 05/04:U0405 07/06:U0607 14/02:U0214 20/03:U0320; do
  test "$(grep -c "^${shown%%:*}/2024;.*;${shown##*:};" bench-us-out.csv)" -eq 2
done
# Dates only day first beside dates only month first: the file is refused
# whole, naming the lines of each kind.
printf '13/02/2024;521;5;d;;Mix;M1;Banque\n13/02/2024;571;5;c;;Mix;M1;Banque\n02/14/2024;521;5;d;;Mix;M2;Banque\n02/14/2024;571;5;c;;Mix;M2;Banque\n' > bench-mixed.csv
"$bench" import bench-exchange-empty.talx talliro bench-mixed.csv bench-mixed.talx 2> bench-mixed.log
grep -q '2 ligne(s) ne se lisent que jour/mois/année (par exemple « 13/02/2024 », lignes 1, 2)' bench-mixed.log
grep -q '2 ne se lisent que mois/jour/année (par exemple « 02/14/2024 », lignes 3, 4)' bench-mixed.log
grep -q "Aucune écriture de ce fichier n'a été importée" bench-mixed.log
"$bench" csv bench-mixed.talx bench-mixed-out.csv
! grep -q ';Mix;' bench-mixed-out.csv
# A trial balance of accounts beside their sub-accounts (601 and 6011, 701 and
# 7011) keeps all four; a true total (60 = 601 + 602) is left out.
printf '601;Achats;1000;0\n6011;Achats bis;250;0\n701;Ventes;0;1000\n7011;Ventes bis;0;250\n' > bench-tb.csv
"$bench" trialbalance bench-exchange-empty.talx bench-tb.csv bench-tb.talx 2> bench-tb.log
grep -q '4 soldes de comptes ont été enregistrés' bench-tb.log
"$bench" balances bench-tb.talx > bench-tb-balances.txt
grep -qx '601;1000' bench-tb-balances.txt
grep -qx '6011;250' bench-tb-balances.txt
grep -qx '701;-1000' bench-tb-balances.txt
grep -qx '7011;-250' bench-tb-balances.txt
printf '60;Achats;3000;0\n601;A;1000;0\n602;B;2000;0\n401;F;0;3000\n' > bench-tb-total.csv
"$bench" trialbalance bench-exchange-empty.talx bench-tb-total.csv bench-tb-total.talx 2> bench-tb-total.log
grep -q '3 soldes de comptes ont été enregistrés' bench-tb-total.log
grep -q 'ligne 1, compte 60$' bench-tb-total.log
