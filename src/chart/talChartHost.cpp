/*
 * Default bodies of talChartHost's overridable hooks. The account hooks only mark the document
 * modified and accept. askSubAccounts puts the choices, formatted by talSubAccountLines, into a
 * plain Yes/No question without touching any choice. showSummary sends the text to the log.
 */
#include "chart/talChartHost.h"

#include <wx/log.h>

bool talChartHost::onAddAccount(const wxString&, const wxString&, const wxString&)
{
    theDocumentIsModified();
    return true;
}

bool talChartHost::onRenameAccount(const wxString&, const wxString&)
{
    theDocumentIsModified();
    return true;
}

bool talChartHost::onDeleteAccount(const wxString&)
{
    theDocumentIsModified();
    return true;
}

wxString talSubAccountLines(const std::vector<talSubAccountChoice>& choices)
{
    wxString text;
    const std::size_t shown = 20;
    for (std::size_t i = 0; i < choices.size() && i < shown; ++i) {
        const talSubAccountChoice& choice = choices[i];
        // A chosen index outside names, such as the initial -1, counts as not picked; chosen 1
        // with two names shows names[1].
        if (choice.chosen >= 0 && static_cast<std::size_t>(choice.chosen) < choice.names.size()) {
            text += "  compte " + choice.account + " : sur le compte "
                    + choice.names[static_cast<std::size_t>(choice.chosen)] + "\n";
            continue;
        }
        // None picked: the sub-accounts it may go to (the first ten, then how many more).
        wxString under;
        const std::size_t listed = 10;
        for (std::size_t n = 0; n < choice.names.size() && n < listed; ++n)
            under += (n == 0 ? "" : ", ") + choice.names[n];
        if (choice.names.size() > listed)
            under += wxString::Format(wxString::FromUTF8(" … et %zu autre(s)"), choice.names.size() - listed);
        text += "  compte " + choice.account + wxString::FromUTF8(" : sur un de ses sous-comptes ") + under + "\n";
    }
    // With 25 choices, lines for the first 20 are written, then "… et 5 autre(s)."
    if (choices.size() > shown)
        text += wxString::Format(wxString::FromUTF8("  … et %zu autre(s).\n"), choices.size() - shown);
    return text;
}

bool talChartHost::askSubAccounts(const wxString& caption, const wxString& head, const wxString& ask,
                                  std::vector<talSubAccountChoice>& choices)
{
    // The lines sit between head and ask, with a blank line before ask.
    return askYesNo(caption, head + talSubAccountLines(choices) + "\n" + ask);
}

void talChartHost::showSummary(const wxString&, const wxString& text)
{
    wxLogMessage("%s", text);
}
