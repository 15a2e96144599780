/*
 * Becomes the active log target when made (the program's on the main thread, else the calling
 * thread's) and puts the previous one back once, at release() or destruction; only release()
 * replays the held records.
 */
#include "document/talHeldLog.h"

#include <wx/thread.h>

talHeldLog::talHeldLog() : m_main(wxThread::IsMain())
{
    m_previous = m_main ? wxLog::SetActiveTarget(this) : wxLog::SetThreadActiveTarget(this);
}

talHeldLog::~talHeldLog()
{
    restore();
}

void talHeldLog::release()
{
    // Restored first, so OnLog reaches the previous target, not this one.
    restore();
    for (const Record& record : m_records)
        wxLog::OnLog(record.level, record.text, record.info);
    m_records.clear();
}

wxString talHeldLog::text() const
{
    wxString all;
    for (const Record& record : m_records)
        all += record.text + "\n";
    return all;
}

void talHeldLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    m_records.push_back({level, msg, info});
}

void talHeldLog::restore()
{
    if (m_restored)
        return;
    m_restored = true;
    if (m_main)
        wxLog::SetActiveTarget(m_previous);
    else
        wxLog::SetThreadActiveTarget(m_previous);
}
