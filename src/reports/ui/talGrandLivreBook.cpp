#include "reports/ui/talGrandLivreBook.h"

#include <wx/fs_mem.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "core/talScriptText.h"
#include "document/talGrandLivreData.h"
#include "page/talMemoryResources.h"

talGrandLivreBook::talGrandLivreBook(wxWindow* parent, talDocument* document, talGrandLivreData* ledger)
    : talReportPage(parent, ledger && ledger->isBudgetGL(), "gl.xml", false), m_ledger(ledger)
{
    setDocument(document);
    if (m_ledger)
        m_report = std::make_unique<talGrandLivreReport>(*m_ledger);
}

talGrandLivreBook::~talGrandLivreBook()
{
    removeParts();
}

wxXmlNode* talGrandLivreBook::generate(wxString filter)
{
    fillAmountFormat();
    return m_report ? m_report->generate(filter) : nullptr;
}

void talGrandLivreBook::generateText(const wxString& filter, std::string& out)
{
    fillAmountFormat();
    wxBusyCursor busy;
    m_data.clear();
    if (m_report)
        m_report->generateText(filter, m_data);
    m_firstEnd = partEnd(m_firstPart);
    m_partsSent = 0;
    removeParts();
    m_partEnds.clear();
    for (std::size_t at = m_firstEnd; at < m_data.size(); at = m_partEnds.back())
        m_partEnds.push_back(partEnd(at + m_nextPart));
    // Each generation's parts have names of their own: the engine never takes an older one from its cache.
    static unsigned generations = 0;
    m_generation = ++generations;
    const wxString prefix = wxString::Format("gl-%u-", m_generation);
    replace("@glReceived", wxString::Format("%zu", m_firstEnd));
    replace("@glTotal", wxString::Format("%zu", m_data.size()));
    replace("@glParts", m_partEnds.empty() ? wxString() : "memory:" + prefix);
    replace("@glPartCount", wxString::Format("%zu", m_partEnds.size()));
    out.append(m_data, 0, m_firstEnd);
    // The parts are published once the page with the first part is: the first
    // screen does not wait for them (the page asks again for a part not there yet).
    if (!m_partEnds.empty() && m_webView) {
        const std::weak_ptr<int> alive = m_alive;
        const unsigned generation = m_generation;
        m_webView->CallAfter([this, alive, generation, prefix] {
            if (!alive.expired() && generation == m_generation)
                publishParts(prefix);
        });
    }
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
    script += ", " + std::to_string(from) + ", " + std::to_string(to) + ", " + std::to_string(m_data.size()) + ")";
    return script;
}

void talGrandLivreBook::publishParts(const wxString& prefix)
{
    removeParts();
    std::size_t from = m_firstEnd;
    for (std::size_t i = 0; i < m_partEnds.size(); ++i) {
        const std::string script = partScript(from, m_partEnds[i]) + ";\n";
        const wxString name = wxString::Format("%s%zu.js", prefix, i);
        wxMemoryFSHandler::AddFileWithMimeType(name, script.data(), script.size(), "text/javascript");
        m_partFiles.push_back(name);
        from = m_partEnds[i];
    }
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
    if (m_firstEnd >= m_data.size())
        return true;
    // The page says how much it has; a part it loads meanwhile, already sent, is ignored by it.
    wxString received;
    if (!view->RunScript("typeof talReport === 'object' ? talReport.received() : -1", &received))
        return false;
    unsigned long at = 0;
    if (!received.ToULong(&at))
        return false;
    while (at < m_data.size()) {
        const std::size_t to = partEnd(at + m_nextPart);
        ++m_partsSent;
        const std::string script = partScript(at, to);
        if (!view->RunScript(wxString::FromUTF8(script.data(), script.size()), &received) || !received.ToULong(&at) ||
            at < to)
            return false;
    }
    return true;
}

wxString talGrandLivreBook::exporter() const
{
    return m_report ? m_report->exporter() : wxString();
}

bool talGrandLivreBook::isBudgetGL() const
{
    return m_ledger && m_ledger->isBudgetGL();
}
