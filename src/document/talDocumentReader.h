// Opens a document's XML text in one streaming pass (expat).
//
// The "article" elements of every journal (talliro > exercice > livre_journal >
// journal_auxiliaire > article) become talArticle objects in that journal's
// talJrnData, read by the journal page's rules (older entry forms converted on the
// way, with the same messages). Everything else becomes the wx DOM, node for node
// as wxXmlDocument::Load would build it (white-space-only text dropped), so the
// rest of the program edits the tree it expects.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "document/talJrnData.h"

class wxXmlDocument;

class talDocumentReader {
public:
    using Journals = std::vector<std::unique_ptr<talJrnData>>;

    // Parses the bytes (UTF-8 unless the declaration names another encoding). On
    // success the tree replaces the document's and the journals are filled; on an
    // XML error the error is logged, false is returned and the document is left
    // unloaded (not OK) with no journal.
    static bool parse(const char* data, std::size_t size, wxXmlDocument& document, Journals& journals,
                      bool& entriesRepaired);
};
