// The document reader's fast route seen through the reader as opening runs it
// (talDocumentReader::parseText): a text it declines is asked for again, for the
// streaming route; here that ask is refused, so the reading stops there.
#pragma once

#include <wx/xml/xml.h>

#include "document/talDocumentReader.h"
#include "document/talTextBuffer.h"

// True when the fast route read the whole text (the text may have been written
// over either way); false, with nothing kept, when it handed the text over.
inline bool talReadByFastRoute(talTextBuffer& text, wxXmlDocument& document, talDocumentReader::Journals& journals,
                               bool& entriesRepaired)
{
    bool handedOver = false;
    const bool ok = talDocumentReader::parseText(
        text,
        [&handedOver](talTextBuffer&) {
            handedOver = true;
            return false;
        },
        document, journals, entriesRepaired);
    return ok && !handedOver;
}
