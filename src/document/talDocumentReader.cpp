#include "document/talDocumentReader.h"

#include <cstring>
#include <memory>

#include <expat.h>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "document/talDocumentBuilder.h"
#include "document/talHeldLog.h"
#include "document/talXmlScanner.h"

namespace {

// The fast route: false (nothing kept, nothing told) when the text must go through expat.
bool parseFastRoute(talTextBuffer& text, wxXmlDocument& document, talDocumentReader::Journals& journals,
                    bool& entriesRepaired, talGrowingText* growing = nullptr)
{
    // Held until the document takes it: memory that runs out on the way lets it go.
    std::unique_ptr<wxXmlNode> documentNode(new wxXmlNode(wxXML_DOCUMENT_NODE, wxString()));
    bool ok = false;
    // Its messages (damaged entries) are told when it succeeds, and dropped when
    // the streaming route reads the text again and tells them itself.
    talHeldLog held;
    {
        talDocumentBuilder builder(documentNode.get(), journals);
        char* const begin = text.data();
        char* const end = begin + text.size();
        builder.readsFrom(begin, end);
        ok = growing != nullptr || text.size() >= talDocumentReader::longText
                 ? talScanXmlInPlaceAlongside(begin, end, builder, growing)
                 : talScanXmlInPlace(begin, end, builder);
        if (ok) {
            builder.flushText();
            documentNode.release();
            builder.finish(document);
            entriesRepaired = builder.repaired();
        }
    }
    if (!ok) {
        journals.clear();
        return false;
    }
    held.release();
    return true;
}

bool parseStreamingInto(const char* data, std::size_t size, wxXmlDocument& document,
                        talDocumentReader::Journals& journals, bool& entriesRepaired)
{
    std::unique_ptr<wxXmlNode> documentNode(new wxXmlNode(wxXML_DOCUMENT_NODE, wxString()));
    talDocumentBuilder builder(documentNode.get(), journals);
    const bool ok = talParseXmlWithExpat(data, size, builder);
    builder.flushText();
    if (!ok || documentNode->GetChildren() == nullptr) {
        documentNode.reset();
        journals.clear();
        document = wxXmlDocument();
        return false;
    }
    documentNode.release();
    builder.finish(document);
    entriesRepaired = builder.repaired();
    return true;
}

// Room for the entries and their posting, about four and a half times the text
// (the container readers took six times, the text included: that room is kept).
void prepareHeap(std::size_t textSize)
{
    talReserveHeap(textSize / 2 * 9);
}

}  // namespace

bool talDocumentReader::parseStreaming(const char* data, std::size_t size, wxXmlDocument& document,
                                       Journals& journals, bool& entriesRepaired)
{
    journals.clear();
    entriesRepaired = false;
    return parseStreamingInto(data, size, document, journals, entriesRepaired);
}

bool talDocumentReader::parseText(talTextBuffer& text, const Reread& reread, wxXmlDocument& document,
                                  Journals& journals, bool& entriesRepaired, talGrowingText* growing)
{
    journals.clear();
    entriesRepaired = false;
    prepareHeap(text.size());
    if (parseFastRoute(text, document, journals, entriesRepaired, growing))
        return true;
    // The fast route may have written into the text: expat reads it as it was.
    if (!reread) {
        wxLogError("%s", talXmlParseErrorText(XML_ERROR_INVALID_TOKEN, 1));
        document = wxXmlDocument();
        return false;
    }
    if (!reread(text)) {
        document = wxXmlDocument();
        return false;
    }
    return parseStreamingInto(text.data(), text.size(), document, journals, entriesRepaired);
}

bool talDocumentReader::parse(const char* data, std::size_t size, wxXmlDocument& document, Journals& journals,
                              bool& entriesRepaired)
{
    talTextBuffer text(size);
    if (!text.isOk())
        return parseStreaming(data, size, document, journals, entriesRepaired);
    auto copy = [data, size](talTextBuffer& buffer) {
        if (size > 0)
            std::memcpy(buffer.data(), data, size);
        buffer.setSize(size);
        return true;
    };
    copy(text);
    return parseText(text, copy, document, journals, entriesRepaired);
}
