// Answers the modal dialogs of a window test instead of the user: message
// dialogs with scripted ids (a summary, talSummaryDialog, reads as a message), the program's file dialogs (talFileDialog) with
// scripted paths, any other dialog through a scripted handler (which sets its
// fields and gives the id it ends with). Every dialog is recorded; a dialog
// without a scripted answer is cancelled, so a test never waits.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "core/ui/talFileDialog.h"
#include "core/ui/talSummaryDialog.h"
#include "talAnswerQueue.h"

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
        long style = 0;   // a message's buttons and default button (wxNO_DEFAULT, ...)
        wxString fileName;   // the name a file dialog proposes
    };

    talDialogScript() { Register(); }
    ~talDialogScript() override { Unregister(); }

    std::deque<int> answers;      // wxID_YES, wxID_NO, wxID_CANCEL, ...
    std::deque<wxArrayString> files;   // the paths chosen in the next talFileDialog
    std::deque<std::function<int(wxDialog*)>> handlers;   // the next other dialog
    std::vector<Asked> asked;
    // Called with each dialog before it is answered (its size, its buttons).
    std::function<void(wxDialog*)> inspect;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (inspect)
            inspect(dialog);
        // A summary reads as a message with its OK button.
        if (auto* summary = dynamic_cast<talSummaryDialog*>(dialog)) {
            asked.push_back({"message", summary->getText(), {}, summary->GetTitle(), {}, {}, {}, wxOK, {}});
            talTakeAnswer<int>(answers, wxID_OK);
            return wxID_OK;
        }
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            // The toolkit keeps the labels' mnemonics in its own form ("_" for "&").
            auto label = [](wxString text) {
                text.Replace("_", "&");
                return text;
            };
            asked.push_back({"message", message->GetMessage(), message->GetExtendedMessage(), message->GetCaption(),
                             label(message->GetYesLabel()), label(message->GetNoLabel()),
                             label(message->GetCancelLabel()), message->GetMessageDialogStyle(), {}});
            return talTakeAnswer<int>(answers, wxID_CANCEL);
        }
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
            // The native dialog gives no path unless it really runs: only ours takes an answer.
            asked.push_back({"file", file->GetMessage(), file->GetWildcard(), {}, {}, {}, {}, 0, {}});
            if (!file->HasFlag(wxFD_MULTIPLE))
                asked.back().fileName = file->GetFilename();
            auto* ours = dynamic_cast<talFileDialog*>(file);
            if (!ours || files.empty())
                return wxID_CANCEL;
            ours->setAnswer(files.front());
            files.pop_front();
            return wxID_OK;
        }
        asked.push_back({dialog->GetTitle(), {}, {}, {}, {}, {}, {}, 0, {}});
        if (handlers.empty())
            return wxID_CANCEL;
        const std::function<int(wxDialog*)> handler = handlers.front();
        handlers.pop_front();
        return handler(dialog);
    }
    void Exit(wxDialog*) override {}
};

// A handler that answers the separator choice with its first entry (";") and
// cancels any other dialog.
inline int talFirstSeparator(wxDialog* shown)
{
    auto* choice = dynamic_cast<wxSingleChoiceDialog*>(shown);
    if (!choice)
        return wxID_CANCEL;
    choice->SetSelection(0);
    return wxID_OK;
}
