#include "online/ui/talShellMessages.h"

#include <typeinfo>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/time.h>
#include <wx/tokenzr.h>

#include "document/talHeldLog.h"

namespace {

// The widest a line may be: half the screen, never under 320 pixels.
int lineWidth()
{
    return std::max(320, wxDisplay(0u).GetClientArea().GetWidth() / 2);
}

} // namespace

wxString talWrapToScreen(const wxString& text)
{
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const int width = lineWidth();
    auto fits = [&dc, width](const wxString& line) { return dc.GetTextExtent(line).x <= width; };

    wxString wrapped;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t l = 0; l < lines.size(); ++l) {
        if (l)
            wrapped += '\n';
        wxString line;
        for (wxString word : wxSplit(lines[l], ' ', '\0')) {
            const wxString candidate = line.empty() ? word : line + ' ' + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.empty()) {
                wrapped += line + '\n';
                line.clear();
            }
            // A word wider than a line (a path, a file name) is cut where
            // its longest beginning that fits ends (sought by halves).
            while (!fits(word)) {
                size_t fitting = 1, tooLong = word.length();
                while (tooLong - fitting > 1) {
                    const size_t middle = fitting + (tooLong - fitting) / 2;
                    (fits(word.Left(middle)) ? fitting : tooLong) = middle;
                }
                wrapped += word.Left(fitting) + '\n';
                word = word.Mid(fitting);
            }
            line = word;
        }
        wrapped += line;
    }
    return wrapped;
}

void talShowLogNow()
{
    // The log is shown when the toolkit is idle; it is told there is work.
    wxWakeUpIdle();
}

void talTell(wxLogLevel level, const wxString& text)
{
    wxLogGeneric(level, "%s", talWrapToScreen(text));
    talShowLogNow();
}

void talQuestions::ask(const wxString& caption, const wxString& text, std::function<void()> onYes)
{
    inTurn([caption, text, onYes = std::move(onYes)](const talYesNoAsker& now) { now(caption, text, onYes); });
}

void talQuestions::askNoByDefault(const wxString& caption, const wxString& text, const wxString& yesLabel,
                                  const wxString& noLabel, std::function<void()> onYes)
{
    const Question question{caption, text, wxICON_WARNING | wxNO_DEFAULT, yesLabel, noLabel};
    queue([question, onYes = std::move(onYes)](const Ask& ask) {
        if (ask(question) && onYes)
            onYes();
    });
}

void talQuestions::inTurn(std::function<void(const talYesNoAsker& ask)> work)
{
    queue([work = std::move(work)](const Ask& ask) {
        work([&ask](const wxString& caption, const wxString& text, std::function<void()> onYes) {
            if (ask(Question{caption, text, wxICON_INFORMATION, wxString(), wxString()}) && onYes)
                onYes();
        });
    });
}

void talQuestions::queue(std::function<void(const Ask&)> work)
{
    m_waiting.push_back(std::move(work));
    schedule();
}

void talQuestions::schedule()
{
    if (m_scheduled || m_asking || m_waiting.empty() || !m_owner)
        return;
    m_scheduled = true;
    // After the event that asked: never inside the engine's call or the
    // handler of a window that a question would then outlive.
    m_owner->CallAfter([this] { askNext(); });
}

void talQuestions::askNext()
{
    m_scheduled = false;
    if (m_asking || m_waiting.empty())
        return;
    const std::function<void(const Ask&)> work = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_asking = true;
    // Held weakly across each question: the owner, and this with it, may go
    // while a question is open; then nothing of either is touched again.
    const wxWeakRef<wxWindow> owner(m_owner);
    work([&owner](const Question& question) {
        if (!owner)
            return false;
        wxMessageDialog dialog(owner.get(), talWrapToScreen(question.text), question.caption,
                               wxYES_NO | question.style | wxCENTRE);
        if (!question.yesLabel.empty())
            dialog.SetYesNoLabels(question.yesLabel, question.noLabel);
        const bool yes = dialog.ShowModal() == wxID_YES;
        if (owner)
            return yes;
        dialog.SetParent(nullptr);
        return false;
    });
    if (!owner)
        return;
    m_asking = false;
    schedule();
}

namespace {

std::function<wxLongLong()>& pageErrorsClock()
{
    static std::function<wxLongLong()> clock;
    return clock;
}

} // namespace

void talSetPageErrorsClockForTesting(std::function<wxLongLong()> clock)
{
    pageErrorsClock() = std::move(clock);
}

bool talToldOnceWhileRepeated::run(const std::function<void()>& work)
{
    talHeldLog held;
    work();
    const wxString text = held.text();
    if (text.empty())
        return false;
    const wxLongLong now = pageErrorsClock() ? pageErrorsClock()() : wxGetLocalTimeMillis();
    const bool repeated = text == m_last && now - m_lastAt < talRepeatQuietMs;
    m_last = text;
    m_lastAt = now;
    if (repeated)
        return false;
    while (!m_toldAt.empty() && now - m_toldAt.front() >= 60000)
        m_toldAt.pop_front();
    if (m_toldAt.size() >= static_cast<size_t>(talPageBoxesPerMinute))
        return true;
    m_toldAt.push_back(now);
    held.release();
    talShowLogNow();
    return false;
}

namespace {

// The toolkit's log window, never opened while one of its boxes is open.
class talOneBoxLog : public wxLogGui {
public:
    void Flush() override
    {
        if (m_showing)
            return;   // told once the open box is closed
        m_showing = true;
        wxLogGui::Flush();
        m_showing = false;
    }

private:
    bool m_showing = false;
};

} // namespace

void talShowLogInOneBox()
{
    wxLog* current = wxLog::GetActiveTarget();
    if (!current || typeid(*current) != typeid(wxLogGui))
        return;
    current->Flush();   // what was logged before is not lost
    delete wxLog::SetActiveTarget(new talOneBoxLog);
}

wxDEFINE_EVENT(TAL_REFUSAL_EVENT, wxCommandEvent);

void talRefuse(wxWindow* from, talRefusalKind kind, const wxString& asked)
{
    // Cut before anything lays it out.
    const wxString text = talBoundedRefusal(asked);
    // The log's status line, never a box of its own.
    wxLogGeneric(wxLOG_Status, "%s", text);
    if (!from)
        return;
    auto* event = new wxCommandEvent(TAL_REFUSAL_EVENT, from->GetId());
    event->SetInt(static_cast<int>(kind));
    event->SetString(text);
    event->SetEventObject(from);
    // Said once the engine's call that refused has returned; the event goes up to the shell.
    wxQueueEvent(from, event);
}

namespace {

// The refusals of the pages: one window that the user may close, updated in
// place, never modal.
class talRefusalNotice : public wxDialog {
public:
    explicit talRefusalNotice(wxWindow* parent)
        : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Demandes refusées"), wxDefaultPosition, wxDefaultSize,
                   wxCAPTION | wxCLOSE_BOX, "refus")
    {
        // The user may close it at any time: never the parent of a box the toolkit shows.
        SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_text = new wxStaticText(this, wxID_ANY, wxString());
        auto* close = new wxButton(this, wxID_CLOSE, "Fermer");
        sizer->Add(m_text, wxSizerFlags().Border(wxALL, 10));
        sizer->Add(close, wxSizerFlags().Right().Border(wxLEFT | wxRIGHT | wxBOTTOM, 10));
        SetSizer(sizer);
        SetEscapeId(wxID_CLOSE);
        close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    }

    void say(const wxString& text)
    {
        const wxString wrapped = talWrapToScreen(text);
        if (m_text->GetLabel() == wrapped)
            return;
        m_text->SetLabel(wrapped);
        GetSizer()->SetSizeHints(this);
        // In the lower right corner of the window, away from what the user types.
        const wxRect area = GetParent()->GetScreenRect();
        const wxSize size = GetSize();
        Move(area.GetRight() - size.x - 20, area.GetBottom() - size.y - 20);
    }

private:
    wxStaticText* m_text;
};

} // namespace

void talShowRefusals(wxWeakRef<wxWindow>& notice, wxWindow* parent, const wxString& text, bool show)
{
    auto* shown = dynamic_cast<talRefusalNotice*>(notice.get());
    if (shown && shown->IsBeingDeleted())
        shown = nullptr;
    if (!shown) {
        if (!show || !parent)
            return;
        shown = new talRefusalNotice(parent);
        notice = shown;
        shown->say(text);
        shown->ShowWithoutActivating();
        return;
    }
    shown->say(text);
}
