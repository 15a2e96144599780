/*
 * Reads XML from the server into a wxXmlDocument by running the expat-based scanner with a sink
 * that builds the tree event by event. talTreeBuilder keeps a stack of open elements together with
 * each one's last child, so every node is appended in constant time. It gathers character data
 * until the next markup event ends it. The byte reader checks the size, parses under a held log
 * and replaces the document only on success. The wxString reader checks the length in characters
 * first and then hands the UTF-8 bytes to the byte reader.
 */
#include "online/talClientXml.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "document/talHeldLog.h"
#include "document/talXmlScanner.h"

namespace {

bool isWhiteOnly(const std::string& text)
{
    // An empty text also counts as white only, so a flush with nothing gathered adds no node.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Builds the tree as the scanner reads: each node is put after the last child
// of its parent, and a text is kept whole until markup ends it.
class talTreeBuilder : public talXmlSink {
public:
    std::unique_ptr<wxXmlNode> root;
    std::size_t deepest = 0;   // the most levels open at once

    void startElement(const char* name, std::size_t nameLength, const talXmlAttribute* attributes,
                      std::size_t count, bool) override
    {
        flushText();
        auto* node = new wxXmlNode(nullptr, wxXML_ELEMENT_NODE, talXmlText(name, nameLength), wxString(),
                                   talMakeXmlAttributes(attributes, count));
        if (m_open.empty())
            root.reset(node);
        else
            insert(node);
        m_open.push_back({node, nullptr});
        // Read after the parse to tell a refusal for depth from any other failure.
        deepest = std::max(deepest, m_open.size());
    }
    void endElement() override
    {
        flushText();
        m_open.pop_back();
    }
    void characters(const char* s, std::size_t len) override { m_text.append(s, len); }
    void startCdata() override { flushText(); }
    void endCdata() override
    {
        // The text gathered inside a CDATA section becomes one CDATA node even when it is all
        // white, unlike text that goes through flushText.
        if (!m_open.empty())
            insert(new wxXmlNode(wxXML_CDATA_SECTION_NODE, wxString(), talXmlText(m_text.data(), m_text.size())));
        m_text.clear();
    }
    void comment(const char*, std::size_t) override {}
    void processingInstruction(const char*, std::size_t, const char*, std::size_t) override {}
    void declaration(const char*, std::size_t) override {}
    void reading(std::size_t, std::size_t) override {}

private:
    struct Open {
        wxXmlNode* node;
        wxXmlNode* lastChild;
    };

    void insert(wxXmlNode* child)
    {
        Open& parent = m_open.back();
        // A null lastChild puts the first child at the front; keeping lastChild spares a walk
        // along the siblings on every insert, which would make wide elements quadratic.
        parent.node->InsertChildAfter(child, parent.lastChild);
        parent.lastChild = child;
    }
    void flushText()
    {
        // White-only runs between elements are dropped, so indentation makes no text nodes.
        if (!m_open.empty() && !isWhiteOnly(m_text))
            insert(new wxXmlNode(wxXML_TEXT_NODE, wxString(), talXmlText(m_text.data(), m_text.size())));
        m_text.clear();
    }

    std::vector<Open> m_open;
    std::string m_text;
};

} // namespace

wxString talClientTextTooLargeMessage()
{
    return wxString::Format(wxString::FromUTF8("Le texte reçu du serveur dépasse %zu Ko : il n'est pas lu."),
                            talClientTextLimit / 1024);
}

bool talReadClientXml(const char* data, std::size_t size, wxXmlDocument& doc, bool tellNotXml)
{
    if (size > talClientTextLimit) {
        wxLogError("%s", talClientTextTooLargeMessage());
        return false;
    }
    talTreeBuilder builder;
    {
        // What the parse logs stays held unless it is released below.
        talHeldLog held;
        const bool parsed = talParseXmlWithExpat(data, size, builder);
        // The scanner stops one level past its limit, before the sink hears of it.
        if (!parsed && (tellNotXml || builder.deepest >= talXmlDepthLimit))
            held.release();
        // A parse that yields no element also leaves doc as it was.
        if (!parsed || !builder.root)
            return false;
    }
    // Reset first so nothing of the previous document remains beside the new root.
    doc = wxXmlDocument();
    doc.SetRoot(builder.root.release());
    return true;
}

bool talReadClientXml(const wxString& text, wxXmlDocument& doc, bool tellNotXml)
{
    // A text longer than the limit in characters is longer in bytes too.
    if (text.length() > talClientTextLimit) {
        wxLogError("%s", talClientTextTooLargeMessage());
        return false;
    }
    // The UTF-8 form may be longer than length() characters, so the byte reader checks the exact
    // byte size again.
    const wxScopedCharBuffer bytes = text.utf8_str();
    return talReadClientXml(bytes.data(), bytes.length(), doc, tellNotXml);
}
