#!/bin/sh
# The book's calendar on a generated two-year book (2023 and 2024, no closing
# entries): without its opening balance it still posts every year, and the FEC
# of 2024 is the same whatever the period bar's start, its opening rows the
# balance-sheet accounts' balances on 1 January 2024, none of them 0, and no
# income or expense account among them.
set -eu
bench=$1
"$bench" generate 400 17 bench-calendar.talx
"$bench" nobalance bench-calendar.talx bench-calendar-bare.talx
"$bench" balances bench-calendar-bare.talx > bench-calendar-bare.txt
"$bench" verify bench-calendar-bare.talx bench-calendar-bare.txt
"$bench" fec bench-calendar-bare.talx bench-calendar-bare-fec.csv
test "$(grep -c '^REPORT;' bench-calendar-bare-fec.csv)" -gt 0
test "$(wc -l < bench-calendar-bare-fec.csv)" -gt 400

for start in 2024-01-01 2023-06-01 2024-07-01; do
    "$bench" fec bench-calendar.talx "bench-calendar-fec-$start.csv" "$start"
done
cmp bench-calendar-fec-2024-01-01.csv bench-calendar-fec-2023-06-01.csv
cmp bench-calendar-fec-2024-01-01.csv bench-calendar-fec-2024-07-01.csv
fec=bench-calendar-fec-2024-01-01.csv
test "$(grep -c '^REPORT;' "$fec")" -gt 0
# No opening row of amount 0, none on an income or expense account (classes 6 to 8).
test "$(LC_ALL=C awk -F';' '$1 == "REPORT" && $12 ~ /^0(,0*)?$/' "$fec" | wc -l)" -eq 0
test "$(LC_ALL=C awk -F';' '$1 == "REPORT" && $5 ~ /^[678]/' "$fec" | wc -l)" -eq 0
# The opening rows balance, and no entry row is dated before 2024.
LC_ALL=C awk -F';' '$1 == "REPORT" { a = $12; gsub(",", ".", a); if ($13 == "D") s += a; else s -= a }
           END { if (s > 0.005 || s < -0.005) { print "opening rows off by " s; exit 1 } }' "$fec"
test "$(LC_ALL=C awk -F';' 'NR > 1 && $1 != "REPORT" && $4 < "20240101"' "$fec" | wc -l)" -eq 0
