// The trial-balance and chart files on any bytes: decoded as an import decodes
// them, then read with every separator. Reading is pure (no message), account
// lines have a number of digits, no number kept is longer than a chart takes
// (a longer one would nest the book past what opens), every line is either an
// account, ignored, refused or blank, netting keeps each balance's difference,
// a chart's export reads back as the same chart, and the accounts and lines an
// import keeps, saved in a book, open again the same through both routes.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/xml/xml.h>

#include "chart/talChartFile.h"
#include "chart/talTrialBalance.h"
#include "document/talArticle.h"
#include "document/talChartOfAccounts.h"
#include "document/talModelRules.h"
#include "talFuzzSupport.h"

namespace {

// Debit positive; size: the sum of the amounts' sizes, for the rounding allowed.
double signedSum(const talMouvementObjContainer& lines, double& size)
{
    double sum = 0;
    size = 0;
    for (const auto& line : lines) {
        const double amount = talReadAmount(line->value());
        sum += (line->getType() == TAL_MVT_DEBIT ? 1 : -1) * amount;
        size += std::fabs(amount);
    }
    return sum;
}

// What the imports keep of every reading, saved once as one book.
struct Kept {
    talFuzzKept book;
    std::vector<std::unique_ptr<talArticle>> entries;
};

void checkTrialBalance(const wxString& text, char separator, Kept& kept)
{
    const talTrialBalanceText parsed = talParseTrialBalance(text, separator);
    // The file's lines: a break at its end starts none.
    const std::vector<wxString> lines = talSplitLines(text);
    if (parsed.lineCount != lines.size() - (!lines.empty() && lines.back().empty() ? 1 : 0))
        talFuzzFail("line count");
    if (parsed.rows.size() + parsed.ignored.size() > parsed.lineCount)
        talFuzzFail("more account and ignored lines than lines");
    std::size_t previous = 0;
    for (const talTrialBalanceRow& row : parsed.rows) {
        if (!talIsWholeNumber(row.number))
            talFuzzFail("account number", row.number.utf8_string());
        if (row.number.length() > talAccountNumberLimit)
            talFuzzFail("an account number longer than a chart takes", row.number.utf8_string());
        if (row.line <= previous || row.line > parsed.lineCount)
            talFuzzFail("row line");
        previous = row.line;
    }
    for (const talTrialBalanceRow& row : parsed.rows)
        kept.book.accounts.emplace_back(row.number, row.title);
    for (int elements = 0; elements <= 3; ++elements) {
        const talTrialBalanceLines lines = talTrialBalanceLinesOf(parsed, elements);
        // The lines as the generated entries hold them.
        for (const talMouvementObjContainer* taken : {&lines.opening, &lines.movements}) {
            kept.entries.push_back(std::make_unique<talArticle>(
                -1, wxDateTime(31, wxDateTime::Dec, 2024), wxDateTime(1, wxDateTime::Jan, 2025),
                wxString::FromUTF8("Balance : Soldes importés"), wxString(), wxString(), wxString(), TAL_MVT_DEBIT,
                *taken, false, false, false, false, false, false));
            kept.book.entries.push_back(kept.entries.back().get());
        }
        if (lines.opening.size() > 2 * parsed.rows.size() || lines.movements.size() > 2 * parsed.rows.size())
            talFuzzFail("more lines than amounts");
        const int first = elements == 3 ? TAL_TB_CLOSING_DEBIT : TAL_TB_OPENING_DEBIT;
        const double asRead = lines.totals[first] - lines.totals[first + 1];
        double size = 0;
        const double netted = signedSum(lines.opening, size);
        size += std::fabs(lines.totals[first]) + std::fabs(lines.totals[first + 1]);
        if (std::isfinite(size) && std::fabs(asRead - netted) > 1e-9 * (1.0 + size))
            talFuzzFail("netting changed the balance's difference");
    }
}

void checkChart(const wxString& text, char separator, Kept& kept)
{
    const talChartFileContent content = talParseChartText(text, separator);
    if (content.accounts.size() + content.skipped + content.refused.size() > talSplitLines(text).size())
        talFuzzFail("more accounts, skipped and refused lines than lines");
    for (const talChartFileAccount& account : content.accounts) {
        if (account.number.empty() || account.number[0] < '0' || account.number[0] > '9')
            talFuzzFail("chart account number", account.number.utf8_string());
        if (account.number.length() > talAccountNumberLimit)
            talFuzzFail("a chart account number longer than a chart takes", account.number.utf8_string());
        kept.book.accounts.emplace_back(account.number, account.title);
    }
    // The chart these accounts make, exported and read back, makes the same chart.
    wxXmlNode chart(wxXML_ELEMENT_NODE, "plan_comptable");
    talChartIndex chartIndex(&chart);
    for (const talChartFileAccount& account : content.accounts)
        talAddAccountByNumber(chartIndex, account.number, account.title);
    const wxString exported = talChartExportText(&chart);
    wxXmlNode again(wxXML_ELEMENT_NODE, "plan_comptable");
    talChartIndex againIndex(&again);
    for (const talChartFileAccount& account : talParseChartText(exported, ';').accounts)
        talAddAccountByNumber(againIndex, account.number, account.title);
    if (talChartExportText(&again) != exported)
        talFuzzFail("the chart's export does not read back", exported.utf8_string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    talFuzzSetUp();
    const wxString text = talDecodeImportText(reinterpret_cast<const char*>(data), size);
    Kept kept;
    for (const char* separator = talSeparatorChars; *separator; ++separator) {
        checkTrialBalance(text, *separator, kept);
        checkChart(text, *separator, kept);
    }
    const std::vector<wxString> messages = talFuzzTakeMessages();
    if (!messages.empty())
        talFuzzFail("reading logged a message", messages.front().utf8_string());
    talFuzzCheckSavedImport(kept.book);
    return 0;
}
