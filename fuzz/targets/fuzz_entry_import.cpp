// The entry import on any bytes: decoded as an import decodes a file, read in
// each layout, then grouped into entries. Reading and grouping log nothing;
// each row of a layout with fixed columns has them all (a line gives at most
// two, its debit and its credit); every entry kept has lines and balances (or
// balances itself on its counterpart); every row is imported or listed as left
// out; every field read, written as the CSV export writes a field, reads back
// as it was; what the CSV export writes of the entries reads back as the same
// entries, one for one; and the entries kept, saved in a book, open again the
// same through both routes of the reader.
#include <string>
#include <vector>

#include "core/talFileReaders.h"
#include "document/talEntryImport.h"
#include "document/talEntryText.h"
#include "document/talModelRules.h"
#include "talFuzzSupport.h"

namespace {

void checkLayout(const wxString& text, talImportLayout layout, wxChar separator)
{
    talImportRows read;
    std::size_t rows = 0;
    talReadImportRows(text, layout, separator, read, [&](const wxArrayString& row) {
        ++rows;
        if (layout != talImportLayout::talliro && row.size() != 8)
            talFuzzFail("a mapped row without its eight fields");
        for (wxString field : row) {
            field.Replace("\r", " ");
            field.Replace("\n", " ");
            field.Replace("\t", " ");   // exported texts hold no tab either
            talImportRows back;
            std::vector<wxArrayString> backRows;
            talReadImportRows(talEntryCsvField(field) + ";x", talImportLayout::talliro, ';', back,
                              [&backRows](const wxArrayString& written) {
                                  backRows.push_back(written);
                                  return true;
                              });
            if (backRows.size() != 1 || backRows[0].size() != 2 || backRows[0][0] != field)
                talFuzzFail("a field did not read back as it was written", field.utf8_string());
        }
        return true;
    });
    if (rows != read.lines.size())
        talFuzzFail("a row without its line number");
    const std::size_t rowsPerLine = layout == talImportLayout::talliro ? 1 : 2;
    if (rows + read.incompleteLines.size() > rowsPerLine * talSplitLines(text).size())
        talFuzzFail("more rows than lines");
    if (!read.startMessage().empty())
        return;

    talImportRows grouped;
    const talImportBuild build = talImportText(text, layout, separator, nullptr, grouped);
    wxString exported;
    talFuzzKept kept;
    std::size_t number = 0;
    for (const auto& entry : build.entries) {
        kept.entries.push_back(entry.get());
        if (!entry->hasMouvement())
            talFuzzFail("an entry without lines");
        if (!entry->isBalanced())
            talFuzzFail("an unbalanced entry was kept", entry->getDescription().utf8_string());
        // Amounts are kept as documents store them, and within what an amount holds.
        for (const auto& line : entry->getMouvements()) {
            const talEnteredAmount amount = talReadEnteredAmount(line->getValue(), 15);
            if (!amount.isNumber() || amount.text != line->getValue())
                talFuzzFail("an amount kept that is not stored as documents store amounts",
                            line->getValue().utf8_string());
        }
        exported << entry->exporter(talImportJournalName(entry->getTargetJournal()), ++number);
    }
    const std::size_t listed = build.shortRows.size() + build.undecodableRows.size() + build.refused.size();
    if (listed > rows)
        talFuzzFail("more rows listed than read");
    if (listed == rows && !build.entries.empty())
        talFuzzFail("entries kept although every row was left out");

    talFuzzCheckSavedImport(kept);

    // What was kept goes out and comes back whole.
    talImportRows again;
    const talImportBuild back = talImportText(exported, talImportLayout::talliro, ';', nullptr, again);
    if (back.entries.size() != build.entries.size())
        talFuzzFail("the export of the entries did not read back entry by entry");
    if (!back.refused.empty() || !back.shortRows.empty() || !back.undecodableRows.empty())
        talFuzzFail("the export of the entries read back with rows left out",
                    back.refused.empty() ? std::string() : back.refused.front().reason.utf8_string());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    talFuzzSetUp();
    const wxString text = talDecodeImportText(reinterpret_cast<const char*>(data), size);
    checkLayout(text, talImportLayout::talliro, ';');
    checkLayout(text, talImportLayout::talliro, '\t');
    checkLayout(text, talImportLayout::perfecto, '\t');
    checkLayout(text, talImportLayout::ccmx, ',');
    const std::vector<wxString> messages = talFuzzTakeMessages();
    if (!messages.empty())
        talFuzzFail("the import logged a message", messages.front().utf8_string());
    return 0;
}
