/*
 * Reads the notes typed for the year out of an XML text and prepares text for the statements
 * page's script. talNoteTexts gives the map that the workbook filling uses for its TALNOTE
 * placeholders, and talInstanceScriptLiteral wraps encoded instance text as a JavaScript literal.
 */
#include "reports/talLiasseNotes.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "core/talScriptText.h"
#include "document/talAccounting.h"

wxString talInstanceScriptLiteral(const wxString& text)
{
    wxString literal = talJsStringLiteral(talAccounting::getInstanceTextEncoded(text));
    literal.Replace("@", "\\u0040");
    return literal;
}

std::map<wxString, wxString> talNoteTexts(const wxString& notesText)
{
    std::map<wxString, wxString> texts;
    if (notesText.empty())
        return texts;
    // Load reads a stream, so the text is handed over as its UTF-8 bytes and declared as such.
    const wxScopedCharBuffer utf8 = notesText.utf8_str();
    wxMemoryInputStream input(utf8.data(), utf8.length());
    wxXmlDocument document;
    {
        wxLogNull quiet;   // notes that cannot be read are only left out
        if (!document.Load(input, "UTF-8") || !document.GetRoot())
            return texts;
    }
    for (const wxXmlNode* group = document.GetRoot()->GetChildren(); group; group = group->GetNext()) {
        if (group->GetType() != wxXML_ELEMENT_NODE || group->GetName() != "notes")
            continue;
        for (const wxXmlNode* note = group->GetChildren(); note; note = note->GetNext()) {
            if (note->GetType() != wxXML_ELEMENT_NODE || note->GetName() != "note")
                continue;
            const wxString text = note->GetNodeContent();
            if (!text.empty())
                texts.emplace(note->GetAttribute("code", wxString()), text);
        }
    }
    return texts;
}
