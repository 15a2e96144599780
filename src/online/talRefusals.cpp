#include "online/talRefusals.h"

namespace {

// Texts said within the period that are kept to know them again; past that
// many (a page that changes its text each time), the oldest are forgotten.
constexpr size_t talRefusalTextsKept = 256;

} // namespace

wxString talBoundedRefusal(const wxString& text)
{
    if (text.length() <= talRefusalTextChars)
        return text;
    // The end says why: a sentence's worth of it is kept.
    constexpr size_t endChars = 100;
    const wxString cut = wxString::FromUTF8("\u2026");
    return text.Left(talRefusalTextChars - endChars - cut.length()) + cut + text.Right(endChars);
}

bool talRefusalRecord::note(talRefusalKind kind, const wxString& text, long long nowMs)
{
    ++m_count;
    Kind& of = m_kinds[kind];
    of.last = text;
    ++of.count;
    for (auto it = m_saidAt.begin(); it != m_saidAt.end();) {
        if (nowMs - it->second >= talRefusalQuietMs)
            it = m_saidAt.erase(it);
        else
            ++it;
    }
    const auto key = std::make_pair(kind, text);
    if (m_saidAt.count(key))
        return false;
    if (m_saidAt.size() >= talRefusalTextsKept) {
        auto oldest = m_saidAt.begin();
        for (auto it = m_saidAt.begin(); it != m_saidAt.end(); ++it) {
            if (it->second < oldest->second)
                oldest = it;
        }
        m_saidAt.erase(oldest);
    }
    m_saidAt[key] = nowMs;
    return true;
}

wxString talRefusalRecord::summary() const
{
    wxString text;
    for (const auto& [kind, of] : m_kinds) {
        if (!text.empty())
            text += '\n';
        text += of.last;
        if (of.count > 1)
            text += wxString::Format(" (%zu fois)", of.count);
    }
    return text;
}
