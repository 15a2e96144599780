// The general-ledger page: the posted ledger of the journal list, shown for the
// working period through the template "gl.xml". The ledger itself
// (talGrandLivreData) belongs to the accounting controller, which posts it; the
// page reads it as last posted and never posts.
//
// A large ledger's data is tens of megabytes. Only its first part (enough for
// the first screen) is written before the page, which is published with it;
// the rest is written in steps once the page is on its way and published
// beside it as scripts of about a megabyte each ("gl-<n>-<part>.js", each
// calling talReport.receive), which the page loads one after the other once it
// has shown its first screen, showing its own progress; the window answers
// meanwhile. Printing, the PDF and the text search first send the page what it
// lacks (renderAllRows); the CSV text is made when the export asks for it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "reports/talGrandLivreReport.h"
#include "reports/ui/talReportPage.h"

class talDocument;
class talGrandLivreData;
class wxTimer;

class talGrandLivreBook : public talReportPage {
public:
    // The page area, the document and the journal list's ledger (talJournal::setLedger,
    // talAccounting::getGrandLivre), whose budget flag is the journal list's.
    talGrandLivreBook(wxWindow* parent, talDocument* document, talGrandLivreData* ledger);
    ~talGrandLivreBook() override;

    // The ";" text of the last generation (the CSV of the view).
    wxString exporter() const;

    // The bytes of the page's first part, and of each part after it (each
    // part then runs on to the end of a tag).
    void setPartSizes(std::size_t first, std::size_t next);
    // The last generation's data written so far, in bytes; how many bytes the
    // page was published with; how many parts renderAllRows had to send itself.
    std::size_t dataSize() const { return m_data.size(); }
    std::size_t firstPartSize() const { return m_firstEnd; }
    int partsSent() const { return m_partsSent; }

protected:
    // The ledger's data written straight as text: no tree of every operation.
    // Only the first part goes into the page.
    void generateText(const wxString& filter, std::string& out) override;
    bool sendRemainingData() override;

private:
    // Where a part that would end at that offset ends: after the next tag.
    std::size_t partEnd(std::size_t at) const;
    // The script that gives the page the data from..to.
    std::string partScript(std::size_t from, std::size_t to) const;
    // The data's size as the page is told it: a guess, larger than what is
    // written, until everything is written.
    std::size_t totalForPage() const;
    // The next step of the writing, once the page is loaded (the engine asks
    // this thread for its files meanwhile); a step writes about a part more
    // and publishes what it wrote, and says whether more is to come.
    void queueNextStep();
    bool writeAndPublish();
    void removeParts();

    talGrandLivreData* m_ledger;
    std::unique_ptr<talGrandLivreReport> m_report;
    std::string m_data;
    std::size_t m_firstEnd = 0;
    std::size_t m_firstPart = 64 * 1024;
    std::size_t m_nextPart = 1024 * 1024;
    // The bytes published so far (the first part and the parts after it), the
    // in-memory files of the parts and their names' start.
    std::size_t m_published = 0;
    std::vector<wxString> m_partFiles;
    wxString m_partPrefix;
    // The steps of the writing, once the page has loaded.
    std::unique_ptr<wxTimer> m_stepTimer;
    int m_partsSent = 0;
};
