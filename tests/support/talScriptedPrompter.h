// Start-up's questions answered from lists a test gives, each question recorded.
#pragma once

#include <deque>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "startup/ui/talStartupPrompter.h"

// Answers start-up's questions from lists given by the test and records them.
class talScriptedPrompter : public talStartupPrompter {
public:
    // One recorded question; kind is "choice", "save", "open", "text" or "confirm", and fields
    // that kind does not use stay empty, with preselected at -1.
    struct Question {
        wxString kind;
        wxString caption;
        wxString message;
        wxArrayString items;
        int preselected = -1;
        wxString wildcard;
    };

    std::deque<int> choices;
    // One queue serves both save and open questions, so its answers are taken in the order those
    // questions come, whichever kind each is.
    std::deque<wxString> paths;
    std::deque<bool> confirmations;
    std::deque<wxString> texts;
    std::vector<Question> asked;

    int chooseOne(const wxString& caption, const wxString& message, const wxArrayString& items,
                  int preselected) override
    {
        asked.push_back({"choice", caption, message, items, preselected, {}});
        // With no choice left, -1 is returned, as for a cancelled choice.
        return next(choices, -1);
    }
    wxString chooseNewFile(const wxString& message, const wxString& wildcard) override
    {
        asked.push_back({"save", {}, message, {}, -1, wildcard});
        return next(paths, wxString());
    }
    wxString chooseExistingFile(const wxString& message, const wxString& wildcard) override
    {
        asked.push_back({"open", {}, message, {}, -1, wildcard});
        return next(paths, wxString());
    }
    // An entry "(cancel)" cancels the dialog.
    bool enterText(const wxString& caption, const wxString& message, const wxString& initial,
                   wxString& entered) override
    {
        // The initial text is recorded as the single item of items.
        asked.push_back({"text", caption, message, wxArrayString(1, &initial), -1, {}});
        // An empty queue gives "(cancel)", so entered holds "(cancel)" and false is returned; a
        // queued "(cancel)" does the same.
        entered = next(texts, wxString("(cancel)"));
        return entered != "(cancel)";
    }
    bool confirm(const wxString& caption, const wxString& message) override
    {
        asked.push_back({"confirm", caption, message, {}, -1, {}});
        // No confirmation left answers false.
        return next(confirmations, false);
    }

private:
    // Takes the oldest answer off the queue, or gives the cancelled value when none is left; each
    // caller records its question first, so asked also holds unanswered ones.
    template <typename T>
    static T next(std::deque<T>& answers, T cancelled)
    {
        if (answers.empty())
            return cancelled;
        T value = answers.front();
        answers.pop_front();
        return value;
    }
};
