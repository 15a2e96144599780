// What the web shell tells and asks the user. A message is shown at once, not
// at the next mouse or key event (much of the shell's work is done from the
// web engine's calls, after which the toolkit would not look at its log
// before something else happens); a question waits for the one before it;
// every text is wrapped to fit the screen, long names and paths included.
#pragma once

#include <deque>
#include <functional>

#include <wx/longlong.h>

#include <wx/event.h>
#include <wx/log.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include "online/talRefusals.h"
#include "page/ui/talSavedFile.h"

class wxWindow;

// The text in lines no wider than part of the screen, measured in the
// dialogs' font; a word longer than a line is cut.
wxString talWrapToScreen(const wxString& text);

// Logs the text, wrapped, at that level and has the log shown at once.
void talTell(wxLogLevel level, const wxString& text);
// Has what was logged shown at once.
void talShowLogNow();

// The yes-or-no questions of a window, one on the screen at a time, each over
// that window and asked once the event that asked has returned: one asked
// while another is open waits for it. No question is ever over another
// window, which may go while the question is open (a download's progress).
class talQuestions {
public:
    explicit talQuestions(wxWindow* owner) : m_owner(owner) {}
    talQuestions(const talQuestions&) = delete;
    talQuestions& operator=(const talQuestions&) = delete;

    // `onYes` runs when the user answers yes.
    void ask(const wxString& caption, const wxString& text, std::function<void()> onYes);
    // The same with buttons of their own and « Non » (`noLabel`) as the default
    // answer: Entrée does not run `onYes`.
    void askNoByDefault(const wxString& caption, const wxString& text, const wxString& yesLabel,
                        const wxString& noLabel, std::function<void()> onYes);
    // Work that asks when its turn comes, what it asks about made then (what
    // came meanwhile told with it); it asks through `ask`, at once.
    void inTurn(std::function<void(const talYesNoAsker& ask)> work);

private:
    struct Question {
        wxString caption;
        wxString text;
        long style;
        wxString yesLabel;
        wxString noLabel;
    };
    // Asks a question within the turn; true on « Oui ».
    using Ask = std::function<bool(const Question&)>;
    void queue(std::function<void(const Ask&)> work);
    void schedule();
    void askNext();

    wxWindow* m_owner;
    std::deque<std::function<void(const Ask&)>> m_waiting;   // in the order they came
    bool m_asking = false;
    bool m_scheduled = false;
};

// What a piece of work that a page may cause again and again logs (a
// description refused): told once while it repeats, and in at most
// talPageBoxesPerMinute boxes a minute whatever the texts. The same messages
// coming again within talRepeatQuietMs of their last coming are not told
// again; past the bound nothing is told until the minute is over.
constexpr long talRepeatQuietMs = 5000;
constexpr int talPageBoxesPerMinute = 3;
class talToldOnceWhileRepeated {
public:
    // True when what the work logged was past the bound (and not told).
    bool run(const std::function<void()>& work);

private:
    wxString m_last;
    wxLongLong m_lastAt = 0;
    std::deque<wxLongLong> m_toldAt;   // the boxes of the last minute
};
// Has talToldOnceWhileRepeated read the time, in milliseconds, from `clock`
// in place of the local clock (an empty function gives the local clock back).
void talSetPageErrorsClockForTesting(std::function<wxLongLong()> clock);

// Has the toolkit's log shown in one box at a time: what is logged while a
// box is open waits for it to close, so boxes never stack one inside another.
// Replaces the toolkit's own log window; any other log target stays.
void talShowLogInOneBox();

// A refusal of the web shell (what a page asked for and did not get), sent to
// the shell as a command event from `from` (one of its tabs, or itself): its
// int is the talRefusalKind, its string the text, cut first to
// talRefusalTextChars (talBoundedRefusal). The text is logged at once at
// status level (the window's status line, never a box).
wxDECLARE_EVENT(TAL_REFUSAL_EVENT, wxCommandEvent);
void talRefuse(wxWindow* from, talRefusalKind kind, const wxString& text);

// The shell's one window of refusals, over `parent`'s lower right corner and
// never modal: shows `text` in place of what it showed; when it does not show,
// it is made and shown (without taking the focus) only when `show`.
void talShowRefusals(wxWeakRef<wxWindow>& notice, wxWindow* parent, const wxString& text, bool show);
