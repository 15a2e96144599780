// Writes a document as UTF-8 XML text: the DOM serialised exactly as
// wxXmlDocument::Save does with an indentation of 2, and each journal's entries
// written straight into its "journal_auxiliaire" element, after the element's own
// children, as "article" elements with one "mouvement" child per line (its tags
// under "attributs"). The text is thus the one a DOM holding every entry would
// give, without building that DOM.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/talTextBuffer.h"

class talJrnData;
class wxXmlDocument;
class wxXmlNode;

class talDocumentWriter {
public:
    // Entries to write inside a journal element, by element.
    using Journals = std::unordered_map<const wxXmlNode*, const talJrnData*>;

    // Into a buffer, which grows from its capacity as needed (so give it about
    // the text's size); false when memory ran out. Entries that are deleted or
    // have no line are not written (a reader drops them).
    static bool write(const wxXmlDocument& document, const Journals& journals, talTextBuffer& out);
    // The journals of a document as write takes them (those bound to an element).
    static Journals byNode(const std::vector<std::unique_ptr<talJrnData>>& journals);
    // A piece of a document's text: markup written already (no journal), or a run
    // of a journal's entries, from first to last (indices), written when asked.
    struct Piece {
        talTextBuffer text;
        const talJrnData* journal;
        std::size_t first;
        std::size_t last;
        int indent;
    };
    // A document's text as pieces whose text, in order, is the one write gives:
    // the markup around the entries is written at once, the entries (the bulk of
    // a book) in runs of a few megabytes, each when asked for, on any thread. The
    // document must not change while its pieces are written.
    class Pieces {
    public:
        Pieces(const wxXmlDocument& document, const Journals& journals);
        // False when memory ran out for the markup.
        bool ok() const { return m_ok; }
        std::size_t count() const { return m_pieces.size(); }
        // Writes piece i into the buffer (what it held is dropped; it grows as
        // needed); false when memory ran out. Several pieces may be written at once.
        bool write(std::size_t i, talTextBuffer& out) const;

    private:
        std::vector<Piece> m_pieces;
        std::uint64_t m_text;   // tells this text's dates from another's
        bool m_ok = false;
    };
};
