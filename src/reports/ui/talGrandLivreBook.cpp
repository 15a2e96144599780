#include "reports/ui/talGrandLivreBook.h"

#include <wx/fs_mem.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "core/talScriptText.h"
#include "document/talGrandLivreData.h"
#include "page/talMemoryResources.h"

namespace {

// How long the writing waits while the page is still loading.
constexpr int kBusyPageWaitMs = 20;

}  // namespace

talGrandLivreBook::talGrandLivreBook(wxWindow* parent, talDocument* document, talGrandLivreData* ledger)
    : talReportPage(parent, ledger && ledger->isBudgetGL(), "gl.xml", false), m_ledger(ledger)
{
    setDocument(document);
    followLedger(ledger);
    if (m_ledger)
        m_report = std::make_unique<talGrandLivreReport>(*m_ledger);
}

talGrandLivreBook::~talGrandLivreBook()
{
    m_stepTimer.reset();
    removeParts();
}

void talGrandLivreBook::generateText(const wxString& filter, std::string& out)
{
    fillAmountFormat();
    m_data.clear();
    m_partsSent = 0;
    removeParts();
    // Each generation's parts have names of their own: the engine never takes an older one from its cache.
    static unsigned generations = 0;
    m_partPrefix = wxString::Format("gl-%u-", ++generations);
    if (!m_report) {
        m_firstEnd = 0;
        replace("@glReceived", "0");
        replace("@glTotal", "0");
        replace("@glParts", wxString());
        return;
    }
    // Only what the first screen needs is written before the page: the rest
    // is written and published in steps once the page is on its way.
    m_report->startText(filter, m_data);
    m_report->writeText(m_firstPart);
    m_firstEnd = partEnd(m_firstPart);
    m_published = m_firstEnd;
    replace("@glReceived", wxString::Format("%zu", m_firstEnd));
    replace("@glTotal", wxString::Format("%zu", totalForPage()));
    replace("@glParts", m_firstEnd < totalForPage() ? "memory:" + m_partPrefix : wxString());
    out.append(m_data, 0, m_firstEnd);
    if (m_firstEnd < totalForPage())
        queueNextStep();
}

std::size_t talGrandLivreBook::totalForPage() const
{
    return m_report ? m_report->estimatedTextSize() : m_data.size();
}

void talGrandLivreBook::queueNextStep()
{
    if (!m_webView)
        return;
    if (!m_stepTimer) {
        m_stepTimer = std::make_unique<wxTimer>();
        m_stepTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // The page's own loading first: its requests are served by this thread.
            if (m_webView && m_webView->IsBusy())
                m_stepTimer->StartOnce(kBusyPageWaitMs);
            else if (writeAndPublish())
                m_stepTimer->StartOnce(1);
        });
    }
    m_stepTimer->StartOnce(kBusyPageWaitMs);
}

bool talGrandLivreBook::writeAndPublish()
{
    if (!m_report || m_report->textStale())
        return false;
    const bool complete = m_report->writeText(m_published + m_nextPart);
    // The parts the data written so far makes (it ends with a tag): the last
    // one may be shorter than a part when more is to come.
    while (m_published < m_data.size()) {
        const std::size_t to = partEnd(m_published + m_nextPart);
        const std::string script = partScript(m_published, to) + ";\n";
        const wxString name = wxString::Format("%s%zu.js", m_partPrefix, m_partFiles.size());
        wxMemoryFSHandler::AddFileWithMimeType(name, script.data(), script.size(), "text/javascript");
        m_partFiles.push_back(name);
        m_published = to;
    }
    return !complete;
}

std::size_t talGrandLivreBook::partEnd(std::size_t at) const
{
    if (at >= m_data.size())
        return m_data.size();
    // A '>' ends a tag: the writer escapes it in texts and attribute values.
    const std::size_t close = m_data.find('>', at);
    return close == std::string::npos ? m_data.size() : close + 1;
}

std::string talGrandLivreBook::partScript(std::size_t from, std::size_t to) const
{
    std::string script = "talReport.receive(";
    talAppendJsStringLiteral(m_data.data() + from, to - from, script);
    script += ", " + std::to_string(from) + ", " + std::to_string(to) + ", " + std::to_string(totalForPage()) + ")";
    return script;
}

void talGrandLivreBook::removeParts()
{
    for (const wxString& name : m_partFiles)
        talRemoveMemoryFile(name);
    m_partFiles.clear();
}

void talGrandLivreBook::setPartSizes(std::size_t first, std::size_t next)
{
    m_firstPart = first;
    m_nextPart = next > 0 ? next : 1;
}

bool talGrandLivreBook::sendRemainingData()
{
    wxWebView* view = liveWebView();
    if (!view)
        return false;
    // What is still to write, at once: a ledger posted again since is not the page's any more.
    if (m_report && !m_report->writeText(static_cast<std::size_t>(-1)))
        return false;
    if (m_firstEnd >= m_data.size())
        return true;
    // The page says how much it has. It may take a part of its own meanwhile,
    // which moves it on past the one sent here (then ignored): what counts is
    // that it moves on.
    auto received = [view](unsigned long& at) {
        wxString text;
        return view->RunScript("typeof talReport === 'object' ? talReport.received() : -1", &text) &&
               text.ToULong(&at);
    };
    unsigned long at = 0;
    if (!received(at))
        return false;
    while (at < m_data.size()) {
        const std::size_t to = partEnd(at + m_nextPart);
        ++m_partsSent;
        const std::string script = partScript(at, to);
        wxString result;
        unsigned long now = 0;
        if (!view->RunScript(wxString::FromUTF8(script.data(), script.size()), &result))
            return false;
        if ((!result.ToULong(&now) || now < to) && !received(now))
            return false;
        if (now <= at)
            return false;
        at = now;
    }
    return true;
}

wxString talGrandLivreBook::exporter() const
{
    return m_report ? m_report->exporter() : wxString();
}
