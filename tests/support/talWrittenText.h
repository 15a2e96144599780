// A document's text as a save writes it: the writer into a buffer, as
// talFileFormat::getXmlBuffer does, here copied into a string to compare.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/talDocumentWriter.h"
#include "document/talJrnData.h"

inline std::string talWrittenText(const wxXmlDocument& document, const talDocumentWriter::Journals& journals)
{
    talTextBuffer text;
    if (!talDocumentWriter::write(document, journals, text))
        return std::string();
    return std::string(text.data() != nullptr ? text.data() : "", text.size());
}

// The text of a document and its journals as a reader gave them.
inline std::string talWrittenText(const wxXmlDocument& document,
                                  const std::vector<std::unique_ptr<talJrnData>>& journals)
{
    return talWrittenText(document, talDocumentWriter::byNode(journals));
}
