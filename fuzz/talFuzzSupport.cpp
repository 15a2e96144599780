#include "talFuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "document/talDocumentReader.h"
#include "document/talDocumentWriter.h"
#include "document/talXmlScanner.h"
#include "talXmlCallTrace.h"

namespace {

class talFuzzLog : public wxLog {
public:
    std::vector<wxString> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        messages.push_back(wxString::Format("%lu ", level) + text);
    }
};

talFuzzLog* g_log = nullptr;

struct Reading {
    bool ok = false;
    std::string text;
    bool repaired = false;
    std::vector<wxString> messages;
};

Reading streaming(const char* data, std::size_t size)
{
    Reading r;
    wxXmlDocument document;
    talDocumentReader::Journals journals;
    talFuzzTakeMessages();
    r.ok = talDocumentReader::parseStreaming(data, size, document, journals, r.repaired);
    if (r.ok)
        r.text = talDocumentWriter::text(document, journals);
    r.messages = talFuzzTakeMessages();
    return r;
}

bool fast(const char* data, std::size_t size, Reading& r)
{
    talTextBuffer buffer(size);
    if (!buffer.isOk())
        return false;
    if (size > 0)
        std::copy(data, data + size, buffer.data());
    buffer.setSize(size);
    wxXmlDocument document;
    talDocumentReader::Journals journals;
    talFuzzTakeMessages();
    r.ok = talDocumentReader::parseFast(buffer, document, journals, r.repaired);
    if (r.ok)
        r.text = talDocumentWriter::text(document, journals);
    r.messages = talFuzzTakeMessages();
    if (!r.ok && !r.messages.empty())
        talFuzzFail("the fast route declined a text but logged", r.messages.front().utf8_string());
    return r.ok;
}

std::string joined(const std::vector<wxString>& messages)
{
    std::string out;
    for (const wxString& m : messages)
        out += m.utf8_string() + "\n";
    return out;
}

// The text without the blanks between tags: saving indents mixed content (text
// beside elements) anew each time, as the toolkit's writer does, which is no
// change of the document's data.
std::string withoutBlanksBetweenTags(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool inTag = false;
    for (const char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag && (c == ' ' || c == '\n' || c == '\t' || c == '\r'))
            continue;
        out.push_back(c);
    }
    return out;
}

}  // namespace

void talFuzzSetUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!wxInitialize())
        std::abort();
    g_log = new talFuzzLog;
    delete wxLog::SetActiveTarget(g_log);
    wxLog::SetLogLevel(wxLOG_Max);
    wxLog::SetVerbose(true);
    // Messages are kept as they come: the toolkit must not add time stamps.
    wxLog::DisableTimestamp();
}

std::vector<wxString> talFuzzTakeMessages()
{
    if (g_log == nullptr)
        return {};
    wxLog::FlushActive();
    std::vector<wxString> out;
    out.swap(g_log->messages);
    return out;
}

void talFuzzFail(const std::string& what, const std::string& detail)
{
    std::fprintf(stderr, "\n*** %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

void talFuzzCheckDocumentText(const char* data, std::size_t size)
{
    // The scanning on a second thread makes the very calls of the scanning on this one.
    const std::string text(data, size);
    const std::string direct = talXmlScanTrace(text, talScanXmlInPlace);
    if (talXmlScanTrace(text, talXmlScanAlongside) != direct)
        talFuzzFail("the scanning alongside makes other calls", direct);
    const Reading reference = streaming(data, size);
    Reading quick;
    if (fast(data, size, quick)) {
        if (!reference.ok)
            talFuzzFail("the fast route took a text the streaming route refuses", joined(reference.messages));
        if (quick.text != reference.text)
            talFuzzFail("the routes read different documents", "fast:\n" + quick.text + "\nstreaming:\n" + reference.text);
        if (quick.messages != reference.messages)
            talFuzzFail("the routes tell different messages",
                        "fast:\n" + joined(quick.messages) + "streaming:\n" + joined(reference.messages));
        if (quick.repaired != reference.repaired)
            talFuzzFail("the routes disagree on repaired entries");
    }
    if (!reference.ok)
        return;
    // Saving what was read and reading it again gives the same text.
    const Reading again = streaming(reference.text.data(), reference.text.size());
    if (!again.ok)
        talFuzzFail("a saved document does not read back", joined(again.messages) + "\n" + reference.text);
    if (withoutBlanksBetweenTags(again.text) != withoutBlanksBetweenTags(reference.text))
        talFuzzFail("a saved document reads back differently", "first:\n" + reference.text + "\nagain:\n" + again.text);
}

void talFuzzOpenDocumentText(const char* data, std::size_t size)
{
    wxXmlDocument document;
    talDocumentReader::Journals journals;
    bool repaired = false;
    if (talDocumentReader::parse(data, size, document, journals, repaired))
        talDocumentWriter::text(document, journals);
    talFuzzTakeMessages();
}
