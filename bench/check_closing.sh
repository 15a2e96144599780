#!/bin/sh
# The closing journal holds only the program's closings, and each line keeps
# its own description; compared before and after with tal_bench balances and
# tal_bench fec:
# 1. « Écrire les SIG » (tal_bench sig write) on a book whose marked closing
#    journal holds a user's purchase: the purchase stays, moved whole to
#    « SIG (écritures saisies) », and is said; nothing of it is replaced.
# 2. An older book whose unmarked « SIG » journal holds a closing and a
#    purchase: opening splits it, the closing out of the FEC (it is the closing
#    journal's), the purchase in it under « SIG (écritures saisies) ».
# 3. The program's own CSV export, closings included, imported into an empty
#    copy of the book: the closings are left out and said, the balances are the
#    book's before its closings; a journal written « sig » or «  SIG » in a file
#    is the imports journal, never one made under that name.
# 4. Rows of one piece with their own descriptions: the FEC gives each line its
#    own, also after the CSV export is imported back.
set -eu
bench=$1
. "$(dirname "$0")/closing_parts.sh"
# A book of the shop: its chart, « Banque » with the year's entries, then what
# the function given as $2 writes for the closing journal, into file $1.
book() {
    {
        cat <<'HEAD'
<?xml version="1.0" encoding="UTF-8"?>
<talliro>
  <exercice plan="SYSCOHADA2017_CG" model="SYSCOHADA2017_SN" designation_entreprise="Boutique" addresse="Dakar" numero_identification="SN-1" precision_decimale="2">
    <plan_comptable>
      <compt num="1" nom="Ressources durables"><compt num="10" nom="Capital"><compt num="101" nom="Capital social"/></compt><compt num="13" nom="Résultat net de l'exercice"><compt num="131" nom="Résultat net : bénéfice"/><compt num="132" nom="Marge commerciale"/><compt num="133" nom="Valeur ajoutée"/><compt num="134" nom="Excédent brut d'exploitation"/><compt num="135" nom="Résultat d'exploitation"/><compt num="136" nom="Résultat financier"/><compt num="137" nom="Résultat des activités ordinaires"/><compt num="138" nom="Résultat hors activités ordinaires"/><compt num="139" nom="Résultat net : perte"/></compt></compt>
      <compt num="5" nom="Trésorerie"><compt num="52" nom="Banques"><compt num="521" nom="Banques locales"/></compt></compt>
      <compt num="6" nom="Charges"><compt num="60" nom="Achats"><compt num="601" nom="Achats de marchandises"/><compt num="604" nom="Achats stockés de matières"/><compt num="605" nom="Autres achats"/></compt><compt num="62" nom="Services extérieurs"><compt num="622" nom="Locations"/></compt></compt>
      <compt num="7" nom="Produits"><compt num="70" nom="Ventes"><compt num="706" nom="Services vendus"/></compt></compt>
    </plan_comptable>
    <livre_journal>
      <journal_auxiliaire budget="false" id="" deleted="false" nom="Banque">
HEAD
        if [ "$2" != empty ]; then
            entry B1 "Matières" 05-02 604 521 76817.56
            entry B2 "Loyer" 05-04 622 521 8559.47
            entry B4 "Prestations de mai" 05-31 521 706 91452.11
        fi
        echo '      </journal_auxiliaire>'
        echo '      <journal_auxiliaire budget="false" id="" deleted="false" nom="Achats"/>'
        "$2"
        echo '</livre_journal><balances><balance date="2024-01-01 00:00:00:000" realisation="true">'
        echo '<debit num="521" solde="100000"/><credit num="101" solde="100000"/></balance></balances></exercice></talliro>'
    } > "$1"
}
# 1. A purchase in the marked closing journal.
marked() {
    echo '      <journal_auxiliaire budget="false" id="" deleted="false" nom="Journal des Soldes Significatifs de Gestion" special_type="sig">'
    entry S1 "Achat de marchandises" 06-05 601 521 4444
    echo '      </journal_auxiliaire>'
}
book closing-marked.xml marked
base64 -w0 closing-marked.xml > closing-marked.tal
"$bench" balances closing-marked.tal > closing-marked-before.txt 2> /dev/null
"$bench" sig write closing-marked.tal closing-marked-after.talx 2> closing-marked-write.log
"$bench" balances closing-marked-after.talx > closing-marked-after.txt 2> /dev/null
closed_alike closing-marked-before.txt closing-marked-after.txt
# (The program's texts put a no-break space inside « ».)
grep -q "écrites\. 1 écriture(s) saisie(s) dans le journal des SIG, qui ne tient que les clôtures du programme : déplacée(s) telle(s) quelle(s) dans le journal «.*SIG (écritures saisies).*»" closing-marked-write.log
! grep -q 'remplacée' closing-marked-write.log
"$bench" fec closing-marked-after.talx closing-marked-fec.csv 2> /dev/null
test "$(grep -c '^SIG (écritures saisies);SIG (écritures saisies);.*;601;.*;Achat de marchandises;4444;D;' closing-marked-fec.csv)" -eq 1

# 2. An older book: its « SIG » journal, unmarked, holds a closing and a purchase.
older() {
    echo '      <journal_auxiliaire budget="false" id="" deleted="false" nom="SIG">'
    printf '<article code="" libelle="Valeur ajoutée" lettrage="" deleted="false" recordDate="2024-12-31 00:00:00:000" valueDate="2024-12-31 23:59:59:999" validated="false" expanded="false">'
    printf '<mouvement label="" reference="" lettrage="" echeance="" type="debit" number="706" deleted="false" value="91452.11"/>'
    printf '<mouvement label="" reference="" lettrage="" echeance="" type="credit" number="604" deleted="false" value="76817.56"/>'
    printf '<mouvement label="" reference="" lettrage="" echeance="" type="credit" number="622" deleted="false" value="8559.47"/>'
    printf '<mouvement label="" reference="" lettrage="" echeance="" type="credit" number="133" deleted="false" value="6075.08"/></article>\n'
    entry S1 "Achat de marchandises" 06-05 601 521 4444
    echo '      </journal_auxiliaire>'
}
book closing-older.xml older
base64 -w0 closing-older.xml > closing-older.tal
"$bench" fec closing-older.tal closing-older-fec.csv 2> closing-older-fec.log
grep -q 'Son écriture de clôture y est passée' closing-older-fec.log
! grep -q 'Valeur ajoutée' closing-older-fec.csv
test "$(grep -c '^SIG (écritures saisies);SIG (écritures saisies);.*;601;.*;Achat de marchandises;4444;D;' closing-older-fec.csv)" -eq 1
"$bench" balances closing-older.tal > closing-older-before.txt 2> /dev/null
"$bench" sig write closing-older.tal closing-older-after.talx 2> closing-older-write.log
"$bench" balances closing-older-after.talx > closing-older-after.txt 2> /dev/null
"$bench" fec closing-older-after.talx closing-older-after-fec.csv 2> /dev/null
cmp closing-older-fec.csv closing-older-after-fec.csv

# 3. The book's own export, its closings included, into an empty copy of the book.
"$bench" csv closing-marked-after.talx closing-export.csv 2> /dev/null
grep -q ';Journal des Soldes Significatifs de Gestion;' closing-export.csv
empty() { :; }
book closing-empty.xml empty
base64 -w0 closing-empty.xml > closing-empty.tal
"$bench" import closing-empty.tal talliro closing-export.csv closing-imported.talx --answers o 2> closing-import.log
grep -q "écriture(s) de clôture du journal des soldes significatifs de gestion laissée(s) de côté : «.*Écrire les SIG.*» les écrit à partir de vos écritures" closing-import.log
"$bench" balances closing-imported.talx > closing-imported.txt 2> /dev/null
cmp closing-marked-before.txt closing-imported.txt
"$bench" fec closing-imported.talx closing-imported-fec.csv 2> /dev/null
! grep -q ';133;' closing-imported-fec.csv
# Journal names as a file writes them: « sig », «  SIG », « journal des  imports ».
printf '03/03/2024;601;10;d;;Achat A;J1; sig\n03/03/2024;521;10;c;;Achat A;J1; sig\n04/03/2024;601;20;d;;Achat B;J2;SIG  \n04/03/2024;521;20;c;;Achat B;J2;SIG  \n05/03/2024;601;30;d;;Achat C;J3;journal des  imports\n05/03/2024;521;30;c;;Achat C;J3;journal des  imports\n' > closing-names.csv
"$bench" import closing-empty.tal talliro closing-names.csv closing-names.talx --answers o 2> closing-names.log
grep -q '3 écriture(s) importée(s)' closing-names.log
! grep -q '^question' closing-names.log
"$bench" csv closing-names.talx closing-names-out.csv 2> /dev/null
test "$(grep -c ';Journal des imports;' closing-names-out.csv)" -eq 6

# 4. One piece, a line for water and one for electricity, each its description.
printf '15/03/2024;605;100;d;;Facture eau;F1;Achats\n15/03/2024;605;200;d;;Facture électricité;F1;Achats\n15/03/2024;521;300;c;;Factures payées;F1;Achats\n' > closing-lines.csv
"$bench" balances closing-empty.tal > closing-lines-before.txt 2> /dev/null
"$bench" import closing-empty.tal talliro closing-lines.csv closing-lines.talx 2> closing-lines.log
"$bench" balances closing-lines.talx > closing-lines-after.txt 2> /dev/null
grep -q '^605;300$' closing-lines-after.txt
"$bench" fec closing-lines.talx closing-lines-fec.csv 2> /dev/null
lib() { LC_ALL=C awk -F';' -v a="$2" -v m="$3" '$5 == a && $12 == m { print $11 }' "$1"; }
test "$(lib closing-lines-fec.csv 605 100)" = "Facture eau"
test "$(lib closing-lines-fec.csv 605 200)" = "Facture électricité"
test "$(lib closing-lines-fec.csv 521 300)" = "Factures payées"
# The CSV export imported back into the empty book: the same descriptions.
"$bench" csv closing-lines.talx closing-lines-out.csv 2> /dev/null
"$bench" import closing-empty.tal talliro closing-lines-out.csv closing-lines-back.talx 2> /dev/null
"$bench" fec closing-lines-back.talx closing-lines-back-fec.csv 2> /dev/null
test "$(lib closing-lines-back-fec.csv 605 100)" = "Facture eau"
test "$(lib closing-lines-back-fec.csv 605 200)" = "Facture électricité"
"$bench" balances closing-lines-back.talx > closing-lines-back.txt 2> /dev/null
cmp closing-lines-after.txt closing-lines-back.txt
echo "check_closing: all cases hold"
