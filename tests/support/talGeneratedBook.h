// A large book for the tests of long work: the small bakery fixture with many
// generated entries added to its cash journal, written as a .talx container.
#pragma once

#include <string>

#include <wx/ffile.h>
#include <wx/string.h>

#include "document/talContainers.h"
#include "talBookBytes.h"
#include "talTestEnv.h"

// Writes the book with entries more entries (dates over 2024, a sale and a
// purchase in turn); false when the fixture cannot be read or the file written.
inline bool talWriteGeneratedBook(const wxString& path, int entries)
{
    wxFFile in(talTestDataPath("frame/boulangerie.xml"), "rb");
    if (!in.IsOpened())
        return false;
    std::string text(static_cast<std::size_t>(in.Length()), '\0');
    if (in.Read(text.data(), text.size()) != text.size())
        return false;
    const std::string journalEnd = "</journal_auxiliaire>";
    const std::size_t at = text.find(journalEnd);
    if (at == std::string::npos)
        return false;
    std::string added;
    added.reserve(static_cast<std::size_t>(entries) * 700);
    char line[800];
    for (int e = 0; e < entries; ++e) {
        const int month = 1 + e % 12;
        const int day = 1 + (e / 12) % 28;
        const bool sale = e % 2 == 0;
        const int amount = 100 + (e * 37) % 5000;
        const char* debit = sale ? "57" : "60";
        const char* credit = sale ? "70" : "52";
        std::snprintf(line, sizeof line,
                      "        <article code=\"G%d\" libelle=\"%s %d\" lettrage=\"\" deleted=\"false\" "
                      "recordDate=\"2024-%02d-%02d 00:00:00:000\" valueDate=\"2024-%02d-%02d 00:00:00:000\" "
                      "validated=\"true\" expanded=\"false\">\n"
                      "          <mouvement label=\"L%d\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" "
                      "number=\"%s\" deleted=\"false\" value=\"%d\"/>\n"
                      "          <mouvement label=\"L%d\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"credit\" "
                      "number=\"%s\" deleted=\"false\" value=\"%d\"/>\n"
                      "        </article>\n",
                      e, sale ? "Vente" : "Achat", e, month, day, month, day, e, debit, amount, e, credit, amount);
        added += line;
    }
    text.insert(at, added);
    return talWriteTalxBytes(text, path);
}
