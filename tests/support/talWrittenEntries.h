// Entries as a save writes them (talDocumentWriter), read back into the
// toolkit's tree, for the tests that look at the stored elements and attributes.
#pragma once

#include <memory>
#include <string>

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "document/talArticle.h"
#include "document/talDocumentWriter.h"
#include "document/talJrnData.h"
#include "talWrittenText.h"

// The journal's written entries: the "article" elements under the returned
// document's root, in the order the save writes them (deleted entries and
// entries without lines are not written).
inline std::unique_ptr<wxXmlDocument> talWrittenEntries(const talJrnData& journal)
{
    wxXmlDocument document;
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, "journal_auxiliaire");
    document.SetRoot(element);
    const std::string text = talWrittenText(document, {{element, &journal}});
    wxMemoryInputStream in(text.data(), text.size());
    auto written = std::make_unique<wxXmlDocument>();
    if (!written->Load(in))
        return nullptr;
    return written;
}

// One entry as the save writes it: its "article" element in the returned
// document (its root's first child), or no document when it is not written.
inline std::unique_ptr<wxXmlDocument> talWrittenEntry(const talArticle& entry)
{
    talJrnData journal(nullptr, wxString());
    journal.getArticles().add(entry);
    std::unique_ptr<wxXmlDocument> written = talWrittenEntries(journal);
    if (!written || !written->GetRoot()->GetChildren())
        return nullptr;
    return written;
}
