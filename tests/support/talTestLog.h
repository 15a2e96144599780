// A log target that keeps every record, so tests assert the exact texts the
// program reports. Installed for the life of the object; never shows a box.
#pragma once

#include <vector>

#include <wx/log.h>
#include <wx/string.h>

struct talLogRecord {
    wxLogLevel level;
    wxString text;
};

class talTestLog : public wxLog {
public:
    talTestLog();
    ~talTestLog() override;

    const std::vector<talLogRecord>& records() const { return m_records; }
    std::vector<wxString> texts() const;
    std::vector<wxString> texts(wxLogLevel level) const;
    // True when some record at that level holds exactly the text.
    bool has(const wxString& text, wxLogLevel level) const;
    // True when some record (any level) contains the fragment.
    bool contains(const wxString& fragment) const;
    bool empty() const { return m_records.empty(); }
    void clear() { m_records.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    std::vector<talLogRecord> m_records;
    wxLog* m_previous = nullptr;
};
