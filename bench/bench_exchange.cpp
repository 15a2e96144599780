// tal_bench's entry exchange commands: the program's own import and exports on a
// book, with the time of each stage on standard error.
//
//   tal_bench csv BOOK.talx OUT.csv                  the CSV export of every entry
//   tal_bench fec BOOK.talx OUT(.csv|.txt) [START]   the FEC of the book's last year, the
//                                                    period bar's start on START (YYYY-MM-DD)
//   tal_bench import BOOK.talx LAYOUT FILE OUT.talx [--answers LETTERS]
//                                                    FILE imported into BOOK, the questions answered
//                                                    by LETTERS in the order asked (o Oui, n Non,
//                                                    a Annuler), past them each its default answer;
//                                                    saved as OUT
//   tal_bench journals N BOOK.talx DIR               an entry file of N entries, each naming a
//                                                    journal of its own (a shifted column), made in
//                                                    DIR and imported into BOOK, the journals made
//   tal_bench trialbalance BOOK.talx FILE OUT.talx [START END] [--elements N] [--entry] [--answers LETTERS]
//                                                    the trial balance FILE imported into BOOK as the
//                                                    window imports it with the choices it offers
//                                                    first (opening balances into the book's opening
//                                                    balance, movements as an entry; ";"), its dates
//                                                    START and END (YYYY-MM-DD) when given, else those
//                                                    it shows first; N the elements' choice in the
//                                                    dialog's order (0 balances and movements, 1
//                                                    balances, 2 movements, 3 closing balances),
//                                                    --entry « Générer une écriture comptable »; the
//                                                    questions answered as for import, and after a
//                                                    « Oui » to the group lines' question one digit
//                                                    per line picks its sub-account (1 the first
//                                                    listed); saved as OUT
//   tal_bench reverse BOOK.talx PIECE OUT.talx [--answers LETTERS]
//                                                    « Contre-passer » on the entry of piece PIECE
//                                                    (in the first journal that has it; the
//                                                    entry, not a reversal, when it has both),
//                                                    selected on its journal's page shown for its
//                                                    year; the questions answered as for import;
//                                                    saved as OUT
//
// import, trialbalance and reverse print each question they answer on standard
// error, as one line: "question (Non): " and the question's text, the answer
// given in parentheses.
#include "bench_exchange.h"
#include "bench_book.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "core/talStoppableProgress.h"
#include "chart/talChartHost.h"
#include "chart/talChartImports.h"
#include "chart/talOpeningBalance.h"
#include "document/talAccounting.h"
#include "document/talDocumentLoading.h"
#include "document/talFileFormat.h"
#include "document/talFiscalYears.h"
#include "document/talGrandLivreData.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "document/talNotesInstances.h"
#include "document/talWorkingPeriod.h"
#include "journal/talJrnHost.h"
#include "journal/talJrnPage.h"
#include "reports/talBalanceReport.h"

namespace {

class Timer {
public:
    void stage(const char* name)
    {
        const auto now = std::chrono::steady_clock::now();
        std::fprintf(stderr, "%-16s %8.3f s\n", name, std::chrono::duration<double>(now - m_last).count());
        m_last = now;
    }

private:
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

// Notes of no earlier year are copied into a book that has none.
class NoYear : public talInstanceChooser {
public:
    int chooseYear(const wxString&, const wxString&, const wxArrayString&) override { return -1; }
};

// A question answered, told as one line on standard error.
void tellQuestion(const char* answer, const wxString& question)
{
    wxString line = question;
    line.Replace("\n", " ");
    std::fprintf(stderr, "question (%s): %s\n", answer, static_cast<const char*>(line.utf8_str()));
}

// The answers a run gives, in the order the questions come: o Oui, n Non, a
// Annuler; past them, each question's default.
class Answers {
public:
    // The next answer, or the fallback.
    char take(char fallback)
    {
        return m_next < letters.size() ? letters[m_next++] : fallback;
    }
    std::string letters;

private:
    std::size_t m_next = 0;
};

const char* answerName(char answer)
{
    return answer == 'o' ? "Oui" : answer == 'a' ? "Annuler" : "Non";
}

// A Yes/No question answered from the run's letters, « Non » by default.
bool answerYesNo(Answers& answers, const wxString& question)
{
    const char answer = answers.take('n');
    tellQuestion(answerName(answer), question);
    return answer == 'o';
}

// The main window's part: answers given, no windows.
class Host : public talBenchWindow {
public:
    explicit Host(talFileFormat& fso) : m_fso(fso) {}
    wxXmlNode* getAccountPlan() override { return plan; }
    wxXmlNode* getBalancesNode() override { return balances; }
    // Each question gets the answer of its default button: a file whose dates
    // disagree is refused whole, entries outside the years are left out, and
    // so is a file whose entries the book holds. The journals a file names are
    // not made (their entries go to the imports journal), unless the run makes
    // them, as the user who says Yes has them.
    int askYesNoCancel(const wxString&, const wxString& question) override
    {
        const char answer = answers.take(makeJournals ? 'o' : 'n');
        tellQuestion(answerName(answer), question);
        return answer == 'o' ? wxYES : answer == 'a' ? wxCANCEL : wxNO;
    }
    bool askStoreOutsideYears(const wxString&, const wxString& question) override
    {
        return answerYesNo(answers, question);
    }
    // Oui: day first; Non: month first.
    int askDateOrder(const wxString&, const wxString& question) override
    {
        const char answer = answers.take('a');
        tellQuestion(answer == 'o' ? "Jour/mois" : answer == 'n' ? "Mois/jour" : "Annuler", question);
        return answer == 'o' ? wxYES : answer == 'n' ? wxNO : wxCANCEL;
    }
    bool askImportAgain(const wxString&, const wxString& question) override
    {
        return answerYesNo(answers, question);
    }
    bool askOpenFiles(const wxString&, const wxString&, wxArrayString& paths) override
    {
        paths.Add(path);
        return true;
    }
    bool chooseSeparator(char& separator) override
    {
        separator = ';';
        return true;
    }
    wxString askSavePath(const wxString&, const wxString&, const wxString&) override { return path; }
    bool fecOpeningRows(std::size_t& counter, wxChar separator, wxString& rows) override
    {
        // With the chart, as the window writes them: the earlier result on the
        // chart's own account of a result awaiting its allocation.
        talBalanceReport balance(*accounting->getGrandLivre());
        return balance.exportFEC(counter, separator, nullptr, rows, plan);
    }
    void showMessage(const wxString&, const wxString& text) override { summary = text; }

    wxString path;
    wxString summary;
    Answers answers;
    bool makeJournals = false;
    talAccounting* accounting = nullptr;
    wxXmlNode* plan = nullptr;
    wxXmlNode* balances = nullptr;

private:
    talFileFormat& m_fso;
};

struct Book {
    talFileFormat fso;
    Host host{fso};
    std::unique_ptr<talAccounting> accounting;
};

// Opens the book and posts it for the year of its last entry, as the program would.
bool open(const wxString& path, Book& book, Timer& timer)
{
    if (!book.fso.openFile(path) || !talBenchOpenBook(book.fso, book.host.plan, book.host.balances))
        return false;
    timer.stage("open");
    book.accounting = std::make_unique<talAccounting>(false, &book.fso, &book.host);
    book.host.accounting = book.accounting.get();
    book.accounting->resetGL();
    book.accounting->display();
    wxDateTime last = book.accounting->getBalanceDate();
    for (talJournalPage* page : book.accounting->getJournal()->getPages())
        for (const auto& entry : page->getData().getArticles())
            if (entry->getValueDate().IsValid() && entry->getValueDate().IsLaterThan(last))
                last = entry->getValueDate();
    talUserLimitDate = wxDateTime(31, wxDateTime::Dec, last.GetYear());
    talUserStartDate = wxDateTime(1, wxDateTime::Jan, last.GetYear());
    talComputeExoYears(talUserLimitDate, book.accounting->getBalanceDate(), talLatestEntryDate(book.fso));
    book.accounting->initJournal(true);
    timer.stage("post");
    return true;
}

// The main window's part in the chart imports: the questions answered from the
// run's letters, else « Non »; the balance and the entries go where the window
// puts them.
class ChartHost : public talChartHost {
public:
    explicit ChartHost(Book& book) : m_book(book) {}
    wxXmlNode* getAccountPlan() override { return m_book.host.plan; }
    wxXmlNode* getBalancesNode() override { return m_book.host.balances; }
    talFileFormat* getDocumentData() override { return &m_book.fso; }
    void theDocumentIsModified() override {}
    int askYesNoCancel(const wxString&, const wxString& question) override
    {
        const char answer = m_book.host.answers.take('n');
        tellQuestion(answerName(answer), question);
        return answer == 'o' ? wxYES : answer == 'a' ? wxCANCEL : wxNO;
    }
    bool askYesNo(const wxString&, const wxString& question) override
    {
        return answerYesNo(m_book.host.answers, question);
    }
    // The group lines' question, printed and answered as the others; after a
    // « Oui », one letter per line picks its sub-account: 1 the first listed, 2
    // the second, … (any other letter, or none left, picks none).
    bool askSubAccounts(const wxString& caption, const wxString& head, const wxString& ask,
                        std::vector<talSubAccountChoice>& choices) override
    {
        if (!talChartHost::askSubAccounts(caption, head, ask, choices))
            return false;
        for (talSubAccountChoice& choice : choices) {
            const char pick = m_book.host.answers.take(' ');
            if (pick >= '1' && pick <= '9' && static_cast<std::size_t>(pick - '1') < choice.numbers.size())
                choice.chosen = pick - '1';
        }
        return true;
    }
    std::unique_ptr<talProgress> startProgress(const wxString&, const wxString&, int) override { return nullptr; }
    void readOpeningBalance(bool, wxStringToStringHashMap& debit, wxStringToStringHashMap& credit,
                            wxDateTime& date) override
    {
        m_book.accounting->resetGL();
        debit = m_book.accounting->getGrandLivre()->getDebitSoldesInitiaux();
        credit = m_book.accounting->getGrandLivre()->getCreditSoldesInitiaux();
        date = m_book.accounting->getBalanceDate();
    }
    void saveBalance(const talMouvementObjContainer& lines, const wxDateTime& date, bool forecast) override
    {
        wxXmlNode* balances = talStoreBalanceNode(m_book.fso.getXmlDoc(), m_book.host.balances,
                                                  talMakeBalanceNode(lines, date, forecast), forecast);
        if (!balances)
            return;
        m_book.host.balances = balances;
        if (!forecast) {
            m_book.accounting->resetGL();
            talComputeExoYears(talUserLimitDate, m_book.accounting->getBalanceDate(), talLatestEntryDate(m_book.fso));
        }
    }
    bool insertImportedEntry(const talArticle& entry) override
    {
        talJournalPage* page = m_book.accounting->retreiveOrAddJrn("Journal des imports");
        return page && page->insertArticle(entry, false);
    }
    void postAllJournals() override { m_book.accounting->initJournal(true); }

private:
    Book& m_book;
};

// The main window's part in a journal page: the chart's lists, the balance date,
// the period's end; no indicators, no search.
class JournalHost : public talJrnHost {
public:
    explicit JournalHost(Book& book) : m_book(book) {}
    bool canDebit(const wxString&) override { return true; }
    bool canCredit(const wxString&) override { return true; }
    wxXmlNode* getAccountPlan() override { return m_book.host.plan; }
    void theDocumentIsModified() override {}
    wxString getSearchText() override { return wxString(); }
    bool getBalanceDate(wxDateTime& date) override
    {
        date = m_book.accounting->getBalanceDate();
        return true;
    }
    void setUserLimitDate(const wxDateTime& date) override { talUserLimitDate = date; }
    void displayNonEqInfo() override {}
    void resetEqInfo() override {}
    void displayNoCommentInfo() override {}
    void resetCommentInfo() override {}

private:
    Book& m_book;
};

// A journal page whose questions are answered from the run's letters, « Non »
// past them, each printed.
class AnsweredPage : public talJrnPage {
public:
    AnsweredPage(talJrnData& data, talJrnHost& host, Answers& answers)
        : talJrnPage(data, false, &host), m_answers(answers)
    {
    }

protected:
    int askYesNoCancel(const wxString&, const wxString& question) override
    {
        const char answer = m_answers.take('n');
        tellQuestion(answerName(answer), question);
        return answer == 'o' ? wxYES : answer == 'a' ? wxCANCEL : wxNO;
    }
    bool askYesNoDefaultNo(const wxString&, const wxString& question) override
    {
        return answerYesNo(m_answers, question);
    }

private:
    Answers& m_answers;
};

// « Contre-passer » on the entry of the piece, as the journal page runs it.
int reverse(Book& book, const wxString& piece)
{
    for (talJournalPage* journal : book.accounting->getJournal()->getPages()) {
        talJrnData& data = journal->getData();
        // The piece's entry rather than a reversal of it, which bears its piece too.
        talArticle* entry = nullptr;
        for (std::size_t i = 0; i < data.getArticles().size(); ++i) {
            talArticle& stored = data.getArticles()[i];
            if (stored.isDeleted() || !stored.hasMouvement() || stored.storedReference() != piece)
                continue;
            if (!entry || (talIsReversal(*entry) && !talIsReversal(stored)))
                entry = &stored;
        }
        if (!entry)
            continue;
        // The page shown for the entry's year, its date row selected.
        const int year = entry->getValueDate().GetYear();
        talUserStartDate = wxDateTime(1, wxDateTime::Jan, year);
        talUserLimitDate = wxDateTime(31, wxDateTime::Dec, year);
        JournalHost host(book);
        AnsweredPage page(data, host, book.host.answers);
        page.init(wxString());
        talArticleID* row = page.getModel().dateRowOf(entry);
        if (!row) {
            std::fprintf(stderr, "reverse: the page of « %s » does not show piece %s\n",
                         static_cast<const char*>(journal->getName().utf8_str()),
                         static_cast<const char*>(piece.utf8_str()));
            return 1;
        }
        page.onSelectionChanged(row);
        const std::size_t before = data.getArticles().size();
        page.onContrePasser();
        std::size_t reversals = 0;
        for (const auto& other : data.getArticles())
            reversals += talReverses(*other, *entry) ? 1 : 0;
        std::fprintf(stderr, "reverse: %zu entry added to « %s »; piece %s has %zu reversal(s)\n",
                     data.getArticles().size() - before, static_cast<const char*>(journal->getName().utf8_str()),
                     static_cast<const char*>(piece.utf8_str()), reversals);
        return 0;
    }
    std::fprintf(stderr, "reverse: no entry of piece %s\n", static_cast<const char*>(piece.utf8_str()));
    return 1;
}

// Keeps the log's messages, to print the import's summary.
class Summary : public wxLog {
public:
    wxString text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { text << msg << '\n'; }
};

}  // namespace

bool talBenchOpenBook(talFileFormat& fso, wxXmlNode*& plan, wxXmlNode*& balances, talGrandLivreData* ledger)
{
    // The resource folder and the catalogue of systems are those of the sources
    // the bench was built from, read once.
    static const bool catalogue = [] {
        talExecutablePath = TAL_BENCH_SOURCE_DIR;
        initReferentiels();
        updatePlanLegaux();
        return true;
    }();
    (void)catalogue;
    NoYear noYear;
    talLoadedDocument loaded;
    if (!talLoadDocumentData(fso, noYear, loaded))
        return false;
    plan = loaded.plan;
    balances = loaded.balances;
    if (ledger)
        talOpenLedger(*ledger, fso, plan, balances);
    return true;
}

int talBenchExchange(const std::string& command, int argc, char** argv)
{
    Timer timer;
    Book book;
    if ((command == "csv" && argc == 4) || (command == "fec" && (argc == 4 || argc == 5))) {
        if (!open(wxString::FromUTF8(argv[2]), book, timer))
            return 1;
        book.host.path = wxString::FromUTF8(argv[3]);
        if (argc == 5) {
            // The period bar's start as a user may have moved it: the FEC must not follow it.
            wxDateTime start;
            if (!start.ParseISODate(wxString::FromUTF8(argv[4])))
                return 2;
            talUserStartDate = start;
        }
        if (command == "csv")
            book.accounting->exportEcritures();
        else
            book.accounting->exportFEC();
        timer.stage(command == "csv" ? "csv export" : "fec export");
        std::fprintf(stderr, "%s\n", static_cast<const char*>(book.host.summary.utf8_str()));
        return book.host.summary.empty() ? 1 : 0;
    }
    // The options after the fixed arguments: "--answers LETTERS", "--elements N",
    // "--entry"; false for any other.
    int elements = 0;
    bool entry = false;
    auto options = [&](int from) {
        for (int i = from; i < argc; ++i) {
            const std::string option = argv[i];
            if (option == "--answers" && i + 1 < argc)
                book.host.answers.letters = argv[++i];
            else if (option == "--elements" && i + 1 < argc && std::strlen(argv[i + 1]) == 1 && argv[i + 1][0] >= '0'
                     && argv[i + 1][0] <= '3')
                elements = argv[++i][0] - '0';
            else if (option == "--entry")
                entry = true;
            else
                return false;
        }
        return true;
    };
    // The fixed arguments before the first option.
    int fixed = argc;
    for (int i = 2; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) == 0) {
            fixed = i;
            break;
        }
    if (command == "import" && fixed == 6) {
        if (!options(fixed) || elements != 0 || entry)
            return -1;
        if (!open(wxString::FromUTF8(argv[2]), book, timer))
            return 1;
        book.host.path = wxString::FromUTF8(argv[4]);
        book.accounting->importEcritures(wxString::FromUTF8(argv[3]));
        timer.stage("import+post");
        std::fprintf(stderr, "%s", static_cast<const char*>(book.host.summary.utf8_str()));
        book.accounting->getJournal()->updateXml();
        if (!book.fso.saveFile(wxString::FromUTF8(argv[5])))
            return 1;
        timer.stage("save");
        return 0;
    }
    if (command == "reverse" && fixed == 5) {
        if (!options(fixed) || elements != 0 || entry)
            return -1;
        if (!open(wxString::FromUTF8(argv[2]), book, timer))
            return 1;
        if (reverse(book, wxString::FromUTF8(argv[3])) != 0)
            return 1;
        timer.stage("reverse");
        book.accounting->getJournal()->updateXml();
        if (!book.fso.saveFile(wxString::FromUTF8(argv[4])))
            return 1;
        timer.stage("save");
        return 0;
    }
    if (command == "journals" && argc == 5) {
        const long count = std::atol(argv[2]);
        const std::string file = std::string(argv[4]) + "/journaux.csv";
        {
            std::ofstream out(file, std::ios::binary);
            for (long i = 0; i < count; ++i) {
                const std::string n = std::to_string(i);
                out << "05/02/2024;601;1;d;;Achat " << n << ";P" << n << ";J" << n << "\n"
                    << "05/02/2024;521;1;c;;Achat " << n << ";P" << n << ";J" << n << "\n";
            }
        }
        if (!open(wxString::FromUTF8(argv[3]), book, timer))
            return 1;
        const std::size_t journalsBefore = book.accounting->getJournal()->getPages().size();
        book.host.path = wxString::FromUTF8(file.c_str());
        book.host.makeJournals = true;
        book.accounting->importEcritures("talliro");
        timer.stage("import+post");
        struct rusage usage;
        ::getrusage(RUSAGE_SELF, &usage);
        const wxString summary = book.host.summary.BeforeFirst('\n') + " " + book.host.summary.AfterFirst('\n').BeforeFirst('\n');
        std::fprintf(stderr, "%s\njournals: %ld entries, each in a journal of its own: %zu journals made; peak memory %ld MB\n",
                     static_cast<const char*>(summary.utf8_str()), count,
                     book.accounting->getJournal()->getPages().size() - journalsBefore, usage.ru_maxrss / 1024);
        return 0;
    }
    if (command == "trialbalance" && (fixed == 5 || fixed == 7)) {
        if (!options(fixed))
            return -1;
        if (!open(wxString::FromUTF8(argv[2]), book, timer))
            return 1;
        // The window's import dialog as it opens: its first choices, the book's
        // dates, or the two dates given.
        talTrialBalanceImport import;
        import.start = book.accounting->getBalanceDate().IsValid() ? book.accounting->getBalanceDate()
                                                                   : talUserStartDate;
        import.end = talUserLimitDate;
        import.elements = elements;
        import.technique = entry ? 1 : 0;
        if (fixed == 7 && (!import.start.ParseISODate(wxString::FromUTF8(argv[5]))
                          || !import.end.ParseISODate(wxString::FromUTF8(argv[6])))) {
            std::fprintf(stderr, "trialbalance: START and END are written YYYY-MM-DD\n");
            return 2;
        }
        ChartHost host(book);
        auto* summary = new Summary;
        wxLog* before = wxLog::SetActiveTarget(summary);
        const bool read = talImportTrialBalanceFile(host, import, wxString::FromUTF8(argv[3]));
        wxLog::SetActiveTarget(before);
        const wxString text = summary->text;
        delete summary;
        timer.stage("import+post");
        std::fprintf(stderr, "%s", static_cast<const char*>(text.utf8_str()));
        if (!read)
            return 1;
        book.accounting->getJournal()->updateXml();
        if (!book.fso.saveFile(wxString::FromUTF8(argv[4])))
            return 1;
        timer.stage("save");
        return 0;
    }
    return -1;
}
