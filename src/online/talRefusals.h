// What the web shell refuses its pages (a download, an address, a login
// prompt, one tab too many), and what the web engine lost of the session
// (its network process ended), said in one place that never takes the window:
// each refusal is kept with how often its kind came, and only one not said
// within talRefusalQuietMs is said again; a page that asks again and again
// fills no screen.
#pragma once

#include <cstddef>
#include <deque>
#include <map>

#include <wx/string.h>

enum class talRefusalKind { download, address, authentication, tab, session };

constexpr long long talRefusalQuietMs = 60000;

// The most characters a refusal's text keeps: what a page asked for may be
// far longer (an address of a megabyte), and no window could lay it out.
constexpr size_t talRefusalTextChars = 400;
// The text within that bound: a longer one keeps its beginning and its end
// (what was refused and why), its middle given as "…".
wxString talBoundedRefusal(const wxString& text);

class talRefusalRecord {
public:
    // Keeps a refusal that came at `nowMs` (milliseconds of any steady clock);
    // true when it is to be said: that text of that kind was not said within
    // talRefusalQuietMs.
    bool note(talRefusalKind kind, const wxString& text, long long nowMs);
    // Every refusal kept, said or not.
    size_t count() const { return m_count; }
    // For each kind that came, in the order of the kinds: its latest refusal,
    // and how many of that kind came when more than one. One line each.
    wxString summary() const;

private:
    struct Kind {
        wxString last;
        size_t count = 0;
    };
    std::map<talRefusalKind, Kind> m_kinds;
    using Key = std::pair<talRefusalKind, wxString>;
    // When each text was last said, those of the last period only, and the
    // same texts in the order they were said: the oldest are let go first
    // without going through them all at each refusal.
    std::map<Key, long long> m_saidAt;
    std::deque<std::pair<long long, Key>> m_saidInOrder;
    size_t m_count = 0;
};
