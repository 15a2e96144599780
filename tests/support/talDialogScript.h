// Answers the modal dialogs of a window test instead of the user: message
// dialogs with scripted ids. Every dialog is recorded; file dialogs and any
// dialog without a scripted answer are cancelled, so a test never waits.
#pragma once

#include <deque>
#include <vector>

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

class talDialogScript : public wxModalDialogHook {
public:
    struct Asked {
        wxString kind;   // "message", "file" or the dialog's title
        wxString message;
        wxString extended;   // a file dialog's wildcard
        wxString caption;
        wxString yes;
        wxString no;
        wxString cancel;
    };

    talDialogScript() { Register(); }
    ~talDialogScript() override { Unregister(); }

    std::deque<int> answers;      // wxID_YES, wxID_NO, wxID_CANCEL, ...
    std::vector<Asked> asked;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            // The toolkit keeps the labels' mnemonics in its own form ("_" for "&").
            auto label = [](wxString text) {
                text.Replace("_", "&");
                return text;
            };
            asked.push_back({"message", message->GetMessage(), message->GetExtendedMessage(), message->GetCaption(),
                             label(message->GetYesLabel()), label(message->GetNoLabel()),
                             label(message->GetCancelLabel())});
            return next(answers, wxID_CANCEL);
        }
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
            // Recorded and cancelled: the native dialog gives no path unless it really runs.
            asked.push_back({"file", file->GetMessage(), file->GetWildcard(), {}, {}, {}, {}});
            return wxID_CANCEL;
        }
        asked.push_back({dialog->GetTitle(), {}, {}, {}, {}, {}, {}});
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    static int next(std::deque<int>& queue, int otherwise)
    {
        if (queue.empty())
            return otherwise;
        const int value = queue.front();
        queue.pop_front();
        return value;
    }
};
