// What the cash tables read on small books of one or two years: each figure
// worked out by hand from the definitions of the lines of the model's cash
// table, every other flow of the table nil, and the closing cash of the table
// that of the balance sheet (its treasury assets less its treasury
// liabilities) in both years.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "reports/talReferenceManager.h"
#include "reports/talReportingData.h"
#include "talCashCase.h"
#include "talModelSystem.h"
#include "talStatementBook.h"
#include "talTestEnv.h"

namespace {

struct CashModel {
    const char* code;
    const char* folder;
    // The account of the funds the opening balance holds beside 10 000 000 in the bank.
    const char* funds;
    // The first and the last flow of the cash table, in the order of the rules.
    const char* firstFlow;
    const char* lastFlow;
    // The table's opening and closing cash, and the balance sheet's treasury
    // assets and liabilities.
    const char* opening;
    const char* closing;
    const char* treasuryAssets;
    const char* treasuryLiabilities;
    // The income statement's result, compared with the balance sheet's by a
    // control of its own that a second year without its allocation entry fails.
    const char* result;
};

const std::map<wxString, CashModel> kModels = {
    {"SN", {"SYSCOHADA2017_SN", "syscohada2017/sn/", "1013", "FA", "ZG", "ZA", "ZH", "BT", "DT", "XI"}},
    {"AOP", {"SYCEBNL_AOP", "sycebnl/aop/", "1011", "FA", "ZF", "ZA", "ZG", "BX", "DX", "XE"}},
    {"PDA", {"SYCEBNL_PDA", "sycebnl/pda/", "1621", "FA", "GV", "GW", "GX", "BX", "DX", "XC"}},
};

// Books of one year (2024) or two (2024 and 2025), their figures by key:
// ".net" the last year's, ".old" the year before's. An item "opening D 2441
// 1000000 C 4812 1000000" adds lines to the opening balance.
const std::vector<talCashCase> kReadings = {
    // An allowance the cash-flow statement's self-financing capacity leaves
    // out (85, 86) moves no cash on the provision it makes: the change of the
    // current liabilities leaves it out too.
    {"SN", "a short-term HAO provision made through 858, reversed the next year through 868",
     {"2024-12-31 D 858 250000 C 4998 250000", "2025-06-30 D 4998 250000 C 868 250000"},
     {}},
    {"SN", "a short-term HAO provision made through 858, used the next year",
     {"2024-12-31 D 858 250000 C 4998 250000", "2025-05-31 D 831 250000 C 5211 250000",
      "2025-05-31 D 4998 250000 C 864 250000"},
     {{"FA.net", "-250000"}, {"ZB.net", "-250000"}, {"ZG.net", "-250000"}}},
    // A trading firm sells its vehicle (gross 1 200 000, depreciated 400 000)
    // for 1 000 000 and its VAT 180 000: 500 000 paid in the entry, the rest
    // owed until March 2025. The vehicle, its depreciation and its book value
    // leave without cash; the 500 000 is shared between the price and the VAT
    // by their amounts (423 729 and 76 271, whole francs), the VAT still owed
    // by the buyer (103 729) being what the VAT rose by without cash against
    // the receivable. 2024: CAFG 2 000 000 - 1 000 000; the VAT recoverable
    // (180 000) and that owed by the buyer raise the receivables (FD -283 729),
    // the VAT invoiced 540 000 the current liabilities. 2025: the VAT return
    // paid (FD 180 000, FE -540 000), the buyer pays 680 000 (FI).
    {"SN", "a trading firm's vehicle sold with its VAT, the price partly owed until the next year",
     {"2024-02-01 D 6011 1000000 D 4452 180000 C 4011 1180000", "2024-03-01 D 4011 1180000 C 5211 1180000",
      "2024-04-01 D 4111 2360000 C 7011 2000000 C 4431 360000", "2024-05-01 D 5211 2360000 C 4111 2360000",
      "2024-06-01 D 2451 1200000 C 5211 1200000", "2024-07-01 D 6813 400000 C 2845 400000",
      "2024-09-30 D 5211 500000 D 4852 680000 D 2845 400000 D 812 800000 C 2451 1200000 C 822 1000000 C 4431 180000",
      "2025-01-31 D 4431 540000 C 4452 180000 C 4441 360000", "2025-02-15 D 4441 360000 C 5211 360000",
      "2025-03-01 D 5211 680000 C 4852 680000"},
     {{"FA.old", "1000000"}, {"FD.old", "-283729"}, {"FE.old", "540000"}, {"BF.old", "256271"},
      {"ZB.old", "1256271"}, {"FG.old", "-1200000"}, {"FI.old", "423729"}, {"ZC.old", "-776271"},
      {"ZG.old", "480000"}, {"FD.net", "180000"}, {"FE.net", "-540000"}, {"BF.net", "-360000"},
      {"ZB.net", "-360000"}, {"FI.net", "680000"}, {"ZC.net", "680000"}, {"ZG.net", "320000"}}},
    // The same kind of sale on credit, nothing received in the entry: the
    // vehicle leaves against its depreciation and book value, the VAT rises
    // against the buyer's debt alone; the buyer pays 1 180 000 in November.
    {"SN", "a vehicle sold on credit with its VAT",
     {"2024-01-10 D 2451 1200000 C 5211 1200000", "2024-06-30 D 6813 400000 C 2845 400000",
      "2024-09-30 D 4852 1180000 D 2845 400000 D 812 800000 C 2451 1200000 C 822 1000000 C 4431 180000",
      "2024-11-15 D 5211 1180000 C 4852 1180000"},
     {{"FD.net", "-180000"}, {"FE.net", "180000"}, {"FG.net", "-1200000"}, {"FI.net", "1180000"},
      {"ZC.net", "-20000"}, {"ZG.net", "-20000"}}},
    // Sold on credit for its book value, 800 000 and its VAT: the price and
    // the book value balance too, but the vehicle is what leaves.
    {"SN", "a vehicle sold on credit for its book value with its VAT",
     {"2024-01-10 D 2451 1200000 C 5211 1200000", "2024-06-30 D 6813 400000 C 2845 400000",
      "2024-09-30 D 4852 944000 D 2845 400000 D 812 800000 C 2451 1200000 C 822 800000 C 4431 144000"},
     {{"FD.net", "-144000"}, {"FE.net", "144000"}, {"FG.net", "-1200000"}, {"ZC.net", "-1200000"},
      {"ZG.net", "-1200000"}}},
    // A vehicle of 1 600 000 depreciated by 500 000, sold for 1 000 000 and
    // its VAT, 500 000 received in the entry: the buyer's debt and the
    // depreciation balance the price and its VAT as well, but the vehicle,
    // its depreciation and book value are what leaves; the cash is shared
    // between the price (423 729) and the VAT (76 271).
    {"SN", "a vehicle sold with part of its price and VAT received, lines balancing by chance",
     {"2024-01-10 D 2451 1600000 C 5211 1600000", "2024-06-30 D 6813 500000 C 2845 500000",
      "2024-09-30 D 5211 500000 D 4852 680000 D 2845 500000 D 812 1100000 C 2451 1600000 C 822 1000000 C 4431 180000"},
     {{"FD.net", "-103729"}, {"FE.net", "180000"}, {"BF.net", "76271"}, {"ZB.net", "76271"},
      {"FG.net", "-1600000"}, {"FI.net", "423729"}, {"ZC.net", "-1176271"}, {"ZG.net", "-1100000"}}},
    // A vehicle of 1 000 000 depreciated by 200 000, sold for 1 500 000 and
    // its VAT, 1 000 000 received in the entry: the cash equals the vehicle's
    // gross value, but the vehicle leaves with its depreciation and book
    // value; the cash is shared between the price (847 458) and the VAT
    // (152 542), the VAT still owed (117 458) rose against the receivable.
    {"SN", "a vehicle sold with cash equal to its gross value, the rest of the price owed",
     {"2024-01-10 D 2451 1000000 C 5211 1000000", "2024-06-30 D 6813 200000 C 2845 200000",
      "2024-09-30 D 5211 1000000 D 4852 770000 D 2845 200000 D 812 800000 C 2451 1000000 C 822 1500000 C 4431 270000"},
     {{"FD.net", "-117458"}, {"FE.net", "270000"}, {"BF.net", "152542"}, {"ZB.net", "152542"},
      {"FG.net", "-1000000"}, {"FI.net", "847458"}, {"ZC.net", "-152542"}}},
    // Software from one supplier and equipment from another booked in one
    // entry: the first supplier, paid, delivered the software.
    {"SN", "two suppliers of fixed assets in one entry, one paid",
     {"2024-03-01 D 2131 1000000 C 4812 1000000 D 2441 500000 C 4042 500000",
      "2024-04-01 D 4812 1000000 C 5211 1000000"},
     {{"FF.net", "-1000000"}, {"ZC.net", "-1000000"}, {"ZG.net", "-1000000"}}},
    // One supplier delivered software (intangible) and equipment (tangible).
    // A payment lettered to the equipment's invoice pays the equipment.
    {"SN", "a payment lettered to one of two invoices of a supplier",
     {"2024-03-01 D 2131 1000000 C 4812 1000000 =L", "2024-03-05 D 2441 500000 C 4812 500000 =M",
      "2024-04-01 D 4812 500000 =M C 5211 500000"},
     {{"FG.net", "-500000"}, {"ZC.net", "-500000"}, {"ZG.net", "-500000"}}},
    // An advance of 300 000 on the software (251), deducted from the invoice:
    // the software cost 1 000 000, of which 300 000 went with the advance.
    {"SN", "an advance on intangible assets deducted from an invoice of two kinds",
     {"2024-02-01 D 251 300000 C 5211 300000", "2024-03-01 D 2131 1000000 D 2441 500000 C 4812 1500000",
      "2024-03-02 D 4812 300000 C 251 300000", "2024-04-01 D 4812 1200000 C 5211 1200000"},
     {{"FF.net", "-1000000"}, {"FG.net", "-500000"}, {"ZC.net", "-1500000"}, {"ZG.net", "-1500000"}}},
    // A credit note of 100 000 on the equipment: the equipment cost 400 000.
    {"SN", "a credit note on one of the kinds of assets a supplier delivered",
     {"2024-03-01 D 2131 1000000 D 2441 500000 C 4812 1500000", "2024-03-10 D 4812 100000 C 2441 100000",
      "2024-04-01 D 4812 1400000 C 5211 1400000"},
     {{"FF.net", "-1000000"}, {"FG.net", "-400000"}, {"ZC.net", "-1400000"}, {"ZG.net", "-1400000"}}},
    // Cash paid straight against the equity or a provision: a dividend paid
    // from the retained earnings is a dividend paid (FN); a litigation paid
    // on its provision, which no line of the forms reads, is read with the
    // current liabilities (FE), the page saying which entry.
    {"SN", "a dividend paid straight from the retained earnings",
     {"2024-05-31 D 121 300000 C 5211 300000"},
     {{"FN.net", "-300000"}, {"ZD.net", "-300000"}, {"ZF.net", "-300000"}, {"ZG.net", "-300000"}}},
    {"SN", "a litigation paid on its provision",
     {"2024-01-31 D 6911 500000 C 191 500000", "2024-09-30 D 191 500000 C 5211 500000"},
     {{"FE.net", "-500000"}, {"BF.net", "-500000"}, {"ZB.net", "-500000"}, {"ZG.net", "-500000"}}},
    // One payment of 1 000 000 for a supplier of fixed assets (700 000, its
    // whole balance) and a supplier of goods (400 000 of 600 000), less
    // 100 000 a customer owed: the fixed asset is paid whole, the customer
    // is set off against the supplier of goods, paid 300 000.
    {"SN", "one payment to a supplier of fixed assets paid in full and a supplier of goods, less a customer",
     {"2024-01-10 D 2441 700000 C 4812 700000", "2024-01-15 D 6011 600000 C 4011 600000",
      "2024-01-20 D 4111 100000 C 7011 100000",
      "2024-02-01 D 4812 700000 D 4011 400000 C 4111 100000 C 5211 1000000"},
     {{"FA.net", "-500000"}, {"FE.net", "200000"}, {"BF.net", "200000"}, {"ZB.net", "-300000"},
      {"FG.net", "-700000"}, {"ZC.net", "-700000"}, {"ZG.net", "-1000000"}}},
    {"SN", "one payment to a supplier of fixed assets and one of goods of the opening, both whole, less a customer",
     {"opening D 311 400000 C 4011 400000", "2024-01-10 D 2441 700000 C 4812 700000",
      "2024-01-20 D 4111 100000 C 7011 100000",
      "2024-02-01 D 4812 700000 D 4011 400000 C 4111 100000 C 5211 1000000"},
     {{"FA.net", "100000"}, {"FE.net", "-400000"}, {"BF.net", "-400000"}, {"ZB.net", "-300000"},
      {"FG.net", "-700000"}, {"ZC.net", "-700000"}, {"ZG.net", "-1000000"}}},
    {"SN", "one payment settling a supplier of goods and one of equipment whole, less a customer",
     {"2024-01-10 D 6011 4000000 C 4011 4000000", "2024-01-12 D 2441 6000000 C 4812 6000000",
      "2024-01-15 D 4111 800000 C 7011 800000",
      "2024-02-01 D 4011 4000000 D 4812 6000000 C 4111 800000 C 5211 9200000"},
     {{"FA.net", "-3200000"}, {"ZB.net", "-3200000"}, {"FG.net", "-6000000"}, {"ZC.net", "-6000000"},
      {"ZG.net", "-9200000"}}},
    // An advance of 350 000 on intangible assets (251) deducted from an
    // invoice of software (680 000) and equipment (720 000), the rest paid
    // in the entry: the advance paid for the software.
    {"SN", "an advance on intangible assets deducted from an invoice paid in the same entry",
     {"2024-01-10 D 251 350000 C 5211 350000",
      "2024-03-01 D 2131 680000 D 2441 720000 C 251 350000 C 5211 1050000"},
     {{"FF.net", "-680000"}, {"FG.net", "-720000"}, {"ZC.net", "-1400000"}, {"ZG.net", "-1400000"}}},
    // An advance on intangible assets paid in 2024, used for equipment in
    // 2025: equipment, in the year it is delivered.
    {"SN", "an advance on intangible assets used the next year for equipment",
     {"2024-11-10 D 251 300000 C 5211 300000", "2025-02-01 D 2441 300000 C 251 300000"},
     {{"FF.old", "-300000"}, {"ZC.old", "-300000"}, {"ZG.old", "-300000"}, {"FF.net", "300000"},
      {"FG.net", "-300000"}}},
    // One bank entry: the cash box's 300 000 paid in, a cash sale of 118 000,
    // a customer's 250 000, a supplier's 150 000 and an advance of 200 000 to
    // a supplier of fixed assets: each line moved its own amount.
    {"SN", "one entry of treasury lines beside customers, suppliers, a sale and a fixed-asset advance",
     {"2024-01-02 D 5711 300000 C 5211 300000", "2024-01-05 D 4111 250000 C 7011 250000",
      "2024-01-06 D 6011 150000 C 4011 150000",
      "2024-01-31 D 5211 318000 C 5711 300000 C 7011 118000 C 4111 250000 D 4011 150000 D 4812 200000"},
     {{"FA.net", "218000"}, {"ZB.net", "218000"}, {"FG.net", "-200000"}, {"ZC.net", "-200000"},
      {"ZG.net", "18000"}}},
    {"AOP", "one entry of treasury lines beside members, suppliers, a sale and a fixed-asset advance",
     {"2024-01-02 D 571 300000 C 5211 300000", "2024-01-05 D 411 250000 C 701 250000",
      "2024-01-06 D 6011 150000 C 4011 150000",
      "2024-01-31 D 5211 318000 C 571 300000 C 701 118000 C 411 250000 D 4011 150000 D 4812 200000"},
     {{"FA.net", "368000"}, {"FF.net", "-150000"}, {"ZB.net", "218000"}, {"FI.net", "-200000"},
      {"ZC.net", "-200000"}, {"ZF.net", "18000"}}},
    {"AOP", "one payment to a supplier of fixed assets paid in full and a supplier of goods, less a member",
     {"2024-01-10 D 2441 700000 C 4812 700000", "2024-01-15 D 6011 600000 C 4011 600000",
      "2024-01-20 D 411 100000 C 701 100000",
      "2024-02-01 D 4812 700000 D 4011 400000 C 411 100000 C 5211 1000000"},
     {{"FF.net", "-300000"}, {"ZB.net", "-300000"}, {"FI.net", "-700000"}, {"ZC.net", "-700000"},
      {"ZF.net", "-1000000"}}},
    {"AOP", "one payment settling a supplier of goods and one of equipment whole, less a member",
     {"2024-01-10 D 6011 4000000 C 4011 4000000", "2024-01-12 D 2441 6000000 C 4812 6000000",
      "2024-01-15 D 411 800000 C 701 800000",
      "2024-02-01 D 4011 4000000 D 4812 6000000 C 411 800000 C 5211 9200000"},
     {{"FF.net", "-3200000"}, {"ZB.net", "-3200000"}, {"FI.net", "-6000000"}, {"ZC.net", "-6000000"},
      {"ZF.net", "-9200000"}}},
    // The same with a supplier of goods owed in the opening balance: both
    // settled whole, the member is set off against the supplier of goods.
    {"AOP", "one payment to a supplier of fixed assets and one of goods of the opening, both whole, less a member",
     {"opening D 311 400000 C 4011 400000", "2024-01-10 D 2441 700000 C 4812 700000",
      "2024-01-20 D 411 100000 C 701 100000",
      "2024-02-01 D 4812 700000 D 4011 400000 C 411 100000 C 5211 1000000"},
     {{"FF.net", "-300000"}, {"ZB.net", "-300000"}, {"FI.net", "-700000"}, {"ZC.net", "-700000"},
      {"ZF.net", "-1000000"}}},
    {"AOP", "a litigation paid on its provision",
     {"2024-01-31 D 6911 500000 C 191 500000", "2024-09-30 D 191 500000 C 5211 500000"},
     {{"FH.net", "-500000"}, {"ZB.net", "-500000"}, {"ZF.net", "-500000"}}},
    // An association gives back 400 000 of an investment grant of 1 000 000
    // it did not use.
    {"AOP", "an investment grant received, then partly paid back",
     {"2024-02-01 D 5211 1000000 C 1411 1000000", "2024-10-01 D 1411 400000 C 5211 400000"},
     {{"FN.net", "1000000"}, {"FO.net", "-400000"}, {"ZD.net", "600000"}, {"FIN.net", "600000"},
      {"ZF.net", "600000"}}},
    // 100 000 moved from the bank to the cash box, in an entry that also sets
    // a supplier's debt off against a member's dues: no cash came in or went out.
    {"AOP", "a transfer to the cash box booked with a supplier set off against a member",
     {"2024-01-10 D 411 50000 C 701 50000", "2024-01-15 D 6011 50000 C 4011 50000",
      "2024-02-01 D 571 100000 C 5211 100000 D 4011 50000 C 411 50000"},
     {}},
    // Received from a member and paid to a supplier through the same bank,
    // booked as one entry: no transfer, both moved.
    {"AOP", "a receipt and a payment of the same amount through one bank in one entry",
     {"2024-01-10 D 411 50000 C 701 50000", "2024-01-15 D 6011 50000 C 4011 50000",
      "2024-02-01 D 5211 50000 C 411 50000 D 4011 50000 C 5211 50000"},
     {{"FA.net", "50000"}, {"FF.net", "-50000"}}},
    {"AOP", "cash received on a lease debt, an instalment paid",
     {"2024-03-01 D 5211 2000000 C 1872 2000000", "2024-12-31 D 1872 500000 C 5211 500000"},
     {{"FP.net", "2000000"}, {"FQ.net", "-500000"}, {"ZE.net", "1500000"}, {"FIN.net", "1500000"},
      {"ZF.net", "1500000"}}},
    // Securities bought from the bank (within the treasury), impaired by
    // 60 000 at the close and the impairment reversed the next year: the net
    // cash is that of the balance sheet, net of the impairment, which the
    // other payments carry.
    {"AOP", "investment securities impaired, the impairment reversed the next year",
     {"2024-02-01 D 5022 1000000 C 5211 1000000", "2024-12-31 D 6795 60000 C 590 60000",
      "2025-06-30 D 590 60000 C 7795 60000"},
     {{"FH.old", "-60000"}, {"ZB.old", "-60000"}, {"ZF.old", "-60000"}, {"FH.net", "60000"}, {"ZB.net", "60000"},
      {"ZF.net", "60000"}}},
    {"PDA", "investment securities impaired",
     {"2024-02-01 D 5022 1000000 C 5211 1000000", "2024-12-31 D 6795 60000 C 590 60000"},
     {{"FS.net", "60000"}, {"GT.net", "60000"}, {"GU.net", "60000"}, {"GV.net", "-60000"}}},
    // A grant receivable from the State is read as what it was booked
    // against: the State's counterpart funds, an operating grant (other funds).
    {"PDA", "the State's counterpart funds granted, collected over two years",
     {"2024-02-01 D 4491 500000 C 163 500000", "2024-05-01 D 5211 300000 C 4491 300000",
      "2025-03-01 D 5211 200000 C 4491 200000"},
     {{"FC.old", "300000"}, {"GR.old", "300000"}, {"GV.old", "300000"}, {"FC.net", "200000"},
      {"GR.net", "200000"}, {"GV.net", "200000"}}},
    {"PDA", "an operating grant receivable from the State collected",
     {"2024-02-01 D 4491 400000 C 711 400000", "2024-06-01 D 5211 400000 C 4491 400000"},
     {{"FD.net", "400000"}, {"GR.net", "400000"}, {"GV.net", "400000"}}},
    // A vehicle bought 1 200 000 and sold for as much with its cash in one
    // entry, the price's line before the vehicle's: the price is a receipt
    // of the project's own, the vehicle a purchase.
    {"PDA", "a vehicle sold for its gross cost with its cash in one entry",
     {"2024-01-10 D 2451 1200000 C 5211 1200000", "2024-06-30 D 6813 400000 C 2845 400000",
      "2024-09-30 D 5211 1200000 D 2845 400000 D 812 800000 C 822 1200000 C 2451 1200000"},
     {{"FD.net", "1200000"}, {"GR.net", "1200000"}, {"FJ.net", "1200000"}, {"GS.net", "1200000"},
      {"GU.net", "1200000"}}},
    // An advance on tangible assets (251 on intangible ones) deducted from
    // the invoice of the equipment, the rest paid to the supplier: the
    // equipment, as when the advance is paid to the supplier's account.
    {"PDA", "an advance on fixed assets deducted from the invoice of the equipment",
     {"2024-01-10 D 251 300000 C 5211 300000", "2024-03-01 D 2441 1000000 C 251 300000 C 4812 700000",
      "2024-04-01 D 4812 700000 C 5211 700000"},
     {{"FI.net", "1000000"}, {"GS.net", "1000000"}, {"GU.net", "1000000"}, {"GV.net", "-1000000"}}},
    {"PDA", "an advance to the supplier of the equipment deducted from its invoice",
     {"2024-01-10 D 4812 300000 C 5211 300000", "2024-03-01 D 2441 1000000 C 4812 1000000",
      "2024-04-01 D 4812 700000 C 5211 700000"},
     {{"FI.net", "1000000"}, {"GS.net", "1000000"}, {"GU.net", "1000000"}, {"GV.net", "-1000000"}}},
    // A supplier of equipment owed in the opening balance is paid for the
    // equipment, not advanced: what a supplier of fixed assets held at the
    // opening is read as the fixed assets of its kind the opening holds.
    {"PDA", "a supplier of equipment owed in the opening balance, paid",
     {"opening D 2441 1000000 C 4812 1000000", "2024-03-01 D 4812 1000000 C 5211 1000000"},
     {{"FI.net", "1000000"}, {"GS.net", "1000000"}, {"GU.net", "1000000"}, {"GV.net", "-1000000"}}},
    // Beside that debt, a vehicle delivered for 500 000 and paid the next day,
    // without lettering: the payment equals the vehicle's invoice, which it pays.
    {"PDA", "a vehicle paid the day after its delivery by a supplier owed in the opening balance",
     {"opening D 2441 1000000 C 4812 1000000", "2024-05-01 D 2451 500000 C 4812 500000",
      "2024-05-02 D 4812 500000 C 5211 500000"},
     {{"FJ.net", "500000"}, {"GS.net", "500000"}, {"GU.net", "500000"}, {"GV.net", "-500000"}}},
    // One payment settles a supplier of goods (4 000 000) and a supplier of
    // equipment (6 000 000) whole, less 800 000 a customer owed: the set-off
    // meets the supplier of goods, the equipment is paid its whole amount.
    {"PDA", "one payment settling a supplier of goods and one of equipment whole, less a customer",
     {"2024-01-10 D 6011 4000000 C 4011 4000000", "2024-01-12 D 2441 6000000 C 4812 6000000",
      "2024-01-15 D 411 800000 C 701 800000",
      "2024-02-01 D 4011 4000000 D 4812 6000000 C 411 800000 C 5211 9200000"},
     {{"FI.net", "6000000"}, {"GS.net", "6000000"}, {"FM.net", "3200000"}, {"GT.net", "3200000"},
      {"GU.net", "9200000"}, {"GV.net", "-9200000"}}},
    // Cash paid against accounts the table gives no line (a litigation paid
    // on its provision, money paid straight from the retained earnings) is a
    // use, with the other charges: never a negative resource.
    {"PDA", "a litigation paid on its provision and money paid from the retained earnings",
     {"2024-01-31 D 6911 500000 C 191 500000", "2024-09-30 D 191 500000 C 5211 500000",
      "2024-10-31 D 121 300000 C 5211 300000"},
     {{"FQ.net", "800000"}, {"GT.net", "800000"}, {"GU.net", "800000"}, {"GV.net", "-800000"}}},
    // A vehicle and equipment from one supplier, the equipment's invoice paid.
    {"PDA", "a payment lettered to one of two invoices of a supplier",
     {"2024-03-01 D 2451 3000000 C 4812 3000000 =V", "2024-03-05 D 2441 1000000 C 4812 1000000 =E",
      "2024-06-01 D 4812 1000000 =E C 5211 1000000"},
     {{"FI.net", "1000000"}, {"GS.net", "1000000"}, {"GU.net", "1000000"}, {"GV.net", "-1000000"}}},
};

class talCashTableReadings : public talTestFixture, public ::testing::WithParamInterface<talCashCase> {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        m_model = &kModels.at(GetParam().model);
        ASSERT_TRUE(talUseModelRules(m_rules, m_model->code, m_model->folder));
    }

    double number(const wxString& key)
    {
        double value = 0.0;
        EXPECT_TRUE(talWorkbookValues(m_engine, {key}).front().ToCDouble(&value)) << key;
        return value;
    }

    // The flows of the cash table, in rule order.
    std::vector<wxString> flows() const
    {
        std::vector<wxString> out;
        bool in = false;
        for (const talReference& line : m_engine.getReferences()) {
            in = in || line.getRef() == m_model->firstFlow;
            if (in && !line.getRef().Contains("_"))
                out.push_back(line.getRef());
            if (line.getRef() == m_model->lastFlow)
                break;
        }
        return out;
    }

    const CashModel* m_model = nullptr;
    talFileFormat m_rules;
    talReferenceManager m_engine;
};

TEST_P(talCashTableReadings, ShowTheCashThatMoved)
{
    // "opening D 2441 1000000 C 4812 1000000": lines of the opening balance
    // beside the bank's 10 000 000 and the funds.
    std::vector<talStatementBook::Line> opening = {{TAL_MVT_DEBIT, "5211", "10000000"},
                                                   {TAL_MVT_CREDIT, m_model->funds, "10000000"}};
    talStatementBook book;
    int last = 2024;
    for (const char* text : GetParam().entries) {
        if (wxString(text).StartsWith("opening ")) {
            const wxArrayString words = wxSplit(wxString(text).Mid(8), ' ');
            for (std::size_t i = 0; i + 2 < words.size(); i += 3)
                opening.push_back({words[i] == "D" ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, words[i + 1], words[i + 2]});
            continue;
        }
        ASSERT_TRUE(book.addEntryText(text)) << text;
        last = std::max(last, wxAtoi(wxString(text).Left(4)));
    }
    book.setOpening(wxDateTime(31, wxDateTime::Dec, 2023), opening);
    book.post(wxDateTime(31, wxDateTime::Dec, last));
    ASSERT_TRUE(m_engine.init(&m_rules, &book.ledger(), false));
    log().clear();
    ASSERT_NE(talExportReporting(m_engine), nullptr);
    EXPECT_TRUE(log().empty()) << log().texts().front();

    std::map<wxString, wxString> expected;
    for (const wxString& flow : flows()) {
        for (const char* column : {".net", ".old"})
            expected[flow + column] = "0";
        // A whole-franc book's flows are whole francs, however the cash is shared.
        for (int year : {0, 1}) {
            const double value = m_engine.getNetAmountByReference(flow, year);
            EXPECT_EQ(value, std::round(value)) << wxString::Format("%s, year %d: %.4f", flow, year, value);
        }
    }
    ASSERT_GT(expected.size(), 10u);
    for (const auto& [key, shown] : GetParam().shown) {
        ASSERT_EQ(expected.count(key), 1u) << key;
        expected[key] = shown;
    }
    std::vector<wxString> keys;
    for (const auto& item : expected)
        keys.push_back(item.first);
    const std::vector<wxString> got = talWorkbookValues(m_engine, keys);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(got[i].utf8_string(), expected[keys[i]].utf8_string()) << keys[i];

    // The table closes on the balance sheet's cash, which the next year opens on.
    const wxString closing = m_model->closing;
    for (const char* column : {".net", ".old"})
        EXPECT_EQ(number(closing + column),
                  number(m_model->treasuryAssets + wxString(column)) - number(m_model->treasuryLiabilities + wxString(column)))
            << closing << column;
    EXPECT_EQ(number(m_model->opening + wxString(".net")), number(closing + ".old"));
    for (const auto& failure : m_engine.closingControls())
        if (failure.ref1 != m_model->result)
            ADD_FAILURE() << failure.text.utf8_string();
}

INSTANTIATE_TEST_SUITE_P(Books, talCashTableReadings, ::testing::ValuesIn(kReadings), talCashCaseName);

}  // namespace
