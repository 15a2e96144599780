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
    while (!m_saidInOrder.empty() && nowMs - m_saidInOrder.front().first >= talRefusalQuietMs) {
        m_saidAt.erase(m_saidInOrder.front().second);
        m_saidInOrder.pop_front();
    }
    Key key(kind, text);
    if (m_saidAt.count(key))
        return false;
    if (m_saidInOrder.size() >= talRefusalTextsKept) {
        m_saidAt.erase(m_saidInOrder.front().second);
        m_saidInOrder.pop_front();
    }
    m_saidAt[key] = nowMs;
    m_saidInOrder.emplace_back(nowMs, std::move(key));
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
