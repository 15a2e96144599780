// Builds the document from what a scanner reports: the wx DOM, node for node as
// wxXmlDocument::Load builds it (white-space-only text dropped, the same text,
// CDATA, comment and PI nodes), and one talJrnData per journal element (talliro >
// exercice > livre_journal > journal_auxiliaire), whose "article" children become
// its entries through talEntryReader instead of nodes.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>
#include <wx/xml/xml.h>

#include "document/talEntryReader.h"
#include "document/talJrnData.h"
#include "document/talXmlScanner.h"

class wxXmlDocument;
class wxXmlNode;

class talDocumentBuilder : public talXmlSink {
public:
    using Journals = std::vector<std::unique_ptr<talJrnData>>;

    // documentNode: the document node the tree is built under (not owned).
    talDocumentBuilder(wxXmlNode* documentNode, Journals& journals);

    void startElement(const char* name, std::size_t nameLength, const talXmlAttribute* attributes,
                      std::size_t count, bool stable) override;
    void endElement() override;
    void characters(const char* s, std::size_t len) override;
    void startCdata() override;
    void endCdata() override;
    void comment(const char* data, std::size_t len) override;
    void processingInstruction(const char* target, std::size_t targetLength, const char* data,
                               std::size_t len) override;
    void declaration(const char* version, std::size_t length) override;

    // Adds the text still pending to its node; called once the scanner is done.
    void flushText();
    // The text read stays as it is until the reading ends (the in-place
    // scanner's): the pieces of a text that lie one after the other in it are
    // then decoded from where they lie when their node is made, not copied first.
    void readsFrom(const char* begin, const char* end);
    // Makes the built tree the document's (which then owns the document node).
    void finish(wxXmlDocument& document) const;
    // Older entries were converted on the way.
    bool repaired() const { return m_repaired; }

private:
    void insert(wxXmlNode* child);
    bool isJournalElement(const wxXmlNode* node) const;
    void endDomElement();
    void beginKept();
    void endKept();

    // The DOM being built, as wxXmlDocument::Load keeps it.
    wxXmlNode* m_documentNode;
    wxXmlNode* m_node;
    wxXmlNode* m_lastChild = nullptr;
    wxXmlNode* m_lastAsText = nullptr;
    // Its text, as UTF-8 until it is whole (a text comes in pieces: every line
    // end, every reference): where it lies in the text read while its pieces
    // follow one another there, else a copy.
    void addPendingText(const char* s, std::size_t len);
    const char* m_textBegin = nullptr;
    const char* m_textEnd = nullptr;
    const char* m_pendingBegin = nullptr;
    std::size_t m_pendingLength = 0;
    std::string m_pendingCopy;
    bool m_pendingCopied = false;
    wxString m_version;

    // Journals and the entries being read.
    Journals& m_journals;
    talJrnData* m_journal = nullptr;
    std::vector<std::unique_ptr<talArticle>> m_converted;
    talEntryReader m_entries;
    bool m_repaired = false;

    // An element of an entry kept as written, being built: its depth, the holder
    // it is built under, and where the tree goes on after it.
    std::size_t m_keptDepth = 0;
    wxXmlNode m_keptHolder{wxXML_ELEMENT_NODE, "kept"};
    std::pair<wxXmlNode*, wxXmlNode*> m_keptResume{nullptr, nullptr};
};
