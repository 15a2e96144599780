// Holds back what is logged while it lives: release() tells the held messages to
// the log target that was active before, in their order; without it they are
// dropped. The reader's in-place route uses it, since the streaming route tells
// the same messages itself when it reads the text again.
#pragma once

#include <vector>

#include <wx/log.h>

class talHeldLog : public wxLog {
public:
    talHeldLog();
    ~talHeldLog() override;
    talHeldLog(const talHeldLog&) = delete;
    talHeldLog& operator=(const talHeldLog&) = delete;

    void release();
    // The held messages, one a line.
    wxString text() const;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    struct Record {
        wxLogLevel level;
        wxString text;
        wxLogRecordInfo info;
    };
    void restore();

    bool m_main;
    bool m_restored = false;
    wxLog* m_previous = nullptr;
    std::vector<Record> m_records;
};
