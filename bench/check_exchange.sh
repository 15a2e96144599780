#!/bin/sh
# A generated book's CSV export imported back into the book: every row is held;
# the question offers them as repeats, « Non » by default, and nothing comes
# in; the book's FEC has 18 fields on every line.
set -eu
bench=$1
# A check that must fail ("! grep" alone would not stop the script: set -e
# leaves a command after "!" alone).
absent() {
  if grep -q "$@"; then
    echo "unexpected: $*" >&2
    exit 1
  fi
}
differ() {
  if cmp -s "$1" "$2"; then
    echo "no difference: $1 $2" >&2
    exit 1
  fi
}
"$bench" generate 400 13 bench-exchange.talx
"$bench" csv bench-exchange.talx bench-exchange.csv
"$bench" import bench-exchange.talx talliro bench-exchange.csv bench-exchange-2.talx 2> bench-exchange.log
grep -q '^question (Non): [0-9]* ligne(s) de « bench-exchange.csv » sont déjà dans le document' bench-exchange.log
absent "n'y sont pas" bench-exchange.log
grep -q '^0 écriture(s) importée(s)' bench-exchange.log
"$bench" balances bench-exchange-2.talx > bench-exchange-2-balances.txt
"$bench" balances bench-exchange.talx > bench-exchange-balances.txt
cmp bench-exchange-balances.txt bench-exchange-2-balances.txt
"$bench" fec bench-exchange.talx bench-exchange-fec.csv
test "$(LC_ALL=C awk -F';' 'NF != 18' bench-exchange-fec.csv | wc -l)" -eq 0
test "$(wc -l < bench-exchange-fec.csv)" -gt 400
# The same export imported into an empty copy of the book (its chart, journals,
# opening balance and closing date, no entry: the same seed with no entries):
# every row of both years comes in and the balances are the book's own.
"$bench" generate 0 13 bench-exchange-empty.talx
"$bench" import bench-exchange-empty.talx talliro bench-exchange.csv bench-exchange-copy.talx 2> bench-exchange-copy.log
absent 'non importée' bench-exchange-copy.log
absent 'hors des exercices' bench-exchange-copy.log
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
absent ';Mix;' bench-mixed-out.csv
# The same month-first file with some dates written without separators
# (MMDDYYYY): those are read month first too.
printf '02/14/2024;521;5;d;;US;W1;Banque\n02/14/2024;571;5;c;;US;W1;Banque\n03042024;521;5;d;;US;W2;Banque\n03042024;571;5;c;;US;W2;Banque\n' > bench-us-digits.csv
"$bench" import bench-exchange-empty.talx talliro bench-us-digits.csv bench-us-digits.talx 2> bench-us-digits.log
grep -q '2 écriture(s) importée(s)' bench-us-digits.log
grep -q 'Dates lues mois/jour/année' bench-us-digits.log
"$bench" csv bench-us-digits.talx bench-us-digits-out.csv
test "$(grep -c '^04/03/2024;.*;W2;' bench-us-digits-out.csv)" -eq 2
# A file naming a journal the book lacks, imported with the default answers:
# its entries go to the imports journal. Imported again, the book holds them
# already: offered as repeats (« Non »), nothing stored, no journal made.
printf '05/02/2024;601;7;d;;Vente;X1;Export\n05/02/2024;521;7;c;;Vente;X1;Export\n' > bench-twice.csv
"$bench" import bench-exchange-empty.talx talliro bench-twice.csv bench-twice-1.talx 2> bench-twice-1.log
grep -q '^question (Non): Le fichier « bench-twice.csv » range ses écritures dans 1 journal' bench-twice-1.log
"$bench" import bench-twice-1.talx talliro bench-twice.csv bench-twice-2.talx 2> bench-twice-2.log
grep -q '^question (Non): 2 ligne(s) de « bench-twice.csv » sont déjà dans le document' bench-twice-2.log
absent 'range ses écritures' bench-twice-2.log
grep -q '2 ligne(s) déjà dans le document, non importée(s) à nouveau' bench-twice-2.log
"$bench" csv bench-twice-2.talx bench-twice-out.csv
test "$(grep -c ';X1;' bench-twice-out.csv)" -eq 2
test "$(grep -c ';X1;Journal des imports;' bench-twice-out.csv)" -eq 2
"$bench" balances bench-twice-1.talx > bench-twice-1-balances.txt
"$bench" balances bench-twice-2.talx > bench-twice-2-balances.txt
cmp bench-twice-1-balances.txt bench-twice-2-balances.txt
# The remedy the import names for an entry dated before the first day (the
# book's years: 2023 and 2024). R1 (2022) is left out, R2 comes in, and the
# summary says to date the opening balance earlier and import again.
printf '05/05/2022;601;90;d;;Ancien achat;R1;Achats\n05/05/2022;521;90;c;;Ancien achat;R1;Achats\n06/05/2024;601;40;d;;Achat;R2;Achats\n06/05/2024;521;40;c;;Achat;R2;Achats\n' > bench-remedy.csv
"$bench" import bench-exchange-empty.talx talliro bench-remedy.csv bench-remedy-1.talx 2> bench-remedy-1.log
grep -q "datez d'abord la balance d'ouverture plus tôt" bench-remedy-1.log
"$bench" balances bench-remedy-1.talx > bench-remedy-1-balances.txt
# The opening balance dated 1 January 2022 (the book's own balances): the
# question names the new first day and the year it adds; « Non » keeps the
# book as it is, « Oui » moves it, the balances the same.
printf '521;Banque;25000000;0\n571;Caisse;150000;0\n231;Batiments;70000000;0\n241;Materiel;12000000;0\n101;Capital;0;80000000\n161;Emprunts;0;27150000\n' > bench-remedy-balance.csv
for answer in n o; do
  "$bench" trialbalance bench-remedy-1.talx bench-remedy-balance.csv bench-remedy-2$answer.talx 2022-01-01 2022-12-31 --elements 1 --answers $answer 2> bench-remedy-2$answer.log
  grep -q "^question ([NO][a-z]*): Le premier jour du document passerait du 01/01/2023 au 01/01/2022 : l'exercice 2022 serait ajouté au document." bench-remedy-2$answer.log
  "$bench" balances bench-remedy-2$answer.talx > bench-remedy-2$answer-balances.txt
  cmp bench-remedy-1-balances.txt bench-remedy-2$answer-balances.txt
done
# Imported again after « Non »: R1 still lies before the first day, R2 is
# held, offered as a repeat (« Non »); nothing comes in.
"$bench" import bench-remedy-2n.talx talliro bench-remedy.csv bench-remedy-3n.talx 2> bench-remedy-3n.log
grep -q '^question (Non): 2 ligne(s) de « bench-remedy.csv » sont déjà dans le document' bench-remedy-3n.log
absent "n'y sont pas" bench-remedy-3n.log
grep -q "datez d'abord la balance d'ouverture plus tôt" bench-remedy-3n.log
"$bench" balances bench-remedy-3n.talx > bench-remedy-3n-balances.txt
cmp bench-remedy-1-balances.txt bench-remedy-3n-balances.txt
# Imported again after « Oui »: the question counts the held rows and names
# the new ones; « Non » stores nothing, « Oui » only R1.
for answer in n o; do
  "$bench" import bench-remedy-2o.talx talliro bench-remedy.csv bench-remedy-3$answer$answer.talx --answers $answer 2> bench-remedy-3$answer$answer.log
  grep -q "^question ([NO][a-z]*): 2 ligne(s) sur 4 de « bench-remedy.csv » sont déjà dans le document .* 2 n'y sont pas :   ligne 1 : 05/05/2022, pièce R1, 601 débit 90, « Ancien achat »" bench-remedy-3$answer$answer.log
  "$bench" csv bench-remedy-3$answer$answer.talx bench-remedy-3$answer$answer.csv
  test "$(grep -c ';R2;' bench-remedy-3$answer$answer.csv)" -eq 2
  "$bench" balances bench-remedy-3$answer$answer.talx > bench-remedy-3$answer$answer-balances.txt
done
test "$(grep -c ';R1;' bench-remedy-3nn.csv)" -eq 0
cmp bench-remedy-1-balances.txt bench-remedy-3nn-balances.txt
test "$(grep -c ';R1;' bench-remedy-3oo.csv)" -eq 2
differ bench-remedy-1-balances.txt bench-remedy-3oo-balances.txt
# An entry dated past the book's last year by a typo (2062): the question
# names the years it would add; « Non » leaves it out, « Oui » stores it.
printf '06/03/2062;601;5;d;;Typo;T62;Achats\n06/03/2062;521;5;c;;Typo;T62;Achats\n' > bench-2062.csv
"$bench" balances bench-exchange-empty.talx > bench-exchange-empty-balances.txt
for answer in n o; do
  "$bench" import bench-exchange-empty.talx talliro bench-2062.csv bench-2062-$answer.talx --answers $answer 2> bench-2062-$answer.log
  grep -q '^question ([NO][a-z]*): 1 écriture(s) de « bench-2062.csv » sont datées après le dernier exercice du document (du 01/01/2023 au 31/12/2024), la plus tardive du 06/03/2062 : les 38 exercices de 2025 à 2062 seront ajoutés au document\.' bench-2062-$answer.log
  "$bench" balances bench-2062-$answer.talx > bench-2062-$answer-balances.txt
done
cmp bench-exchange-empty-balances.txt bench-2062-n-balances.txt
differ bench-exchange-empty-balances.txt bench-2062-o-balances.txt
# The same after « Non » to an entry past the last year: imported again, the
# new rows are named first; « Non » stores nothing; « Oui » to them, « Non »
# to the repeats and « Oui » to the years stores only the entry left out.
printf '07/03/2024;601;6;d;;Avant;L1;Achats\n07/03/2024;521;6;c;;Avant;L1;Achats\n06/03/2062;601;5;d;;Typo;L2;Achats\n06/03/2062;521;5;c;;Typo;L2;Achats\n' > bench-later.csv
"$bench" import bench-exchange-empty.talx talliro bench-later.csv bench-later-1.talx 2> bench-later-1.log
"$bench" balances bench-later-1.talx > bench-later-1-balances.txt
for answers in n ono; do
  "$bench" import bench-later-1.talx talliro bench-later.csv bench-later-$answers.talx --answers $answers 2> bench-later-$answers.log
  grep -q "^question ([NO][a-z]*): 2 ligne(s) sur 4 de « bench-later.csv » sont déjà dans le document .* 2 n'y sont pas" bench-later-$answers.log
  "$bench" csv bench-later-$answers.talx bench-later-$answers.csv
  test "$(grep -c ';L1;' bench-later-$answers.csv)" -eq 2
  "$bench" balances bench-later-$answers.talx > bench-later-$answers-balances.txt
done
cmp bench-later-1-balances.txt bench-later-n-balances.txt
test "$(grep -c ';L2;' bench-later-n.csv)" -eq 0
test "$(grep -c ';L2;' bench-later-ono.csv)" -eq 2
# Trial balances into the book without its opening balance: accounts beside
# their sub-accounts (601 and 6011) are no totals; 6011 and 7011, which the
# chart lacks, are made once the user agrees, and 601 and 701 then have
# sub-accounts, which take no amount: asked, naming them, and with « Non »
# nothing is stored; a true total (60 = 601 + 602) is left out.
"$bench" nobalance bench-exchange-empty.talx bench-exchange-bare.talx
"$bench" balances bench-exchange-bare.talx > bench-exchange-bare-balances.txt
printf '601;Achats;1000;0\n6011;Achats bis;250;0\n701;Ventes;0;1000\n7011;Ventes bis;0;250\n' > bench-tb.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb.csv bench-tb.talx --answers o 2> bench-tb.log
grep -q '^question (Oui): Le fichier porte 2 compte(s) absent(s) du plan comptable, qui seraient créés :   6011 .*Achats bis.*, sous 601 (Achats et variations de stocks 1)   7011 .*Ventes bis.*, sous 701 (Ventes 1) ' bench-tb.log
grep -q '^question (Non): Le plan comptable donne des sous-comptes à 2 compte(s) du fichier .* compte 601 (Achats et variations de stocks 1) : sur un de ses sous-comptes 6011 (Achats bis) .* compte 701 (Ventes 1) : sur un de ses sous-comptes 7011 (Ventes bis)' bench-tb.log
grep -q "rien n'a été importé" bench-tb.log
absent 'totaux de comptes' bench-tb.log
"$bench" balances bench-tb.talx > bench-tb-balances.txt
cmp bench-exchange-bare-balances.txt bench-tb-balances.txt
printf '60;Achats;3000;0\n601;A;1000;0\n602;B;2000;0\n401001;F;0;3000\n' > bench-tb-total.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-total.csv bench-tb-total.talx 2> bench-tb-total.log
grep -q '3 soldes de comptes ont été enregistrés' bench-tb-total.log
grep -q 'ligne 1, compte 60$' bench-tb-total.log
absent '^question' bench-tb-total.log
# A line on a group account of the chart (401, above 401001 …): asked, naming
# the sub-account that would take it; « Non » stores no balance on it.
printf '401;Fournisseurs;0;1000\n521;Banque;1000;0\n' > bench-tb-group.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-group.csv bench-tb-group.talx 2> bench-tb-group.log
grep -q '^question (Non): Le plan comptable donne des sous-comptes à 1 compte(s) .* compte 401 (Fournisseurs[^)]*) : sur un de ses sous-comptes 401001 (Diallo et Fils 1), ' bench-tb-group.log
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
# A trial balance's movements imported twice are stored once, also with an
# end a day earlier: the held lines are offered as repeats (« Non »).
printf '521;Banque;0;0;300;0\n571;Caisse;0;0;0;300\n' > bench-tb-moves.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-moves.csv bench-tb-moves-1.talx 2> bench-tb-moves-1.log
absent '^question' bench-tb-moves-1.log
"$bench" trialbalance bench-tb-moves-1.talx bench-tb-moves.csv bench-tb-moves-2.talx 2024-01-01 2024-12-30 2> bench-tb-moves-2.log
grep -q '^question (Non): 2 ligne(s) de « bench-tb-moves.csv » sont déjà dans le document' bench-tb-moves-2.log
grep -q '2 ligne(s) déjà dans le document, non importée(s) à nouveau' bench-tb-moves-2.log
"$bench" csv bench-tb-moves-2.talx bench-tb-moves-out.csv
test "$(grep -c 'bench-tb-moves.csv: Mouvements importés' bench-tb-moves-out.csv)" -eq 2
"$bench" balances bench-tb-moves-1.talx > bench-tb-moves-1-balances.txt
"$bench" balances bench-tb-moves-2.talx > bench-tb-moves-2-balances.txt
cmp bench-tb-moves-1-balances.txt bench-tb-moves-2-balances.txt
# A trial balance stored as the opening balance, then imported again as an
# entry (« Générer une écriture comptable »): the opening balance holds its
# balances, the imports journal its movements; offered as repeats (« Non »), nothing is stored.
printf '521;Banque;1000;0;300;0\n571;Caisse;0;1000;0;300\n' > bench-tb-again.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-again.csv bench-tb-again-1.talx 2> bench-tb-again-1.log
"$bench" trialbalance bench-tb-again-1.talx bench-tb-again.csv bench-tb-again-2.talx --entry 2> bench-tb-again-2.log
grep -q '^question (Non): 4 ligne(s) de « bench-tb-again.csv » sont déjà dans le document' bench-tb-again-2.log
grep -q '4 ligne(s) déjà dans le document, non importée(s) à nouveau' bench-tb-again-2.log
"$bench" balances bench-tb-again-1.talx > bench-tb-again-1-balances.txt
"$bench" balances bench-tb-again-2.talx > bench-tb-again-2-balances.txt
cmp bench-tb-again-1-balances.txt bench-tb-again-2-balances.txt
# Only its balances stored first: imported again as entries, the balances are
# held and the movements new; « Non » stores nothing, « Oui » the movements only.
"$bench" trialbalance bench-exchange-bare.talx bench-tb-again.csv bench-tb-again-b.talx --elements 1 2> bench-tb-again-b.log
"$bench" balances bench-tb-again-b.talx > bench-tb-again-b-balances.txt
for answer in n o; do
  "$bench" trialbalance bench-tb-again-b.talx bench-tb-again.csv bench-tb-again-b$answer.talx --entry --answers $answer 2> bench-tb-again-b$answer.log
  grep -q "^question ([NO][a-z]*): 2 ligne(s) sur 4 de « bench-tb-again.csv » sont déjà dans le document .* 2 n'y sont pas :   mouvement 521 débit 300   mouvement 571 crédit 300" bench-tb-again-b$answer.log
  "$bench" balances bench-tb-again-b$answer.talx > bench-tb-again-b$answer-balances.txt
  "$bench" csv bench-tb-again-b$answer.talx bench-tb-again-b$answer.csv
  absent 'Soldes importés' bench-tb-again-b$answer.csv
done
cmp bench-tb-again-b-balances.txt bench-tb-again-bn-balances.txt
absent 'Mouvements importés' bench-tb-again-bn.csv
test "$(grep -c 'bench-tb-again.csv: Mouvements importés' bench-tb-again-bo.csv)" -eq 2
cmp bench-tb-again-1-balances.txt bench-tb-again-bo-balances.txt
# One account on two lines: one opening balance, netted, listed once; the
# summary counts the file's lines.
printf '521;Banque;20000;0\n401001;Diallo;10000;0\n401001;Diallo bis;0;30000\n' > bench-tb-twolines.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-twolines.csv bench-tb-twolines.talx 2> bench-tb-twolines.log
grep -q 'Le fichier comporte 3 lignes' bench-tb-twolines.log
grep -q '2 soldes de comptes ont été enregistrés' bench-tb-twolines.log
"$bench" balances bench-tb-twolines.talx > bench-tb-twolines-balances.txt
test "$(grep -c '^401001;' bench-tb-twolines-balances.txt)" -eq 1
grep -q '^401001;-20000$' bench-tb-twolines-balances.txt
# A group line (401) moved onto a leaf the file carries on the other side
# (401001), which the question names first and picks not: « Non » stores
# nothing, nor does « Oui » without a pick; « Oui » with 401001 picked (the
# first listed) one balance on 401001.
printf '401;Fournisseurs;10000;0\n401001;Diallo;0;30000\n521;Banque;20000;0\n' > bench-tb-groupleaf.csv
for answer in n o o1; do
  "$bench" trialbalance bench-exchange-bare.talx bench-tb-groupleaf.csv bench-tb-groupleaf-$answer.talx --answers $answer 2> bench-tb-groupleaf-$answer.log
  grep -q '^question ([NO][a-z]*): Le plan comptable donne des sous-comptes à 1 compte(s) .* compte 401 (Fournisseurs[^)]*) : sur un de ses sous-comptes 401001 (Diallo et Fils 1), ' bench-tb-groupleaf-$answer.log
  "$bench" balances bench-tb-groupleaf-$answer.talx > bench-tb-groupleaf-$answer-balances.txt
done
cmp bench-exchange-bare-balances.txt bench-tb-groupleaf-n-balances.txt
cmp bench-exchange-bare-balances.txt bench-tb-groupleaf-o-balances.txt
grep -q "Aucun sous-compte n'a été choisi" bench-tb-groupleaf-o.log
cmp bench-tb-twolines-balances.txt bench-tb-groupleaf-o1-balances.txt
# An account the chart files straight under a shorter parent (401001 under
# 401): found, not added again, and no group made up between; 401999, which
# the chart lacks, is the one account asked about, and made once agreed.
printf '401001;Diallo;0;500\n401999;Nouveau;0;500\n521;Banque;1000;0\n' > bench-tb-filed.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-filed.csv bench-tb-filed.talx --answers o 2> bench-tb-filed.log
test "$(grep -c '^question' bench-tb-filed.log)" -eq 1
grep -q '^question (Oui): Le fichier porte 1 compte(s) absent(s) du plan comptable, qui seraient créés :   401999 .*Nouveau.*, sous 401 (' bench-tb-filed.log
python3 - bench-tb-filed.talx <<'PY'
import re, sys, zipfile
book = zipfile.ZipFile(sys.argv[1])
text = book.read(book.namelist()[0]).decode()
assert text.count('num="401001"') == 2, 'the chart and the opening balance name 401001 once each'
assert 'num="4010"' not in text and 'num="40100"' not in text, 'no group made up'
assert re.search(r'<compt num="401" [^>]*>\s*<compt num="401001"', text), '401001 stays under 401'
assert re.search(r'<compt num="401999" nom="Nouveau"/>\s*</compt>', text), '401999 goes beside the others, under 401'
PY
"$bench" balances bench-tb-filed.talx > bench-tb-filed-balances.txt
test "$(grep -c '^401001;' bench-tb-filed-balances.txt)" -eq 1
# A trial balance replacing the book's balances, one of its lines refused: the
# question says so; « Non » keeps the book as it was.
printf '521;Banque;1000;0\n101;Capital;0;1000\n411;Clients;12abc;0\n' > bench-tb-refused.csv
"$bench" trialbalance bench-exchange-empty.talx bench-tb-refused.csv bench-tb-refused.talx 2> bench-tb-refused.log
grep -q "^question (Non): La balance d'ouverture du document compte 6 solde(s) .* 1 ligne(s) du fichier sont refusées, sans rien en importer :   ligne 3, compte 411" bench-tb-refused.log
"$bench" balances bench-tb-refused.talx > bench-tb-refused-balances.txt
cmp bench-exchange-empty-balances.txt bench-tb-refused-balances.txt
grep -q 'Le fichier comporte 2 lignes' bench-tb-second.log
# Rows the book holds, recognised one by one (the book without entries, its
# balances and FEC compared before and after).
"$bench" fec bench-exchange-empty.talx bench-exchange-empty-fec.csv
# A bank statement, water and electricity under one piece, then the same
# statement downloaded again with the bank's fees: the question names the two
# new rows; « Oui » stores them alone, as the fees' own entry; « Non » nothing.
printf '05/03/2024;605;100;d;;Eau;REL1;Banque\n05/03/2024;521;100;c;;Eau;REL1;Banque\n05/03/2024;605;200;d;;Electricite;REL1;Banque\n05/03/2024;521;200;c;;Electricite;REL1;Banque\n' > bench-stmt.csv
cp bench-stmt.csv bench-stmt-again.csv
printf '05/03/2024;631;5;d;;Frais;REL1;Banque\n05/03/2024;521;5;c;;Frais;REL1;Banque\n' > bench-stmt-fees.csv
cat bench-stmt-fees.csv >> bench-stmt-again.csv
"$bench" import bench-exchange-empty.talx talliro bench-stmt.csv bench-stmt-1.talx 2> bench-stmt-1.log
"$bench" import bench-stmt-1.talx talliro bench-stmt-fees.csv bench-stmt-expected.talx 2> bench-stmt-expected.log
"$bench" balances bench-stmt-1.talx > bench-stmt-1-balances.txt
"$bench" fec bench-stmt-1.talx bench-stmt-1-fec.csv
"$bench" balances bench-stmt-expected.talx > bench-stmt-expected-balances.txt
for answer in n o; do
  "$bench" import bench-stmt-1.talx talliro bench-stmt-again.csv bench-stmt-2$answer.talx --answers $answer 2> bench-stmt-2$answer.log
  grep -q "^question ([NO][a-z]*): 4 ligne(s) sur 6 de « bench-stmt-again.csv » sont déjà dans le document .* 2 n'y sont pas :   ligne 5 : 05/03/2024, pièce REL1, 631 débit 5, « Frais »   ligne 6 : 05/03/2024, pièce REL1, 521 crédit 5, « Frais »  " bench-stmt-2$answer.log
  "$bench" balances bench-stmt-2$answer.talx > bench-stmt-2$answer-balances.txt
done
cmp bench-stmt-1-balances.txt bench-stmt-2n-balances.txt
"$bench" fec bench-stmt-2n.talx bench-stmt-2n-fec.csv
cmp bench-stmt-1-fec.csv bench-stmt-2n-fec.csv
cmp bench-stmt-expected-balances.txt bench-stmt-2o-balances.txt
"$bench" csv bench-stmt-2o.talx bench-stmt-2o.csv
test "$(grep -c ';REL1;' bench-stmt-2o.csv)" -eq 6
# Two rent payments under one piece, the book holding one: one more, not two;
# the book holding two and the file three: one more. Without a piece the same.
for piece in LOY ''; do
  printf '02/04/2024;622;500;d;;Loyer;%s;Banque\n02/04/2024;521;500;c;;Loyer;%s;Banque\n' "$piece" "$piece" > bench-rent-1.csv
  cat bench-rent-1.csv bench-rent-1.csv > bench-rent-2.csv
  cat bench-rent-2.csv bench-rent-1.csv > bench-rent-3.csv
  "$bench" import bench-exchange-empty.talx talliro bench-rent-1.csv bench-rent-book1.talx 2> /dev/null
  "$bench" import bench-exchange-empty.talx talliro bench-rent-2.csv bench-rent-book2.talx 2> /dev/null
  "$bench" import bench-exchange-empty.talx talliro bench-rent-3.csv bench-rent-book3.talx 2> /dev/null
  "$bench" import bench-rent-book1.talx talliro bench-rent-2.csv bench-rent-1to2.talx --answers o 2> bench-rent-1to2.log
  grep -q "^question (Oui): 2 ligne(s) sur 4 de « bench-rent-2.csv » sont déjà dans le document .* 2 n'y sont pas" bench-rent-1to2.log
  "$bench" import bench-rent-book2.talx talliro bench-rent-3.csv bench-rent-2to3.talx --answers o 2> bench-rent-2to3.log
  grep -q "^question (Oui): 4 ligne(s) sur 6 de « bench-rent-3.csv » sont déjà dans le document .* 2 n'y sont pas" bench-rent-2to3.log
  for n in 2 3; do
    "$bench" balances bench-rent-book$n.talx > bench-rent-book$n-balances.txt
  done
  "$bench" balances bench-rent-1to2.talx > bench-rent-1to2-balances.txt
  "$bench" balances bench-rent-2to3.talx > bench-rent-2to3-balances.txt
  cmp bench-rent-book2-balances.txt bench-rent-1to2-balances.txt
  cmp bench-rent-book3-balances.txt bench-rent-2to3-balances.txt
done
# Blanks around a piece or a description, the piece in another case: held.
printf '06/03/2024;605;40;d;;Fournitures;A25a;Banque\n06/03/2024;521;40;c;;Fournitures;A25a;Banque\n' > bench-blanks-1.csv
printf '06/03/2024;605;40;d;; Fournitures ; a25A ;Banque\n06/03/2024;521;40;c;; Fournitures ; a25A ;Banque\n' > bench-blanks-2.csv
"$bench" import bench-exchange-empty.talx talliro bench-blanks-1.csv bench-blanks-1.talx 2> /dev/null
"$bench" import bench-blanks-1.talx talliro bench-blanks-2.csv bench-blanks-2.talx 2> bench-blanks-2.log
grep -q '^question (Non): 2 ligne(s) de « bench-blanks-2.csv » sont déjà dans le document' bench-blanks-2.log
"$bench" balances bench-blanks-1.talx > bench-blanks-1-balances.txt
"$bench" balances bench-blanks-2.talx > bench-blanks-2-balances.txt
cmp bench-blanks-1-balances.txt bench-blanks-2-balances.txt
# Two cashiers' files with the same sale, no piece: the second is wholly held;
# « Non » (the default) changes nothing, « Oui » takes the real repeat.
printf '07/03/2024;571;3000;d;;Vente comptoir;;Caisse\n07/03/2024;701;3000;c;;Vente comptoir;;Caisse\n' > bench-cashier.csv
"$bench" import bench-exchange-empty.talx talliro bench-cashier.csv bench-cashier-1.talx 2> /dev/null
cat bench-cashier.csv bench-cashier.csv > bench-cashier-twice.csv
"$bench" import bench-exchange-empty.talx talliro bench-cashier-twice.csv bench-cashier-expected.talx 2> /dev/null
"$bench" balances bench-cashier-1.talx > bench-cashier-1-balances.txt
"$bench" balances bench-cashier-expected.talx > bench-cashier-expected-balances.txt
for answer in n o; do
  "$bench" import bench-cashier-1.talx talliro bench-cashier.csv bench-cashier-2$answer.talx --answers $answer 2> bench-cashier-2$answer.log
  grep -q "^question ([NO][a-z]*): 2 ligne(s) de « bench-cashier.csv » sont déjà dans le document .* ligne 1 : 07/03/2024, sans pièce, 571 débit 3000, « Vente comptoir »" bench-cashier-2$answer.log
  "$bench" balances bench-cashier-2$answer.talx > bench-cashier-2$answer-balances.txt
done
cmp bench-cashier-1-balances.txt bench-cashier-2n-balances.txt
cmp bench-cashier-expected-balances.txt bench-cashier-2o-balances.txt
# An entry corrected in the book after its import (605 for 606), then a file
# overlapping it with one new entry: the changed row is named with the book's
# line; « Oui » to the new entry and the default « Non » to the changed and
# held rows store only the new entry.
printf '08/03/2024;606;70;d;;Gaz;G1;Banque\n08/03/2024;521;70;c;;Gaz;G1;Banque\n' > bench-changed-book.csv
printf '08/03/2024;605;70;d;;Gaz;G1;Banque\n08/03/2024;521;70;c;;Gaz;G1;Banque\n09/03/2024;605;20;d;;Eau;G2;Banque\n09/03/2024;521;20;c;;Eau;G2;Banque\n' > bench-changed.csv
printf '09/03/2024;605;20;d;;Eau;G2;Banque\n09/03/2024;521;20;c;;Eau;G2;Banque\n' > bench-changed-new.csv
"$bench" import bench-exchange-empty.talx talliro bench-changed-book.csv bench-changed-1.talx 2> /dev/null
"$bench" import bench-changed-1.talx talliro bench-changed-new.csv bench-changed-expected.talx 2> /dev/null
"$bench" import bench-changed-1.talx talliro bench-changed.csv bench-changed-2.talx --answers o 2> bench-changed-2.log
grep -q "^question (Non): 1 ligne(s) de « bench-changed.csv » correspondent à une écriture du document par la date, la pièce et le montant, mais pas par le compte ou le libellé .*   ligne 1 : 08/03/2024, pièce G1, 605 débit 70, « Gaz »       dans le document (journal « Banque ») : 08/03/2024, pièce G1, 606 débit 70, « Gaz »" bench-changed-2.log
"$bench" balances bench-changed-expected.talx > bench-changed-expected-balances.txt
"$bench" balances bench-changed-2.talx > bench-changed-2-balances.txt
cmp bench-changed-expected-balances.txt bench-changed-2-balances.txt
# A trial balance as an entry, then as the opening balance: held; « Non »
# changes nothing. An opening balance holding the file's balances and others,
# then the file as an entry: held, « Non » changes nothing.
printf '521;Banque;400000;0\n101;Capital;0;400000\n' > bench-tb-both.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-both.csv bench-tb-both-1.talx --elements 1 --entry 2> bench-tb-both-1.log
"$bench" balances bench-tb-both-1.talx > bench-tb-both-1-balances.txt
"$bench" fec bench-tb-both-1.talx bench-tb-both-1-fec.csv
"$bench" trialbalance bench-tb-both-1.talx bench-tb-both.csv bench-tb-both-2.talx --elements 1 2> bench-tb-both-2.log
grep -q "^question (Non): 2 ligne(s) de « bench-tb-both.csv » sont déjà dans le document .*   solde 521 débit 400000   solde 101 crédit 400000" bench-tb-both-2.log
"$bench" balances bench-tb-both-2.talx > bench-tb-both-2-balances.txt
"$bench" fec bench-tb-both-2.talx bench-tb-both-2-fec.csv
cmp bench-tb-both-1-balances.txt bench-tb-both-2-balances.txt
cmp bench-tb-both-1-fec.csv bench-tb-both-2-fec.csv
printf '521;Banque;400000;0\n571;Caisse;100000;0\n101;Capital;0;500000\n' > bench-tb-more.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-more.csv bench-tb-more-1.talx --elements 1 2> /dev/null
"$bench" balances bench-tb-more-1.talx > bench-tb-more-1-balances.txt
printf '521;Banque;400000;0\n571;Caisse;100000;0\n' > bench-tb-part.csv
# (its balances do not balance alone: « Oui » to storing them all the same)
"$bench" trialbalance bench-tb-more-1.talx bench-tb-part.csv bench-tb-more-2.talx --elements 1 --entry --answers o 2> bench-tb-more-2.log
grep -q "^question (Non): 2 ligne(s) de « bench-tb-part.csv » sont déjà dans le document" bench-tb-more-2.log
"$bench" balances bench-tb-more-2.talx > bench-tb-more-2-balances.txt
cmp bench-tb-more-1-balances.txt bench-tb-more-2-balances.txt
# The same movements under another name: held. January's and February's
# movements, both « balance.csv », a fixed rent: two months, nothing asked.
printf '622;Loyer;0;0;500;0\n521;Banque;0;0;0;500\n' > bench-tb-rent.csv
mkdir -p bench-jan bench-feb
cp bench-tb-rent.csv bench-jan/balance.csv
cp bench-tb-rent.csv bench-feb/balance.csv
cp bench-tb-rent.csv 'bench-tb (1).csv'
"$bench" trialbalance bench-exchange-bare.talx bench-jan/balance.csv bench-tb-jan.talx 2024-01-01 2024-01-31 --elements 2 2> /dev/null
"$bench" balances bench-tb-jan.talx > bench-tb-jan-balances.txt
"$bench" trialbalance bench-tb-jan.talx 'bench-tb (1).csv' bench-tb-jan-again.talx 2024-01-01 2024-01-31 --elements 2 2> bench-tb-jan-again.log
grep -q "^question (Non): 2 ligne(s) de « bench-tb (1).csv » sont déjà dans le document" bench-tb-jan-again.log
"$bench" balances bench-tb-jan-again.talx > bench-tb-jan-again-balances.txt
cmp bench-tb-jan-balances.txt bench-tb-jan-again-balances.txt
"$bench" trialbalance bench-tb-jan.talx bench-feb/balance.csv bench-tb-feb.talx 2024-02-01 2024-02-29 --elements 2 2> bench-tb-feb.log
absent '^question' bench-tb-feb.log
"$bench" csv bench-tb-feb.talx bench-tb-feb.csv
test "$(grep -c 'balance.csv: Mouvements importés' bench-tb-feb.csv)" -eq 4
"$bench" balances bench-tb-feb.talx > bench-tb-feb-balances.txt
grep -q '^622;1000$' bench-tb-feb-balances.txt
# « Contre-passer » twice on one piece: the second press asks, naming the
# reversal and its date, and its default « Non » stores nothing: one reversal.
# « Oui » stores a second one.
"$bench" reverse bench-exchange.talx PC000007 bench-rev-1.talx 2> bench-rev-1.log
test "$(grep -c '^question' bench-rev-1.log)" -eq 0
grep -q 'piece PC000007 has 1 reversal' bench-rev-1.log
"$bench" reverse bench-rev-1.talx PC000007 bench-rev-2.talx 2> bench-rev-2.log
grep -q "^question (Non): L'écriture PC000007 .* a déjà sa contre-passation : PC000007 Annulation : PC000007 du [0-9/]*\." bench-rev-2.log
grep -q 'reverse: 0 entry added .* piece PC000007 has 1 reversal' bench-rev-2.log
"$bench" balances bench-rev-1.talx > bench-rev-1-balances.txt
"$bench" balances bench-rev-2.talx > bench-rev-2-balances.txt
cmp bench-rev-1-balances.txt bench-rev-2-balances.txt
"$bench" reverse bench-rev-1.talx PC000007 bench-rev-3.talx --answers o 2> bench-rev-3.log
grep -q 'reverse: 1 entry added .* piece PC000007 has 2 reversal' bench-rev-3.log
# A trial balance on an account the chart lacks: the question names it with
# its title and the chart's group that would hold it; « Non » stores nothing of
# its line (the balance, then unbalanced, is refused too); the summary names it.
printf '521;Banque;200000;0\n4799;Compte inconnu;0;200000\n' > bench-tb-unknown.csv
"$bench" trialbalance bench-exchange-bare.talx bench-tb-unknown.csv bench-tb-unknown.talx 2> bench-tb-unknown.log
grep -q "^question (Non): Le fichier porte 1 compte(s) absent(s) du plan comptable, qui seraient créés :   4799 .*Compte inconnu.*, sous 4[0-9]* (" bench-tb-unknown.log
grep -q "non créé(s) et dont les lignes n'ont pas été importées" bench-tb-unknown.log
"$bench" balances bench-tb-unknown.talx > bench-tb-unknown-balances.txt
cmp bench-exchange-bare-balances.txt bench-tb-unknown-balances.txt
