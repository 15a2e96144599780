#include "core/talScriptText.h"

wxString talJsStringLiteral(const wxString& text)
{
    wxString out;
    out.reserve(text.length() + 2);
    out += '"';
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        const wxUint32 code = c.GetValue();
        switch (code) {
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '<': out += "\\u003C"; break;  // no "</script>" in an inline script
        default:
            if (code < 0x20 || code == 0x7F || code == 0x2028 || code == 0x2029)
                out += wxString::Format("\\u%04X", static_cast<unsigned>(code));
            else
                out += c;
        }
    }
    out += '"';
    return out;
}
