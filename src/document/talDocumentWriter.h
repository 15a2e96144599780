// Writes a document as UTF-8 XML text: the DOM serialised exactly as
// wxXmlDocument::Save does with an indentation of 2, and each journal's entries
// written straight into its "journal_auxiliaire" element, after the element's own
// children, as talArticle::getXmlNode would have put them there. The text is thus
// the one a DOM holding every entry would give, without building that DOM.
#pragma once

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

    // Entries that are deleted or have no line are not written (a reader drops them).
    static void write(const wxXmlDocument& document, const Journals& journals, std::string& out);
    // The same into a buffer, which grows from its capacity as needed (so give it
    // about the text's size); false when memory ran out.
    static bool write(const wxXmlDocument& document, const Journals& journals, talTextBuffer& out);
    // The journals of a document as write takes them (those bound to an element).
    static Journals byNode(const std::vector<std::unique_ptr<talJrnData>>& journals);
    // The text of a document and its journals as a reader gave them.
    static std::string text(const wxXmlDocument& document, const std::vector<std::unique_ptr<talJrnData>>& journals);
};
