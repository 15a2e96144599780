#!/bin/sh
# A book in its second year whose first year's result (a profit of 600) is not
# allocated yet: the statements say so in a note naming the year, the amount
# and the entry that clears it, and no control fails; the FEC of its second
# year opens that result on the chart's own account of a result awaiting its
# allocation (1301), as the window writes it.
set -eu
bench=$1
cat > earlier-result.xml <<'BOOK'
<?xml version="1.0" encoding="UTF-8"?>
<talliro>
  <exercice plan="SYSCOHADA2017_CG" model="SYSCOHADA2017_SN" designation_entreprise="Boutique" addresse="Dakar" numero_identification="SN-1" precision_decimale="0" date_cloture="2024-12-31 00:00:00:000">
    <plan_comptable>
      <compt num="1" nom="Ressources durables"><compt num="10" nom="Capital"><compt num="101" nom="Capital social"/></compt><compt num="12" nom="Report à nouveau"><compt num="121" nom="Report à nouveau créditeur"/></compt><compt num="13" nom="Résultat net de l'exercice"><compt num="130" nom="Résultat en instance d'affectation"><compt num="1301" nom="Résultat en instance d'affectation : bénéfice"/><compt num="1309" nom="Résultat en instance d'affectation : perte"/></compt><compt num="131" nom="Résultat net : bénéfice"/><compt num="139" nom="Résultat net : perte"/></compt></compt>
      <compt num="5" nom="Trésorerie"><compt num="52" nom="Banques"><compt num="521" nom="Banques locales"/></compt></compt>
      <compt num="7" nom="Produits"><compt num="70" nom="Ventes"><compt num="701" nom="Ventes de marchandises"/></compt></compt>
    </plan_comptable>
    <livre_journal>
      <journal_auxiliaire budget="false" id="" deleted="false" nom="Banque" special_type="">
        <article code="V1" libelle="Ventes 2023" lettrage="" deleted="false" recordDate="2023-05-02 00:00:00:000" valueDate="2023-05-02 00:00:00:000" validated="true" expanded="false">
          <mouvement label="" reference="" lettrage="" echeance="" type="debit" number="521" deleted="false" value="600"/>
          <mouvement label="" reference="" lettrage="" echeance="" type="credit" number="701" deleted="false" value="600"/>
        </article>
        <article code="V2" libelle="Ventes 2024" lettrage="" deleted="false" recordDate="2024-03-04 00:00:00:000" valueDate="2024-03-04 00:00:00:000" validated="true" expanded="false">
          <mouvement label="" reference="" lettrage="" echeance="" type="debit" number="521" deleted="false" value="300"/>
          <mouvement label="" reference="" lettrage="" echeance="" type="credit" number="701" deleted="false" value="300"/>
        </article>
      </journal_auxiliaire>
    </livre_journal>
    <balances>
      <balance date="2023-01-01 00:00:00:000" realisation="true">
        <debit num="521" solde="10000"/>
        <credit num="101" solde="10000"/>
      </balance>
    </balances>
  </exercice>
</talliro>
BOOK
base64 -w0 earlier-result.xml > earlier-result.tal
"$bench" statements earlier-result.tal > earlier-result.txt 2> earlier-result.log
grep -q "^note Exercice 2024 : le résultat de l'exercice 2023, bénéficiaire de 600, attend son affectation" earlier-result.txt
grep -q "au débit de 131 « Résultat net : bénéfice » pour 600, au crédit de" earlier-result.txt
! grep -q '^contrôle' earlier-result.txt
grep -q 'balance-sheet check: balanced' earlier-result.log
"$bench" fec earlier-result.tal earlier-result-fec.csv 2> earlier-result-fec.log
grep -q '^REPORT;REPORT;[0-9]*;20240101;1301;.*;600;C;' earlier-result-fec.csv
! grep -q ';130;' earlier-result-fec.csv
