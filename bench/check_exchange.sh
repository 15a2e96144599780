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
# The same month-first file with some dates written without separators
# (MMDDYYYY): those are read month first too.
printf '02/14/2024;521;5;d;;US;W1;Banque\n02/14/2024;571;5;c;;US;W1;Banque\n03042024;521;5;d;;US;W2;Banque\n03042024;571;5;c;;US;W2;Banque\n' > bench-us-digits.csv
"$bench" import bench-exchange-empty.talx talliro bench-us-digits.csv bench-us-digits.talx 2> bench-us-digits.log
grep -q '2 écriture(s) importée(s)' bench-us-digits.log
grep -q 'Dates lues mois/jour/année' bench-us-digits.log
"$bench" csv bench-us-digits.talx bench-us-digits-out.csv
test "$(grep -c '^04/03/2024;.*;W2;' bench-us-digits-out.csv)" -eq 2
# A file naming a journal the book lacks, imported twice with the default
# answers: its entries go to the imports journal, and the second import, asked
# whether to put them there again, stores nothing.
printf '05/02/2024;601;7;d;;Vente;X1;Export\n05/02/2024;521;7;c;;Vente;X1;Export\n' > bench-twice.csv
"$bench" import bench-exchange-empty.talx talliro bench-twice.csv bench-twice-1.talx 2> bench-twice-1.log
grep -q '^question (Non): Le fichier « bench-twice.csv » range ses écritures dans 1 journal' bench-twice-1.log
"$bench" import bench-twice-1.talx talliro bench-twice.csv bench-twice-2.talx 2> bench-twice-2.log
grep -q '^question (Non): 1 écriture(s) sur 1 de « bench-twice.csv » sont déjà dans le document' bench-twice-2.log
"$bench" csv bench-twice-2.talx bench-twice-out.csv
test "$(grep -c ';X1;Journal des imports;' bench-twice-out.csv)" -eq 2
# Trial balances into the book without its opening balance: accounts beside
# their sub-accounts (601 and 6011) are no totals, but 601 and 701 then have
# sub-accounts, which take no amount: asked, naming them, and with « Non »
# nothing is stored; a true total (60 = 601 + 602) is left out.
"$bench" nobalance bench-exchange-empty.talx bench-exchange-bare.talx
"$bench" balances bench-exchange-bare.talx > bench-exchange-bare-balances.txt
printf '601;Achats;1000;0\n6011;Achats bis;250;0\n701;Ventes;0;1000\n7011;Ventes bis;0;250\n' > bench-tb.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb.csv bench-tb.talx 2> bench-tb.log
grep -q '^question (Non): Le plan comptable donne des sous-comptes à 2 compte(s) du fichier .* compte 601 (Achats et variations de stocks 1) : sur le compte 6011 (Achats bis) .* compte 701 (Ventes 1) : sur le compte 7011 (Ventes bis)' bench-tb.log
grep -q "rien n'a été importé" bench-tb.log
! grep -q 'totaux de comptes' bench-tb.log
"$bench" balances bench-tb.talx > bench-tb-balances.txt
cmp bench-exchange-bare-balances.txt bench-tb-balances.txt
printf '60;Achats;3000;0\n601;A;1000;0\n602;B;2000;0\n401001;F;0;3000\n' > bench-tb-total.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-total.csv bench-tb-total.talx 2> bench-tb-total.log
grep -q '3 soldes de comptes ont été enregistrés' bench-tb-total.log
grep -q 'ligne 1, compte 60$' bench-tb-total.log
! grep -q '^question' bench-tb-total.log
# A line on a group account of the chart (401, above 401001 …): asked, naming
# the sub-account that would take it; « Non » stores no balance on it.
printf '401;Fournisseurs;0;1000\n521;Banque;1000;0\n' > bench-tb-group.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-group.csv bench-tb-group.talx 2> bench-tb-group.log
grep -q '^question (Non): Le plan comptable donne des sous-comptes à 1 compte(s) .* compte 401 (Fournisseurs[^)]*) : sur le compte 401001 (Diallo et Fils 1)' bench-tb-group.log
"$bench" balances bench-tb-group.talx > bench-tb-group-balances.txt
cmp bench-exchange-bare-balances.txt bench-tb-group-balances.txt
# A second trial balance into the book holding six opening balances: asked,
# counting those that would go; « Non » keeps them all.
"$bench" balances bench-exchange-empty.talx > bench-exchange-empty-balances.txt
printf '521;Banque;1000;0\n101;Capital;0;1000\n' > bench-tb-second.csv
"$bench" trialbalance bench-exchange-empty.talx bench-tb-second.csv bench-tb-second.talx 2> bench-tb-second.log
grep -q "^question (Non): La balance d'ouverture du document compte 6 solde(s) de comptes, que celle de « bench-tb-second.csv » remplace : 6 solde(s)" bench-tb-second.log
"$bench" balances bench-tb-second.talx > bench-tb-second-balances.txt
cmp bench-exchange-empty-balances.txt bench-tb-second-balances.txt
# The dialog's two dates, the start after the end: the movements would lie
# before the first day the import sets; nothing is stored. A later start that
# would hide the book's entries is asked about; « Non » stores nothing.
printf '521;Banque;25000000;0;300;0\n101;Capital;0;25000000;0;300\n' > bench-tb-dates.csv
"$bench" trialbalance bench-exchange-empty.talx bench-tb-dates.csv bench-tb-dates.talx 2025-01-01 2024-12-31 2> bench-tb-dates.log
grep -q 'antérieure au premier jour du document (balance d.ouverture du 01/01/2025)' bench-tb-dates.log
"$bench" balances bench-tb-dates.talx > bench-tb-dates-balances.txt
cmp bench-exchange-empty-balances.txt bench-tb-dates-balances.txt
"$bench" trialbalance bench-exchange.talx bench-tb-dates.csv bench-tb-later.talx 2025-01-01 2025-12-31 2> bench-tb-later.log
grep -q '^question (Non): [0-9]* écriture(s) sont datées avant le 01/01/2025' bench-tb-later.log
"$bench" balances bench-tb-later.talx > bench-tb-later-balances.txt
cmp bench-exchange-balances.txt bench-tb-later-balances.txt
# A trial balance's movements imported twice are stored once.
printf '521;Banque;0;0;300;0\n571;Caisse;0;0;0;300\n' > bench-tb-moves.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-moves.csv bench-tb-moves-1.talx 2> bench-tb-moves-1.log
! grep -q '^question' bench-tb-moves-1.log
"$bench" trialbalance bench-tb-moves-1.talx bench-tb-moves.csv bench-tb-moves-2.talx 2> bench-tb-moves-2.log
grep -q '^question (Non): 1 écriture(s) sur 1 de « bench-tb-moves.csv » sont déjà dans le document' bench-tb-moves-2.log
"$bench" csv bench-tb-moves-2.talx bench-tb-moves-out.csv
test "$(grep -c 'bench-tb-moves.csv: Mouvements importés' bench-tb-moves-out.csv)" -eq 2
