/*
 * Builds a wx XML tree from the scanner's callbacks, keeping the current parent in m_node, the
 * sibling to insert after in m_lastChild and the open text or CDATA node in m_lastAsText. Text
 * arrives in pieces and is gathered by addPendingText; flushText then writes it into its node.
 * Every other event flushes first, so text never spills into a later node. While the entry reader
 * is reading an article, its content is dropped, except for the elements the reader keeps: these
 * are built under m_keptHolder and handed to the reader when they close. Each journal element gets
 * a talJrnData, and the finished articles go to that journal's entries.
 */
#include "document/talDocumentBuilder.h"

#include <string_view>

#include <wx/xml/xml.h>

#include "core/talGlobals.h"

namespace {

// Only the four XML white-space characters count as white. An empty piece (len 0) counts as white,
// so it never opens a text node.
bool isWhiteOnly(const char* s, std::size_t len)
{
    for (std::size_t i = 0; i < len; ++i)
        if (s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r')
            return false;
    return true;
}

bool isElement(const wxXmlNode* node, const char* name)
{
    return node != nullptr && node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

}  // namespace

talDocumentBuilder::talDocumentBuilder(wxXmlNode* documentNode, Journals& journals)
    : m_documentNode(documentNode), m_node(documentNode), m_journals(journals), m_entries(talToday())
{
}

void talDocumentBuilder::insert(wxXmlNode* child)
{
    // When m_lastChild is null, wx puts the child first. After each insert it is the new last
    // sibling, so children keep document order.
    m_node->InsertChildAfter(child, m_lastChild);
    m_lastChild = child;
}

bool talDocumentBuilder::isJournalElement(const wxXmlNode* node) const
{
    // The whole chain of ancestors is checked, up to a talliro element that sits directly under
    // the document node. A journal_auxiliaire found anywhere else stays an ordinary element.
    if (!isElement(node, "journal_auxiliaire"))
        return false;
    const wxXmlNode* book = node->GetParent();
    if (!isElement(book, "livre_journal"))
        return false;
    const wxXmlNode* exercice = book->GetParent();
    if (!isElement(exercice, "exercice"))
        return false;
    const wxXmlNode* root = exercice->GetParent();
    return isElement(root, "talliro") && root->GetParent() == m_documentNode;
}

void talDocumentBuilder::readsFrom(const char* begin, const char* end)
{
    m_textBegin = begin;
    m_textEnd = end;
}

void talDocumentBuilder::addPendingText(const char* s, std::size_t len)
{
    // A piece that lies in the read text and directly follows the run gathered so far only
    // lengthens that run. For example, pieces at offsets 10 (length 4) and 14 (length 3) give a
    // run of begin 10 and length 7. A piece at offset 20, or one outside the text, switches to the
    // copy, which then takes every later piece until flushText.
    const bool inText = s >= m_textBegin && s + len <= m_textEnd;
    if (!m_pendingCopied && inText && (m_pendingLength == 0 || s == m_pendingBegin + m_pendingLength)) {
        if (m_pendingLength == 0)
            m_pendingBegin = s;
        m_pendingLength += len;
        return;
    }
    if (!m_pendingCopied) {
        // m_pendingBegin is still null when the very first piece already needs the copy, so an
        // empty run is copied.
        m_pendingCopy.assign(m_pendingBegin != nullptr ? m_pendingBegin : "", m_pendingLength);
        m_pendingCopied = true;
    }
    m_pendingCopy.append(s, len);
}

void talDocumentBuilder::flushText()
{
    // Text is written only when a text or CDATA node is open. The pending state is reset in every
    // case.
    if (m_lastAsText != nullptr) {
        if (m_pendingCopied)
            talSetXmlContent(*m_lastAsText, m_pendingCopy.data(), m_pendingCopy.size());
        else if (m_pendingLength > 0)
            talSetXmlContent(*m_lastAsText, m_pendingBegin, m_pendingLength);
    }
    m_pendingBegin = nullptr;
    m_pendingLength = 0;
    m_pendingCopy.clear();
    m_pendingCopied = false;
}

void talDocumentBuilder::startElement(const char* name, std::size_t nameLength, const talXmlAttribute* attributes,
                                      std::size_t count, bool stable)
{
    // Once an element is kept, m_keptDepth is above zero, so its descendants are built whatever
    // the reader answers for them. Only the outermost kept element opens the holder.
    if (m_entries.reading()) {
        const bool keep = m_entries.startElement(name, nameLength, attributes, count, stable);
        if (m_keptDepth == 0 && !keep)
            return;
        if (m_keptDepth++ == 0)
            beginKept();
    }
    flushText();
    const std::string_view tag(name, nameLength);
    // An article that is a direct child of the current journal element starts an entry in the
    // reader, and no node is made for it.
    if (tag == "article" && m_journal != nullptr && m_node == m_journal->getNode()) {
        m_entries.beginArticle(m_journal->getName(), attributes, count, stable);
        m_lastAsText = nullptr;
        return;
    }
    auto* node = new wxXmlNode(nullptr, wxXML_ELEMENT_NODE, talXmlText(name, nameLength), wxString(),
                               talMakeXmlAttributes(attributes, count));
    insert(node);
    m_lastAsText = nullptr;
    // The new element has no children yet, so its next insert goes first.
    m_lastChild = nullptr;
    m_node = node;
    // The ancestry test needs the node already linked into the tree, which is why it runs after
    // insert.
    if (isJournalElement(node)) {
        m_journals.push_back(std::make_unique<talJrnData>(node, node->GetAttribute("nom")));
        m_journal = m_journals.back().get();
    }
}

void talDocumentBuilder::endElement()
{
    if (m_entries.reading()) {
        // A kept element is closed in the DOM before the reader hears of its end.
        if (m_keptDepth > 0) {
            endDomElement();
            if (--m_keptDepth == 0)
                endKept();
        }
        // Only when the reader reports the article's end is the entry finished. A converted
        // article marks the document as repaired even when it yields no entry, and it waits in
        // m_converted.
        if (!m_entries.endElement())
            return;
        bool converted = false;
        auto entry = m_entries.finishArticle(converted);
        if (converted) {
            m_repaired = true;
            if (entry)
                m_converted.push_back(std::move(entry));
        } else if (entry) {
            m_journal->getArticles().adopt(std::move(entry));
        }
        return;
    }
    endDomElement();
}

void talDocumentBuilder::endDomElement()
{
    flushText();
    if (m_journal != nullptr && m_node == m_journal->getNode()) {
        // Converted older entries follow the journal's current ones, in their order.
        for (auto& entry : m_converted)
            m_journal->getArticles().adopt(std::move(entry));
        m_converted.clear();
        m_journal = nullptr;
    }
    // The closed element becomes its parent's last child, so the next sibling is inserted after
    // it.
    m_lastChild = m_node;
    m_node = m_node->GetParent();
    m_lastAsText = nullptr;
}

// An element the entry reader keeps as written is built like the rest of the
// tree, under a holder of its own, then handed over.
void talDocumentBuilder::beginKept()
{
    flushText();
    // The position in the main tree is saved here, so that the tree goes on from it once the kept
    // element ends.
    m_keptResume = {m_node, m_lastChild};
    m_node = &m_keptHolder;
    m_lastChild = nullptr;
    m_lastAsText = nullptr;
}

void talDocumentBuilder::endKept()
{
    flushText();
    // Only the one kept element is ever built under the holder, because content outside kept
    // elements is dropped while reading. Removing it leaves the holder empty for the next kept
    // element.
    wxXmlNode* element = m_keptHolder.GetChildren();
    if (element != nullptr)
        m_keptHolder.RemoveChild(element);
    m_entries.keep(std::unique_ptr<wxXmlNode>(element));
    m_node = m_keptResume.first;
    m_lastChild = m_keptResume.second;
    m_lastAsText = nullptr;
}

void talDocumentBuilder::characters(const char* s, std::size_t len)
{
    // Inside an article but outside any kept element, text, CDATA, comments and PIs are all
    // dropped.
    if (m_entries.reading() && m_keptDepth == 0)
        return;
    if (m_lastAsText != nullptr) {
        addPendingText(s, len);
    } else if (!isWhiteOnly(s, len)) {
        auto* text = new wxXmlNode(wxXML_TEXT_NODE, "text");
        insert(text);
        m_lastAsText = text;
        addPendingText(s, len);
    }
}

void talDocumentBuilder::startCdata()
{
    if (m_entries.reading() && m_keptDepth == 0)
        return;
    // Later characters go into this node because it becomes m_lastAsText. A CDATA section that
    // receives no text keeps empty content.
    flushText();
    auto* cdata = new wxXmlNode(wxXML_CDATA_SECTION_NODE, "cdata", wxString());
    insert(cdata);
    m_lastAsText = cdata;
}

void talDocumentBuilder::endCdata()
{
    if (m_entries.reading() && m_keptDepth == 0)
        return;
    // Closing the CDATA section means the text after it starts a new text node.
    flushText();
    m_lastAsText = nullptr;
}

void talDocumentBuilder::comment(const char* data, std::size_t len)
{
    if (m_entries.reading() && m_keptDepth == 0)
        return;
    flushText();
    auto* node = new wxXmlNode(wxXML_COMMENT_NODE, "comment");
    talSetXmlContent(*node, data, len);
    insert(node);
    m_lastAsText = nullptr;
}

void talDocumentBuilder::processingInstruction(const char* target, std::size_t targetLength, const char* data,
                                               std::size_t len)
{
    if (m_entries.reading() && m_keptDepth == 0)
        return;
    flushText();
    auto* node = new wxXmlNode(wxXML_PI_NODE, talXmlText(target, targetLength));
    talSetXmlContent(*node, data, len);
    insert(node);
    m_lastAsText = nullptr;
}

void talDocumentBuilder::declaration(const char* version, std::size_t length)
{
    m_version = talXmlText(version, length);
}

void talDocumentBuilder::finish(wxXmlDocument& document) const
{
    // The document is reset before it receives the node. A missing declaration gives version
    // "1.0".
    document = wxXmlDocument();
    document.SetDocumentNode(m_documentNode);
    document.SetVersion(m_version.empty() ? wxString("1.0") : m_version);
    // Documents are always written back as UTF-8, whatever they were read from.
    document.SetFileEncoding("UTF-8");
}
