// The progress window of a run the user may stop: Cancel and Skip buttons,
// hidden at the end (the FEC opening rows).
#pragma once

#include <memory>

#include "core/talStoppableProgress.h"

class wxProgressDialog;
class wxWindow;

class talStoppableProgressDialog : public talStoppableProgress {
public:
    explicit talStoppableProgressDialog(wxWindow* parent);
    ~talStoppableProgressDialog() override;

    void start(const wxString& title, const wxString& message, int range) override;
    // False once Cancel or Skip was pressed.
    bool update(int value, const wxString& text) override;
    void finish() override;

private:
    wxWindow* m_parent;
    std::unique_ptr<wxProgressDialog> m_dialog;
    bool m_stopped = false;
};
