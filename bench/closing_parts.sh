# What the closing checks share (sourced by check_sig.sh and check_closing.sh):
# an entry of a book's text, and the balances before and after closings compared.
# An entry of two lines: piece, description, day of 2024, debit, credit, amount.
entry() {
    printf '<article code="%s" libelle="%s" lettrage="" deleted="false" recordDate="2024-%s 00:00:00:000" valueDate="2024-%s 00:00:00:000" validated="true" expanded="false">' "$1" "$2" "$3" "$3"
    for side in debit:$4 credit:$5; do
        printf '<mouvement label="" reference="" lettrage="" echeance="" type="%s" number="%s" deleted="false" value="%s"/>' "${side%%:*}" "${side#*:}" "$6"
    done
    printf '</article>\n'
}
# Balances in cents, by account (C notation, read in the C locale): fails
# unless the accounts outside classes 6, 7 and 13 keep their balances, classes
# 6 and 7 are nil, and 131 and 139 hold what classes 6 and 7 held.
closed_alike() {
    LC_ALL=C awk -F';' '
    function cents(v) { return sprintf("%.0f", v * 100) }
    FNR == NR { before[$1] = cents($2); next }
    { after[$1] = cents($2) }
    END {
        failed = 0
        for (a in before) {
            c = substr(a, 1, 1)
            if (c == "6" || c == "7") { result += before[a]; continue }
            if (substr(a, 1, 2) == "13") continue
            if (after[a] != before[a]) { print a " " before[a] " -> " after[a]; failed = 1 }
        }
        for (a in after) {
            c = substr(a, 1, 1)
            if ((c == "6" || c == "7") && after[a] != 0) { print a " left at " after[a]; failed = 1 }
            if (a == "131" || a == "139") held += after[a]
            else if (substr(a, 1, 2) == "13" && after[a] != 0) { print a " left at " after[a]; failed = 1 }
        }
        if (held != result || result == 0) { print "131 and 139 hold " held " for " result; failed = 1 }
        exit failed
    }' "$1" "$2"
}
