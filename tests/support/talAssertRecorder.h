// Records the toolkit's assertion failures while it lives, instead of showing
// (or telling) them, so that a test can say none happened.
#pragma once

#include <vector>

#include <wx/debug.h>
#include <wx/string.h>

class talAssertRecorder {
public:
    talAssertRecorder() { m_previous = wxSetAssertHandler(&talAssertRecorder::record); }
    ~talAssertRecorder() { wxSetAssertHandler(m_previous); }
    talAssertRecorder(const talAssertRecorder&) = delete;
    talAssertRecorder& operator=(const talAssertRecorder&) = delete;

    static std::vector<wxString>& failures()
    {
        static std::vector<wxString> all;
        return all;
    }

private:
    static void record(const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg)
    {
        failures().push_back(wxString::Format("%s(%d): %s %s", file, line, cond, msg));
    }
    wxAssertHandler_t m_previous = nullptr;
};
