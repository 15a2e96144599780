/*
 * A wxLog target that installs itself when made and records the level and text of each message in
 * order, restoring the previous target when it goes; the queries scan those records.
 */
#include "talTestLog.h"

talTestLog::talTestLog()
{
    // SetActiveTarget returns the previous target, kept for the destructor; the maximum level lets
    // every record through.
    m_previous = wxLog::SetActiveTarget(this);
    wxLog::SetLogLevel(wxLOG_Max);
    wxLog::EnableLogging(true);
}

talTestLog::~talTestLog()
{
    wxLog::SetActiveTarget(m_previous);
}

// Only level and text are kept; the record's info is dropped.
void talTestLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    m_records.push_back({level, msg});
}

std::vector<wxString> talTestLog::texts() const
{
    std::vector<wxString> out;
    for (const auto& r : m_records)
        out.push_back(r.text);
    return out;
}

std::vector<wxString> talTestLog::texts(wxLogLevel level) const
{
    std::vector<wxString> out;
    for (const auto& r : m_records)
        if (r.level == level)
            out.push_back(r.text);
    return out;
}

bool talTestLog::has(const wxString& text, wxLogLevel level) const
{
    for (const auto& r : m_records)
        if (r.level == level && r.text == text)
            return true;
    return false;
}

bool talTestLog::contains(const wxString& fragment) const
{
    for (const auto& r : m_records)
        if (r.text.Contains(fragment))
            return true;
    return false;
}
