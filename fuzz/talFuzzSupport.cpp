/*
 * Supports the fuzz targets: it sets up the toolkit once and sends its log into a vector, so that
 * messages can be compared rather than printed, and it runs cross-checks on document texts. Every
 * read first drains the log through talFuzzTakeMessages and drains it again afterwards, so each
 * Reading holds only its own messages. talFuzzCheckDocumentText compares the two scanning modes,
 * then the fast and streaming routes, then a save-and-reread round trip. talFuzzCheckSavedImport
 * puts the kept accounts and entries into a fixed empty book, saves it, and reopens the text
 * through both routes. talFuzzSetUp must run first, or nothing is captured.
 */
#include "talFuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "chart/talChartFile.h"
#include "document/talArticle.h"
#include "document/talDocumentReader.h"
#include "document/talDocumentWriter.h"
#include "document/talXmlScanner.h"
#include "talFastRoute.h"
#include "talXmlCallTrace.h"
#include "talWrittenText.h"

namespace {

// Keeps each message as its numeric level, a space and the text, so comparing two routes' messages
// also compares their severity.
class talFuzzLog : public wxLog {
public:
    std::vector<wxString> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        messages.push_back(wxString::Format("%lu ", level) + text);
    }
};

// Stays null until talFuzzSetUp; after that the toolkit's log machinery holds it as the active
// target.
talFuzzLog* g_log = nullptr;

// The outcome of one read: whether it succeeded, the saved text (empty unless ok), the repaired
// flag and the messages logged during the read.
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
        r.text = talWrittenText(document, journals);
    r.messages = talFuzzTakeMessages();
    return r;
}

// Copies the input into a talTextBuffer for the fast route. If the buffer is not ok, it returns
// false and leaves r untouched.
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
    r.ok = talReadByFastRoute(buffer, document, journals, r.repaired);
    if (r.ok)
        r.text = talWrittenText(document, journals);
    r.messages = talFuzzTakeMessages();
    // A decline must be silent: if the fast route refuses a text and has also logged something,
    // the run stops.
    if (!r.ok && !r.messages.empty())
        talFuzzFail("the fast route declined a text but logged", r.messages.front().utf8_string());
    return r.ok;
}

// Puts a newline after every message, so "a" and "b" become "a\nb\n"; an empty list gives an empty
// string.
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
    // Blanks are dropped outside tags only, and that includes blanks inside text content. For
    // example "<a> x <b k='1'/></a>" becomes "<a>x<b k='1'/></a>", keeping the space inside the
    // tag.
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
    // The static flag makes set-up run once per process, because every fuzz input calls it. A
    // failed wxInitialize aborts the process.
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!wxInitialize())
        std::abort();
    g_log = new talFuzzLog;
    // SetActiveTarget returns the previous target, which is deleted here.
    delete wxLog::SetActiveTarget(g_log);
    // With the maximum level and verbose mode on, every message reaches the capture.
    wxLog::SetLogLevel(wxLOG_Max);
    wxLog::SetVerbose(true);
    // Messages are kept as they come: the toolkit must not add time stamps.
    wxLog::DisableTimestamp();
}

std::vector<wxString> talFuzzTakeMessages()
{
    if (g_log == nullptr)
        return {};
    // Flushing first makes buffered messages reach DoLogTextAtLevel before the swap, which leaves
    // the store empty.
    wxLog::FlushActive();
    std::vector<wxString> out;
    out.swap(g_log->messages);
    return out;
}

void talFuzzFail(const std::string& what, const std::string& detail)
{
    std::fprintf(stderr, "\n*** %s\n%s\n", what.c_str(), detail.c_str());
    // Aborting makes the fuzzer record the input as a crash, with the reason already printed to
    // stderr.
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
    // The route comparison runs only when the fast route accepts the text.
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
    // The round trip needs a text that the streaming route accepts.
    if (!reference.ok)
        return;
    // Saving what was read and reading it again gives the same text.
    const Reading again = streaming(reference.text.data(), reference.text.size());
    if (!again.ok)
        talFuzzFail("a saved document does not read back", joined(again.messages) + "\n" + reference.text);
    if (withoutBlanksBetweenTags(again.text) != withoutBlanksBetweenTags(reference.text))
        talFuzzFail("a saved document reads back differently", "first:\n" + reference.text + "\nagain:\n" + again.text);
}

// The written text is discarded. Draining the log afterwards keeps this read's messages out of
// whatever the target checks next.
void talFuzzOpenDocumentText(const char* data, std::size_t size)
{
    wxXmlDocument document;
    talDocumentReader::Journals journals;
    bool repaired = false;
    if (talDocumentReader::parse(data, size, document, journals, repaired))
        talWrittenText(document, journals);
    talFuzzTakeMessages();
}

namespace {

// An entry's texts as a save writes them and a reading gives them back.
wxString entryFields(const talArticle& entry)
{
    // Fields are joined with '|', and an invalid value date is written as "-". Each line then adds
    // "|D " or "|C " followed by its number, value, label and reference.
    wxString text = entry.getDescription() + "|" + entry.storedReference() + "|" + entry.getLettrage() + "|"
                    + (entry.getValueDate().IsValid() ? entry.getValueDate().FormatISODate() : wxString("-"));
    for (const auto& line : entry.getMouvements())
        text << "|" << (line->getType() == TAL_MVT_DEBIT ? "D " : "C ") << line->getNumber() << " " << line->value()
             << " " << line->getLabel() << " " << line->storedReference();
    return text;
}

// The chart's accounts as "number:title", in document order.
void chartFields(const wxXmlNode* node, std::vector<wxString>& out)
{
    // Walks depth first: a compt nested in a compt follows its parent, and children with any other
    // name are skipped together with their subtrees.
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() != "compt")
            continue;
        out.push_back(child->GetAttribute("num") + ":" + child->GetAttribute("nom"));
        chartFields(child, out);
    }
}

struct Book {
    std::vector<wxString> accounts;
    std::vector<wxString> entries;
    // Order matters: the same accounts or entries in another order are not equal.
    bool operator==(const Book& other) const { return accounts == other.accounts && entries == other.entries; }
};

Book bookOf(const wxXmlDocument& document, const talDocumentReader::Journals& journals)
{
    Book book;
    const wxXmlNode* root = document.GetRoot();
    // The root's first child is taken as the exercice, and only its plan_comptable children are
    // read. A missing root yields an empty book.
    const wxXmlNode* exercice = root ? root->GetChildren() : nullptr;
    for (const wxXmlNode* child = exercice ? exercice->GetChildren() : nullptr; child; child = child->GetNext())
        if (child->GetName() == "plan_comptable")
            chartFields(child, book.accounts);
    for (const auto& journal : journals)
        for (const auto& entry : journal->getArticles())
            book.entries.push_back(entryFields(*entry));
    return book;
}

std::string describe(const Book& book)
{
    std::string out;
    for (const wxString& a : book.accounts)
        out += "account " + a.utf8_string() + "\n";
    for (const wxString& e : book.entries)
        out += "entry " + e.utf8_string() + "\n";
    return out;
}

}  // namespace

void talFuzzCheckSavedImport(const talFuzzKept& kept)
{
    // What the target logged so far is its own: kept aside, put back at the end.
    std::vector<wxString> pending = talFuzzTakeMessages();
    static const char skeleton[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><talliro><exercice plan=\"P\" model=\"M\"><plan_comptable/>"
        "<livre_journal><journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Journal des imports\"/>"
        "</livre_journal></exercice></talliro>";
    wxXmlDocument document;
    talDocumentReader::Journals journals;
    bool repaired = false;
    // sizeof counts the terminating null, hence the minus one. The skeleton must give exactly one
    // journal, which receives all the entries.
    if (!talDocumentReader::parse(skeleton, sizeof skeleton - 1, document, journals, repaired) || journals.size() != 1)
        talFuzzFail("the empty book does not read");
    // The first child of exercice, which in the skeleton is plan_comptable.
    talChartIndex chart(document.GetRoot()->GetChildren()->GetChildren());
    for (const auto& account : kept.accounts)
        talAddAccountByNumber(chart, account.first, account.second);
    for (const talArticle* entry : kept.entries)
        if (talJrnData::isWritten(*entry))
            journals[0]->getArticles().add(*entry);
    // Taken before saving: this is what both reopenings must reproduce.
    const Book held = bookOf(document, journals);
    const std::string text = talWrittenText(document, journals);
    // Discards the save's own messages, so the check that follows sees only those of the
    // reopenings.
    talFuzzTakeMessages();

    wxXmlDocument streamed;
    talDocumentReader::Journals streamedJournals;
    if (!talDocumentReader::parseStreaming(text.data(), text.size(), streamed, streamedJournals, repaired))
        talFuzzFail("a saved import does not open", joined(talFuzzTakeMessages()) + text);
    const Book back = bookOf(streamed, streamedJournals);
    if (!(back == held))
        talFuzzFail("a saved import opens with other accounts or entries",
                    "kept:\n" + describe(held) + "opened:\n" + describe(back));
    talTextBuffer buffer(text.size());
    std::copy(text.begin(), text.end(), buffer.data());
    buffer.setSize(text.size());
    wxXmlDocument quick;
    talDocumentReader::Journals quickJournals;
    // The fast route may decline the text; the comparison applies only when it accepts.
    if (talReadByFastRoute(buffer, quick, quickJournals, repaired) && !(bookOf(quick, quickJournals) == held))
        talFuzzFail("the fast route opens a saved import with other accounts or entries", describe(held));
    const std::vector<wxString> messages = talFuzzTakeMessages();
    if (!messages.empty())
        talFuzzFail("a saved import logged a message when it opened", messages.front().utf8_string());
    // Puts the set-aside messages back into the store, in their original order.
    for (const wxString& message : pending)
        g_log->messages.push_back(message);
}
