// Opens a document's XML text in one pass.
//
// The "article" elements of every journal (talliro > exercice > livre_journal >
// journal_auxiliaire > article) become talArticle objects in that journal's
// talJrnData, read by the journal page's rules (older entry forms converted on the
// way, with the same messages). Everything else becomes the wx DOM, node for node
// as wxXmlDocument::Load would build it (white-space-only text dropped), so the
// rest of the program edits the tree it expects.
//
// Two routes give the same result. The fast one parses the UTF-8 text in place,
// in one pass that builds no tree of its own, for the forms of XML documents are
// written in, with expat's checks (character references, duplicate attributes,
// "--" in comments, text around the root, the encoding...); the streaming one
// (expat) reads every form of XML and words every error. The fast route hands
// over to the streaming one whenever it cannot be sure.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "document/talJrnData.h"
#include "document/talTextBuffer.h"

class wxXmlDocument;
class talGrowingText;

class talDocumentReader {
public:
    using Journals = std::vector<std::unique_ptr<talJrnData>>;
    // Puts the text in the buffer again (the fast route parses in place); false,
    // having told why, when it cannot.
    using Reread = std::function<bool(talTextBuffer&)>;
    // Texts from this length on are scanned on a second thread (and a large
    // archive inflated on a third) while the tree and the entries are built.
    static constexpr std::size_t longText = std::size_t(4) << 20;

    // Parses the bytes (UTF-8 unless the declaration names another encoding). On
    // success the tree replaces the document's and the journals are filled; on an
    // XML error the error is logged, false is returned and the document is left
    // unloaded (not OK) with no journal.
    static bool parse(const char* data, std::size_t size, wxXmlDocument& document, Journals& journals,
                      bool& entriesRepaired);
    // The same on a text the reader may overwrite; reread gives it back unchanged
    // when the streaming route has to read it after all. A growing text is read as
    // its bytes come (the fast route gives up should they not all come).
    static bool parseText(talTextBuffer& text, const Reread& reread, wxXmlDocument& document, Journals& journals,
                          bool& entriesRepaired, talGrowingText* growing = nullptr);
    // The streaming route alone (the reference the fast route is checked against).
    static bool parseStreaming(const char* data, std::size_t size, wxXmlDocument& document, Journals& journals,
                               bool& entriesRepaired);
};
