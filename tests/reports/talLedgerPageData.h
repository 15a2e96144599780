// The general ledger's data as its page receives it: the text the ledger page
// writes (startText, then writeText to the end, as the page's last part), and
// that text read back as its element tree. The report writes into the text
// given to it: read nothing of it but exporter() once the text is gone.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "reports/talGrandLivreReport.h"

inline void talLedgerPageText(talGrandLivreReport& report, const wxString& filter, std::string& text)
{
    text.clear();
    report.startText(filter, text);
    report.writeText(static_cast<std::size_t>(-1));
}

// The root element ("gl"), owned by the caller; null when the text is no XML.
inline std::unique_ptr<wxXmlNode> talLedgerPageData(talGrandLivreReport& report, const wxString& filter)
{
    std::string text;
    talLedgerPageText(report, filter, text);
    wxMemoryInputStream in(text.data(), text.size());
    wxXmlDocument doc;
    if (!doc.Load(in, "UTF-8"))
        return nullptr;
    return std::unique_ptr<wxXmlNode>(doc.DetachRoot());
}
