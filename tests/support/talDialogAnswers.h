// Answers the modal dialogs of a window test instead of the user, through a
// function of the dialog, and records what was asked.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

// A modal question seen by the test instead of the user.
struct talSeenDialog {
    wxString title;
    wxString message;
};

// Every dialog gets the function's id (wxID_NONE, or no function: cancelled).
class talDialogAnswers : public wxModalDialogHook {
public:
    explicit talDialogAnswers(std::function<int(wxDialog*)> answer) : m_answer(std::move(answer)) { Register(); }
    ~talDialogAnswers() override { Unregister(); }
    std::vector<talSeenDialog> seen;
    int asked = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++asked;
        talSeenDialog one{dialog->GetTitle(), wxString()};
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            one.title = box->GetCaption();
            one.message = box->GetMessage();
        }
        seen.push_back(one);
        const int id = m_answer ? m_answer(dialog) : wxID_CANCEL;
        return id == wxID_NONE ? wxID_CANCEL : id;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog*)> m_answer;
};

// Answers in turn from a list (then Cancel).
inline std::function<int(wxDialog*)> talAnswersInTurn(std::vector<int> answers)
{
    auto next = std::make_shared<std::size_t>(0);
    return [answers, next](wxDialog*) { return *next < answers.size() ? answers[(*next)++] : wxID_CANCEL; };
}
