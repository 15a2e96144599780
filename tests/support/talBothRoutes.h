// A saved text read back through both routes of the document reader: the
// streaming one (expat) must take it, and the fast one, when it takes it, must
// read the same document.
#pragma once

#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "document/talDocumentReader.h"
#include "document/talDocumentWriter.h"
#include "talFastRoute.h"
#include "talWrittenText.h"

// Success with the text the streaming route read (as saving writes it again) in `read`.
inline ::testing::AssertionResult talReadsBackThroughBothRoutes(const std::string& text, std::string* read = nullptr)
{
    wxXmlDocument streamed;
    talDocumentReader::Journals streamedJournals;
    bool repaired = false;
    if (!talDocumentReader::parseStreaming(text.data(), text.size(), streamed, streamedJournals, repaired))
        return ::testing::AssertionFailure() << "the streaming route refuses the saved text:\n" << text;
    const std::string again = talWrittenText(streamed, streamedJournals);
    talTextBuffer buffer(text.size());
    std::copy(text.begin(), text.end(), buffer.data());
    buffer.setSize(text.size());
    wxXmlDocument fast;
    talDocumentReader::Journals fastJournals;
    if (talReadByFastRoute(buffer, fast, fastJournals, repaired)
        && talWrittenText(fast, fastJournals) != again)
        return ::testing::AssertionFailure() << "the routes read different documents from:\n" << text;
    if (read != nullptr)
        *read = again;
    return ::testing::AssertionSuccess();
}
