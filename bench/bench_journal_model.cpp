// The journal page's rebuild on a journal of 100 000 entries: the purge, the
// order, the period and search filters and the rows of every shown entry, as a
// new period or search text makes the page do. The table's line rows are made
// when looked at, so they are not part of a rebuild.
#include <memory>
#include <random>

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include "core/talGlobals.h"
#include "document/talArticle.h"
#include "document/talJrnData.h"
#include "journal/talJrnHost.h"
#include "journal/talJrnPage.h"

namespace {

class BenchHost : public talJrnHost {
public:
    bool canDebit(const wxString&) override { return true; }
    bool canCredit(const wxString&) override { return true; }
    wxXmlNode* getAccountPlan() override { return nullptr; }
    void theDocumentIsModified() override {}
    wxString getSearchText() override { return wxString(); }
    bool getBalanceDate(wxDateTime& date) override
    {
        date = wxDateTime(1, wxDateTime::Jan, 2020);
        return true;
    }
    void setUserLimitDate(const wxDateTime&) override {}
    void displayNonEqInfo() override {}
    void resetEqInfo() override {}
    void displayNoCommentInfo() override {}
    void resetCommentInfo() override {}

};

// Balanced entries over five years, two to four lines each, every one described.
std::unique_ptr<talJrnData> makeJournal(int count)
{
    auto data = std::make_unique<talJrnData>(nullptr, "Banque");
    std::mt19937 random(7);
    const char* accounts[] = {"601", "602", "4011", "411", "521", "571", "701", "706"};
    const wxDateTime first(1, wxDateTime::Jan, 2020);
    data->getArticles().reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const wxDateTime day = first + wxDateSpan::Days(static_cast<int>(random() % 1826));
        talArticle entry(-1, day, day, wxString::Format("Facture client %d", i), wxString::Format("F%d", i), wxString(),
                         wxString(), TAL_MVT_DEBIT, talMouvementObjContainer(), false, false, false, true, false,
                         i % 2 == 0);
        const int lines = 2 + static_cast<int>(random() % 3);
        long total = 0;
        for (int l = 0; l < lines - 1; ++l) {
            const long cents = 100 + static_cast<long>(random() % 1000000);
            total += cents;
            entry.add(talMouvement(-1, TAL_MVT_DEBIT, accounts[random() % 8], wxString::Format("%ld.%02ld", cents / 100, cents % 100),
                                   wxString(), wxString(), wxString(), wxArrayString(), wxDateTime()));
        }
        entry.add(talMouvement(-1, TAL_MVT_CREDIT, accounts[random() % 8], wxString::Format("%ld.%02ld", total / 100, total % 100),
                               wxString(), wxString(), wxString(), wxArrayString(), wxDateTime()));
        data->getArticles().add(entry);
    }
    return data;
}

struct Journal {
    Journal()
    {
        talResetProgramState();
        talPrecisionDecimale = 2;
        data = makeJournal(100000);
        page = std::make_unique<talJrnPage>(*data, false, &host);
    }
    BenchHost host;
    std::unique_ptr<talJrnData> data;
    std::unique_ptr<talJrnPage> page;
};

Journal& journal()
{
    static Journal instance;
    return instance;
}

void setPeriod(int fromYear, int toYear)
{
    talUserStartDate = wxDateTime(1, wxDateTime::Jan, fromYear);
    talUserLimitDate = wxDateTime(31, wxDateTime::Dec, toYear);
}

// Every entry shown (five years).
void BM_RebuildWholeJournal(benchmark::State& state)
{
    Journal& j = journal();
    setPeriod(2020, 2024);
    for (auto _ : state)
        j.page->init(wxString());
    state.counters["shown"] = static_cast<double>(j.page->getModel().getDateItems().size());
}

// A new working period: one year of five.
void BM_RebuildOneYear(benchmark::State& state)
{
    Journal& j = journal();
    int year = 2020;
    for (auto _ : state) {
        setPeriod(year, year);
        j.page->init(wxString());
        year = year == 2024 ? 2020 : year + 1;
    }
    state.counters["shown"] = static_cast<double>(j.page->getModel().getDateItems().size());
}

// A search text over the whole journal.
void BM_RebuildSearchText(benchmark::State& state)
{
    Journal& j = journal();
    setPeriod(2020, 2024);
    for (auto _ : state)
        j.page->init("client 1234");
    state.counters["shown"] = static_cast<double>(j.page->getModel().getDateItems().size());
}

BENCHMARK(BM_RebuildWholeJournal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildOneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildSearchText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
