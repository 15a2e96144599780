#!/bin/sh
# « Écrire les SIG » (tal_bench sig write) on a book of an earlier version, in
# cents, whose user kept a journal of their own named « SIG » holding a
# purchase of 4 444. Compared before and after with tal_bench balances: the
# purchase stays (the bank and the opening accounts keep their balances), the
# closings leave classes 6 and 7 nil and the year's result on 131 or 139; the
# writer says no imbalance and replaces nothing; opening told what became of
# the user's journal.
set -eu
bench=$1
. "$(dirname "$0")/closing_parts.sh"
{
    cat <<'HEAD'
<?xml version="1.0" encoding="UTF-8"?>
<talliro>
  <exercice plan="SYSCOHADA2017_CG" model="SYSCOHADA2017_SN" designation_entreprise="Boutique" addresse="Dakar" numero_identification="SN-1" precision_decimale="2">
    <plan_comptable>
      <compt num="1" nom="Ressources durables"><compt num="10" nom="Capital"><compt num="101" nom="Capital social"/></compt><compt num="13" nom="Résultat net de l'exercice"><compt num="131" nom="Résultat net : bénéfice"/><compt num="139" nom="Résultat net : perte"/></compt></compt>
      <compt num="5" nom="Trésorerie"><compt num="52" nom="Banques"><compt num="521" nom="Banques locales"/></compt></compt>
      <compt num="6" nom="Charges"><compt num="60" nom="Achats"><compt num="601" nom="Achats de marchandises"/><compt num="604" nom="Achats stockés de matières"/><compt num="605" nom="Autres achats"/></compt><compt num="62" nom="Services extérieurs"><compt num="622" nom="Locations"/></compt></compt>
      <compt num="7" nom="Produits"><compt num="70" nom="Ventes"><compt num="706" nom="Services vendus"/></compt></compt>
    </plan_comptable>
    <livre_journal>
      <journal_auxiliaire budget="false" id="" deleted="false" nom="Banque">
HEAD
    entry B1 "Matières" 05-02 604 521 76817.56
    entry B2 "Fournitures" 05-03 605 521 6625.68
    entry B3 "Loyer" 05-04 622 521 8559.47
    entry B4 "Prestations de mai" 05-31 521 706 91452.11
    echo '      </journal_auxiliaire>'
    echo '      <journal_auxiliaire budget="false" id="" deleted="false" nom="SIG">'
    entry S1 "Achat de marchandises" 06-05 601 521 4444
    echo '</journal_auxiliaire></livre_journal><balances><balance date="2024-01-01 00:00:00:000" realisation="true">'
    echo '<debit num="521" solde="100000"/><credit num="101" solde="100000"/></balance></balances></exercice></talliro>'
} > sig-book.xml
base64 -w0 sig-book.xml > sig-book.tal
"$bench" balances sig-book.tal > sig-before.txt 2> sig-before.log
"$bench" sig write sig-book.tal sig-after.talx 2> sig-write.log
"$bench" balances sig-after.talx > sig-after.txt 2> sig-after.log

# Opening said what became of the user's journal; the writer wrote, replaced
# nothing and said no imbalance.
# (The program's texts put a no-break space inside « » and before a colon.)
grep -q 'SIG.* contient une écriture que vous avez saisie : il reste le vôtre, renommé .*SIG (écritures saisies)' sig-write.log
grep -q '^Écrire les SIG : Journal des SIG.* [0-9]* écritures de clôture écrites\.$' sig-write.log
! grep -q 'remplacée' sig-write.log
! grep -q 'Déséquilibre' sig-write.log
# The saved book keeps the purchase in the user's journal, and opens without a notice.
"$bench" sig write sig-after.talx sig-again.talx 2> sig-again.log
! grep -q 'que vous avez saisie' sig-again.log

# Balances in cents, by account: the accounts outside classes 6, 7 and 13 are
# unchanged (the purchase is still paid from the bank), classes 6 and 7 are nil,
# and 131 and 139 hold together what classes 6 and 7 held (here a loss). The
# balances are written in C notation, which awk reads only in the C locale.
closed_alike sig-before.txt sig-after.txt
test "$(LC_ALL=C awk -F';' '$1 == "521" { printf "%.0f", $2 * 100 }' sig-before.txt)" = "$(LC_ALL=C awk 'BEGIN { printf "%.0f", (100000 - 76817.56 - 6625.68 - 8559.47 + 91452.11 - 4444) * 100 }')"
