// tal_bench: how fast a large book opens, posts and balances.
//
//   tal_bench generate N SEED OUT.talx   writes a valid book of N balanced entries
//   tal_bench balances FILE.talx         prints "number;closing balance" per account
//   tal_bench verify FILE.talx OUT.txt   checks printed balances against an
//                                        independent reading (toolkit DOM, cents)
//   tal_bench save FILE.talx OUT.talx    opens and saves again
//   tal_bench ledger FILE.talx OUT       writes the opening balance and the entries
//                                        that "balances" posts as a plain-text
//                                        ledger journal (the same book for another
//                                        accounting tool, whose balances must agree)
//   tal_bench roundtrip FILE.talx DIR    opens, saves into both containers in DIR,
//                                        and checks each reads back to the same text
//   tal_bench killsave FILE.talx DIR N   saves a changed book over a copy in DIR N
//                                        times, killing each save at a random moment,
//                                        and checks the copy is always the old or
//                                        the new document whole
//   tal_bench racesave FILE.talx DIR N   two processes that opened the same copy in
//                                        DIR each change it their own way and save it
//                                        at nearly the same moment, N times; checks
//                                        that every save said done is in the file
//   tal_bench statements FILE.talx [RULES.xml]
//                                        the financial statements of the book under
//                                        its system's rules (or those given, such as
//                                        bench/statements-rules.xml): "ref;year;gross;
//                                        depreciation;net" per line and year, then what
//                                        the statements page says: each control that
//                                        fails on a line "contrôle …", each note (a
//                                        result awaiting its allocation) on a line
//                                        "note …"; the balance-sheet check on stderr
//   tal_bench liasse FILE.talx OUT.xlsx [COUNTRY]
//                                        the statements workbook of the book as
//                                        « Exporter la liasse (Excel) » writes it:
//                                        the system's own workbook, or the one titled
//                                        for COUNTRY (BJ, CM, CI, TG or the name the
//                                        statements dialog shows); the enterprise and
//                                        the notes of the year the book stores
//   tal_bench csv FILE.talx OUT.csv      the CSV export of every entry
//   tal_bench fec FILE.talx OUT          the FEC (";" for OUT ending in csv, else tab)
//   tal_bench import FILE.talx LAYOUT IN OUT.talx [--answers LETTERS]
//                                        IN imported into FILE, the questions answered
//                                        by LETTERS in turn (o Oui, n Non, a Annuler),
//                                        then by their defaults (each printed), saved as OUT
//   tal_bench reverse FILE.talx PIECE OUT.talx [--answers LETTERS]
//                                        « Contre-passer » on the entry of piece PIECE,
//                                        the questions answered as for import, saved as OUT
//   tal_bench sig write FILE.talx OUT.talx
//                                        « Écrire les SIG » as the ribbon runs it, for
//                                        the year of the last entry; what it says (and
//                                        each question, answered « Non ») printed; the
//                                        book saved as OUT
//   tal_bench trialbalance FILE.talx IN OUT.talx [START END] [--elements N] [--entry]
//                     [--answers LETTERS]
//                                        the trial balance IN imported into FILE as
//                                        the window does with its first choices, its
//                                        dates START and END (YYYY-MM-DD) when given,
//                                        N its elements' choice, --entry « Générer une
//                                        écriture comptable », the questions answered
//                                        as for import, saved as OUT
//
// Stage times, the resident memory after each stage and the peak memory go to
// standard error.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <random>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "bench_book.h"
#include "bench_exchange.h"
#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "core/talProcessExit.h"
#include "document/talAccounting.h"
#include "document/talAccountingHost.h"
#include "document/talContainers.h"
#include "document/talFileFormat.h"
#include "document/talGrandLivreData.h"
#include "document/talJournal.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "document/talModelRules.h"
#include "document/talWorkingPeriod.h"
#include "document/talDocumentLoading.h"
#include "document/talNotesInstances.h"
#include "reports/talLiasseWorkbook.h"
#include "reports/talReferenceManager.h"
#include "reports/talReportingData.h"

namespace {

// The document's XML text as saving writes it, as bytes in a string.
void xmlBytesOf(const talFileFormat& fso, std::string& out)
{
    talTextBuffer text;
    fso.getXmlBuffer(text);
    out.assign(text.data() != nullptr ? text.data() : "", text.size());
}

using Clock = std::chrono::steady_clock;

// Resident memory now, in MB (0 where /proc is missing).
double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class Stages {
public:
    void done(const char* stage)
    {
        const auto now = Clock::now();
        std::fprintf(stderr, "%-14s %8.3f s   (resident %.0f MB)\n", stage,
                     std::chrono::duration<double>(now - m_last).count(), residentMegabytes());
        m_last = now;
    }
    void total(const char* label)
    {
        std::fprintf(stderr, "%-14s %8.3f s\n", label, std::chrono::duration<double>(Clock::now() - m_start).count());
    }

private:
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_last = m_start;
};

void printPeakMemory(std::size_t xmlBytes)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peak = usage.ru_maxrss / 1024.0;
    std::fprintf(stderr, "peak memory    %8.1f MB", peak);
    if (xmlBytes > 0)
        std::fprintf(stderr, " (%.1f x the XML text of %.1f MB)", peak * 1024 * 1024 / xmlBytes,
                     xmlBytes / 1024.0 / 1024.0);
    std::fprintf(stderr, "\n");
    // The address space at its largest (what a limit on it, ulimit -v, refuses past).
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmPeak:", 7) == 0)
                std::fprintf(stderr, "peak address   %8.1f MB\n", std::atol(line + 7) / 1024.0);
        std::fclose(status);
    }
}

// Reproducible from the seed on every machine (no library distribution involved).
class Random {
public:
    explicit Random(unsigned long long seed) : m_state(seed) {}
    unsigned long long next()
    {
        unsigned long long z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<unsigned long long>(n)); }

private:
    unsigned long long m_state;
};

struct Heading {
    const char* num;
    const char* name;
};

// The classes and main accounts of the revised SYSCOHADA chart.
const Heading kClasses[] = {{"1", "Comptes de ressources durables"}, {"2", "Comptes d'actif immobilisé"},
                            {"3", "Comptes de stocks"},              {"4", "Comptes de tiers"},
                            {"5", "Comptes de trésorerie"},          {"6", "Comptes de charges des activités ordinaires"},
                            {"7", "Comptes de produits des activités ordinaires"},
                            {"8", "Comptes des autres charges et des autres produits"}};
const Heading kMain[] = {
    {"10", "Capital"}, {"11", "Réserves"}, {"12", "Report à nouveau"}, {"13", "Résultat net de l'exercice"},
    {"16", "Emprunts et dettes assimilées"}, {"17", "Dettes de location-acquisition"},
    {"19", "Provisions pour risques et charges"}, {"21", "Immobilisations incorporelles"}, {"22", "Terrains"},
    {"23", "Bâtiments, installations techniques et agencements"}, {"24", "Matériel, mobilier et actifs biologiques"},
    {"27", "Autres immobilisations financières"}, {"28", "Amortissements"}, {"31", "Marchandises"},
    {"32", "Matières premières et fournitures liées"}, {"33", "Autres approvisionnements"}, {"36", "Produits finis"},
    {"40", "Fournisseurs et comptes rattachés"}, {"41", "Clients et comptes rattachés"}, {"42", "Personnel"},
    {"43", "Organismes sociaux"}, {"44", "État et collectivités publiques"}, {"47", "Débiteurs et créditeurs divers"},
    {"52", "Banques"}, {"53", "Établissements financiers et assimilés"}, {"57", "Caisse"},
    {"58", "Régies d'avances, accréditifs et virements internes"}, {"60", "Achats et variations de stocks"},
    {"61", "Transports"}, {"62", "Services extérieurs"}, {"63", "Autres services extérieurs"},
    {"64", "Impôts et taxes"}, {"65", "Autres charges"}, {"66", "Charges de personnel"}, {"67", "Frais financiers"},
    {"68", "Dotations aux amortissements"}, {"70", "Ventes"}, {"71", "Subventions d'exploitation"},
    {"72", "Production immobilisée"}, {"75", "Autres produits"}, {"77", "Revenus financiers"},
    {"81", "Valeurs comptables des cessions d'immobilisations"}, {"82", "Produits des cessions d'immobilisations"}};
const char* const kParties[] = {"Diallo et Fils", "Société Générale d'Équipement", "Ndiaye Transports",
                                "Kouamé Distribution", "Établissements Traoré", "Sow Import-Export",
                                "Cabinet Mbaye", "Boutique Fatou", "Hôtel Téranga", "Garage Koné"};
const char* const kJournals[] = {"Achats", "Ventes", "Banque", "Caisse", "Opérations diverses", "Paie"};

wxXmlNode* element(wxXmlNode* parent, const char* name)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    if (parent != nullptr)
        parent->AddChild(node);
    return node;
}

wxXmlNode* account(wxXmlNode* parent, const wxString& num, const wxString& name)
{
    wxXmlNode* node = element(parent, "compt");
    node->AddAttribute("num", num);
    node->AddAttribute("nom", name);
    return node;
}

wxString amountText(long long cents)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, cents / 100.0).ptr;
    return wxString(buffer, end - buffer);
}

int generate(long count, unsigned long long seed, const wxString& path)
{
    Stages stages;
    Random random(seed);
    const int year = 2024;

    talFileFormat fso;
    wxXmlDocument& doc = fso.getXmlDoc();
    wxXmlNode* root = element(nullptr, "talliro");
    doc.SetRoot(root);
    wxXmlNode* exercice = element(root, "exercice");
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, wxString>>{{"plan", "SYSCOHADA2017_CG"},
                                                       {"model", "SYSCOHADA2017_SN"},
                                                       {"designation_entreprise", wxString::FromUTF8("Société d'essai")},
                                                       {"addresse", "Dakar"},
                                                       {"numero_identification", "SN-0001"},
                                                       {"precision_decimale", "2"},
                                                       {"date_cloture", wxString::Format("%d-12-31 00:00:00:000", year)}})
        exercice->AddAttribute(name, value);

    // Chart: classes, main accounts, six sub-accounts each, auxiliary suppliers and customers.
    wxXmlNode* chart = element(exercice, "plan_comptable");
    std::vector<wxString> leaves;
    std::vector<wxString> suppliers;
    std::vector<wxString> customers;
    for (const Heading& c : kClasses) {
        wxXmlNode* classNode = account(chart, c.num, wxString::FromUTF8(c.name));
        for (const Heading& m : kMain) {
            if (m.num[0] != c.num[0])
                continue;
            wxXmlNode* main = account(classNode, m.num, wxString::FromUTF8(m.name));
            for (int k = 1; k <= 6; ++k) {
                const wxString num = wxString(m.num) << k;
                wxXmlNode* sub = account(main, num, wxString::FromUTF8(m.name) << " " << k);
                if (num == "401" || num == "411") {
                    for (int p = 1; p <= 20; ++p) {
                        const wxString aux = wxString::Format("%s%03d", num, p);
                        account(sub, aux, wxString::FromUTF8(kParties[(p - 1) % 10]) << " " << p);
                        (num == "401" ? suppliers : customers).push_back(aux);
                    }
                } else if (c.num[0] >= '2' && c.num[0] <= '7') {
                    leaves.push_back(num);
                }
            }
        }
    }

    // Journals, then the two SIG journals the program adds to every book.
    wxXmlNode* book = element(exercice, "livre_journal");
    const int journalCount = 3 + random.below(4);
    std::vector<talJrnData*> journals;
    for (int j = 0; j < journalCount + 2; ++j) {
        wxXmlNode* node = element(book, "journal_auxiliaire");
        const bool sig = j >= journalCount;
        node->AddAttribute("budget", sig && j == journalCount + 1 ? "true" : "false");
        node->AddAttribute("id", "");
        node->AddAttribute("deleted", "false");
        node->AddAttribute("nom", sig ? wxString("Journal des Soldes Significatifs de Gestion")
                                      : wxString::FromUTF8(kJournals[j]));
        node->AddAttribute("special_type", sig ? "sig" : "");
        journals.push_back(&fso.retrieveJournalData(node));
    }
    const wxDateTime first(1, wxDateTime::Jan, year - 1);
    for (long e = 0; e < count; ++e) {
        const int j = random.below(journalCount);
        const wxDateTime date = wxDateTime(first).Add(wxDateSpan::Days(random.below(731)));
        const char* party = kParties[random.below(10)];
        const wxString description = wxString::FromUTF8(kJournals[j]) + wxString::FromUTF8(" n° ")
                                     << (e + 1) << " - " << wxString::FromUTF8(party);
        talArticle entry(-1, date, date, description, wxString::Format("PC%06ld", e + 1), wxString(), wxString(),
                         TAL_MVT_DEBIT, talMouvementObjContainer(), false, true, false, true, false, false);
        const int lines = 2 + random.below(4);
        const wxString& counterpart = j == 0 ? suppliers[random.below(20)]
                                      : j == 1 ? customers[random.below(20)]
                                      : j == 2 ? wxString("521")
                                      : j == 3 ? wxString("571")
                                               : leaves[random.below(static_cast<int>(leaves.size()))];
        const bool counterpartOnDebit = j == 1 || random.below(4) == 0;
        long long total = 0;
        for (int l = 0; l + 1 < lines; ++l) {
            const long long cents = 100 + static_cast<long long>(random.next() % 5000000ULL);
            total += cents;
            entry.add(talMouvement(-1, counterpartOnDebit ? TAL_MVT_CREDIT : TAL_MVT_DEBIT,
                                   leaves[random.below(static_cast<int>(leaves.size()))], amountText(cents),
                                   wxString::FromUTF8(party), wxString(), wxString(), wxArrayString(), wxDateTime()));
        }
        entry.add(talMouvement(-1, counterpartOnDebit ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, counterpart, amountText(total),
                               wxString::FromUTF8(party), wxString::Format("F%ld", e + 1), wxString(), wxArrayString(),
                               wxDateTime()));
        journals[static_cast<std::size_t>(j)]->getArticles().add(std::move(entry));
    }

    // Opening balance on the first day of the older year, balanced.
    wxXmlNode* balances = element(exercice, "balances");
    wxXmlNode* actual = element(balances, "balance");
    actual->AddAttribute("date", wxString::Format("%d-01-01 00:00:00:000", year - 1));
    actual->AddAttribute("realisation", "true");
    const std::vector<std::pair<const char*, long long>> debits = {{"521", 2500000000LL}, {"571", 15000000LL},
                                                                   {"231", 7000000000LL}, {"241", 1200000000LL}};
    const std::vector<std::pair<const char*, long long>> credits = {{"101", 8000000000LL}, {"161", 2715000000LL}};
    for (const auto& [num, cents] : debits) {
        wxXmlNode* d = element(actual, "debit");
        d->AddAttribute("num", num);
        d->AddAttribute("solde", amountText(cents));
    }
    for (const auto& [num, cents] : credits) {
        wxXmlNode* c = element(actual, "credit");
        c->AddAttribute("num", num);
        c->AddAttribute("solde", amountText(cents));
    }
    wxXmlNode* forecast = element(balances, "balance");
    forecast->AddAttribute("date", wxString::Format("%d-01-01 00:00:00:000", year - 1));
    forecast->AddAttribute("realisation", "false");
    wxXmlNode* infos = element(exercice, "infos");
    infos->AddAttribute("num_bic", "0");
    infos->AddAttribute("den_bic", "100");
    wxXmlNode* instances = element(exercice, "instances");
    element(instances, "prevision");
    element(instances, "realisation");
    stages.done("build");

    std::string xml;
    xmlBytesOf(fso, xml);
    stages.done("serialise");
    if (!talWriteTalxData(xml.data(), xml.size(), path))
        return 1;
    stages.done("zip+write");
    stages.total("save total");
    std::fprintf(stderr, "%ld entries, %d journals, %zu bytes of XML\n", count, journalCount, xml.size());
    printPeakMemory(xml.size());
    return 0;
}

wxXmlNode* child(wxXmlNode* node, const char* name)
{
    for (wxXmlNode* c = node ? node->GetChildren() : nullptr; c; c = c->GetNext())
        if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName() == name)
            return c;
    return nullptr;
}

// A book opened and posted as the program does, for the period that covers every entry.
struct PostedBook {
    talFileFormat fso;
    talGrandLivreData ledger;
    std::size_t xmlSize = 0;
    std::size_t entries = 0;
    bool balanced = true;

    wxXmlNode* exercice() { return fso.getXmlDoc().GetRoot() ? fso.getXmlDoc().GetRoot()->GetChildren() : nullptr; }
};

// The journal list's gathering: actual journals not marked deleted, SIG flag by the journal's mark,
// sorted as posting takes them.
talArticleArray entriesToPost(talFileFormat& fso)
{
    talArticleArray entries;
    for (const auto& journal : fso.getJournals()) {
        const wxXmlNode* node = journal->getNode();
        if (node->GetAttribute("budget") == "true" || node->GetAttribute("deleted") == "true")
            continue;
        journal->purge();
        journal->collect(entries, talJournalPage::isClosingJournal(node));
    }
    sortArticles(entries);
    return entries;
}

bool openAndPost(const wxString& path, Stages& stages, PostedBook& book)
{
    // As the program opens it: a large archive inflated while its text is read.
    if (!book.fso.openFile(path)) {
        std::fprintf(stderr, "cannot read %s\n", static_cast<const char*>(path.utf8_str()));
        return false;
    }
    book.xmlSize = book.fso.textSize();
    stages.done("unzip and parse");
    wxXmlNode* plan = nullptr;
    wxXmlNode* balances = nullptr;
    if (!talBenchOpenBook(book.fso, plan, balances, &book.ledger)) {
        std::fprintf(stderr, "%s is no book\n", static_cast<const char*>(path.utf8_str()));
        return false;
    }
    stages.done("settings");

    const talArticleArray entries = entriesToPost(book.fso);
    book.entries = entries.size();
    stages.done("load entries");

    talGrandLivreData& ledger = book.ledger;
    // The period covers every entry: to the end of the last entry's year.
    wxDateTime limit = ledger.getBalanceDate();
    for (const talArticle* entry : entries)
        if (entry->getValueDate().IsValid() && entry->getValueDate().IsLaterThan(limit))
            limit = entry->getValueDate();
    talUserLimitDate = wxDateTime(31, wxDateTime::Dec, limit.GetYear());
    talUserStartDate = ledger.getBalanceDate();
    talComputeExoYears(talUserLimitDate, ledger.getBalanceDate(), limit);
    ledger.reset();
    bool described = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        talPrefetchForPosting(entries, i);
        ledger.proceed(*entries[i], book.balanced, described);
    }
    ledger.endProcessing(wxString());
    stages.done("post");
    return true;
}

std::size_t accountCount(talGrandLivreData& ledger)
{
    return ledger.getAccounts().empty() ? 0 : ledger.getAccounts()[0].size();
}

int balances(const wxString& path)
{
    Stages stages;
    PostedBook book;
    if (!openAndPost(path, stages, book))
        return 1;

    std::string out;
    const wxArrayString none;
    for (talAccount* account : book.ledger.getAccounts().empty() ? talAccountArray() : book.ledger.getAccounts()[0]) {
        out += account->getNumber().utf8_string();
        out += ';';
        out += talDoubleToString(account->getSoldeAsDouble(0, none)).utf8_string();
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    stages.done("balances");
    stages.total("total");
    std::fprintf(stderr, "%zu entries posted, %zu accounts, %s\n", book.entries, accountCount(book.ledger),
                 book.balanced ? "all balanced" : "unbalanced entries");
    printPeakMemory(book.xmlSize);
    talLeaveProcess(0);   // the book is not taken apart
    return 0;
}

// A text on one line of a ledger journal: no line break, no tab, no run of blanks
// (two blanks end an account name there).
std::string ledgerText(const wxString& text)
{
    std::string out;
    for (const char c : text.utf8_string()) {
        const char plain = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        if (plain == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += plain;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

void appendLedgerAmount(std::string& out, double amount, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, amount);
    out += buffer;
}

// The realised opening balances as postings that need not balance, then every
// entry "balances" posts (from the balance date on), each line signed by its side.
int ledger(const wxString& path, const wxString& outPath)
{
    Stages stages;
    PostedBook book;
    if (!openAndPost(path, stages, book))
        return 1;
    long decimals = 2;
    if (!book.exercice()->GetAttribute("precision_decimale").ToLong(&decimals) || decimals < 0 || decimals > 15)
        decimals = 2;
    const int places = static_cast<int>(decimals);
    std::string out;
    wxXmlNode* balances = child(book.exercice(), "balances");
    for (wxXmlNode* balance = balances ? balances->GetChildren() : nullptr; balance; balance = balance->GetNext()) {
        if (balance->GetName() != "balance" || balance->GetAttribute("realisation") != "true")
            continue;
        wxDateTime date;
        talFastGetFreeDate(balance, "date", date, wxString());
        out += (date.IsValid() ? date : book.ledger.getBalanceDate()).Format("%Y/%m/%d").utf8_string();
        out += " Solde d'ouverture\n";
        for (wxXmlNode* line = balance->GetChildren(); line; line = line->GetNext()) {
            if (line->GetName() != "debit" && line->GetName() != "credit")
                continue;
            const double amount = talReadAmount(line->GetAttribute("solde"));
            out += "    (" + ledgerText(line->GetAttribute("num")) + ")  ";
            appendLedgerAmount(out, line->GetName() == "debit" ? amount : -amount, places);
            out += '\n';
        }
        out += '\n';
    }
    std::size_t written = 0;
    for (const talArticle* entry : entriesToPost(book.fso)) {
        const wxDateTime& date = entry->getValueDate();
        if (talCompareDates(date, book.ledger.getBalanceDate()) < 0 || talCompareDates(date, talUserLimitDate) > 0)
            continue;
        ++written;
        out += date.Format("%Y/%m/%d").utf8_string();
        const std::string code = ledgerText(entry->storedReference());
        if (!code.empty() && code.find_first_of("()") == std::string::npos)
            out += " (" + code + ")";
        out += ' ';
        out += ledgerText(entry->getDescription());
        out += '\n';
        for (const auto& line : entry->getMouvements()) {
            const double amount = talReadAmount(line->value());
            out += "    " + ledgerText(line->number()) + "  ";
            appendLedgerAmount(out, line->getType() == TAL_MVT_DEBIT ? amount : -amount, places);
            const std::string label = ledgerText(line->label());
            if (!label.empty())
                out += "  ; " + label;
            out += '\n';
        }
        out += '\n';
    }
    std::ofstream file(outPath.utf8_string(), std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(outPath.utf8_str()));
        return 1;
    }
    stages.done("write ledger");
    std::fprintf(stderr, "%zu entries written, %zu bytes\n", written, out.size());
    talLeaveProcess(0);
    return 0;
}

// C notation rounded to the document's decimals (the process keeps the C locale).
std::string plainAmount(double value)
{
    return talPrintDouble(value, -1, 'g', true).utf8_string();
}

int statements(const wxString& path, const wxString& rulesPath)
{
    Stages stages;
    PostedBook book;
    if (!openAndPost(path, stages, book))
        return 1;
    // The book's own rules were read with its system, as the window reads them.
    if (!rulesPath.empty() && !book.fso.getFunc().Load(rulesPath)) {
        std::fprintf(stderr, "cannot read the rules %s\n", static_cast<const char*>(rulesPath.utf8_str()));
        return 1;
    }
    talReferenceManager engine;
    engine.init(&book.fso, &book.ledger, false);
    const std::size_t ruleLines = engine.getRules().lines.size();
    stages.done("read rules");
    engine.generate(false);
    stages.done("generate");
    engine.generate(false);
    stages.done("generate again");

    std::string out;
    const std::vector<talReference>& lines = engine.getReferences();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string prefix = lines[i].getRef().utf8_string() + ";";
        for (std::size_t k = 0; k < talExoYears.size(); ++k) {
            const int year = static_cast<int>(k);
            const double gross = lines[i].getBrut(year);
            const double depreciation = lines[i].getAmort(year);
            out += prefix + std::to_string(k) + ";" + plainAmount(gross) + ";" + plainAmount(depreciation) + ";"
                   + plainAmount(gross + depreciation) + "\n";
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    stages.done("print lines");
    const std::unique_ptr<wxXmlNode> tree = talExportReporting(engine);
    stages.done("reporting tree");
    // What the statements page says beside the sheets, in its words.
    std::string said;
    for (const auto& failure : engine.closingControls())
        said += wxString::FromUTF8("contrôle ").utf8_string() + failure.text.utf8_string() + "\n";
    for (const auto& note : engine.closingNotes())
        said += "note " + note.text.utf8_string() + "\n";
    std::fwrite(said.data(), 1, said.size(), stdout);
    std::fflush(stdout);
    stages.done("controls");
    const bool balanced = engine.integriteBilan();
    stages.done("balance check");
    stages.total("total");
    std::fprintf(stderr,
                 "%zu entries posted, %zu accounts, %zu fiscal years, %zu rule lines, %zu annex lines; "
                 "balance-sheet check: %s\n",
                 book.entries, accountCount(book.ledger), talExoYears.size(), ruleLines,
                 engine.getImmoLines().size() + engine.getAmortLines().size() + engine.getProvLines().size()
                     + engine.getPMVCLines().size(),
                 balanced ? "balanced" : "NOT balanced");
    printPeakMemory(book.xmlSize);
    return 0;
}

// The statements workbook (tal_bench liasse): the output of the statements
// dialog the country names, the system's own workbook without one.
int liasseMode(const wxString& country)
{
    const wxArrayString choices = talLiasseOutputChoices(talCurrentSystem.getModelCode());
    if (country.empty())
        return choices.size() > 1 ? 1 : -1;
    static const std::pair<const char*, const char*> codes[] = {
        {"BJ", "Bénin"}, {"CM", "Cameroun"}, {"CI", "Côte d'Ivoire"}, {"TG", "Togo"}};
    wxString name = country;
    for (const auto& [code, full] : codes)
        if (country.IsSameAs(code, false))
            name = wxString::FromUTF8(full);
    for (std::size_t mode = 1; mode < choices.size(); ++mode)
        if (choices[mode].Lower().Contains(wxString::FromUTF8("titre ") + name.Lower() + " -"))
            return static_cast<int>(mode);
    return -1;
}

int liasse(const wxString& path, const wxString& outPath, const wxString& country)
{
    Stages stages;
    PostedBook book;
    if (!openAndPost(path, stages, book))
        return 1;
    const int mode = liasseMode(country);
    if (mode < 1) {
        std::fprintf(stderr, "the system %s has no workbook%s%s\n",
                     static_cast<const char*>(talCurrentSystem.getModelName().utf8_str()),
                     country.empty() ? "" : " for ", static_cast<const char*>(country.utf8_str()));
        return 2;
    }
    // The window's statements engine, and the notes of the year as the book stores them.
    talReferenceManager engine;
    engine.init(&book.fso, &book.ledger, false);
    wxString notes;
    if (const wxXmlNode* stored = talGetInstance(talFindExerciceNode(book.fso.getXmlDoc()), "realisation",
                                                 talFiscalYear(0)))
        notes = talInstanceText(*stored);
    stages.done("read rules");
    if (!talWriteLiasseWorkbook(outPath, mode, talCurrentLiasseIdentity(notes), engine))
        return 1;
    stages.done("workbook");
    stages.total("total");
    std::fprintf(stderr, "%s written from %s\n", static_cast<const char*>(outPath.utf8_str()),
                 static_cast<const char*>(talLiasseTemplateName(mode).utf8_str()));
    return 0;
}

int save(const wxString& in, const wxString& out)
{
    Stages stages;
    talFileFormat fso;
    if (!fso.openFile(in))
        return 1;
    stages.done("open");
    // Over the file it read, changed on the disk meanwhile: refused, as any batch save.
    // The text is written and deflated in pieces at once: one stage.
    if (!fso.saveFile(out))
        return 1;
    stages.done("save");
    stages.total("total");
    printPeakMemory(fso.textSize());
    talLeaveProcess(0);
    return 0;
}

long long cents(const wxString& text)
{
    return std::llround(talDoubleFromCLocale(text) * 100.0);
}

// An independent reading: the toolkit's zip stream and DOM, sums in integer cents.
int verify(const wxString& path, const wxString& printed)
{
    wxFFileInputStream file(path);
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry());
    wxXmlDocument doc;
    if (!entry || !doc.Load(zip)) {
        std::fprintf(stderr, "verify: cannot read %s\n", static_cast<const char*>(path.utf8_str()));
        return 1;
    }
    std::map<wxString, long long> expected;
    wxXmlNode* exercice = doc.GetRoot()->GetChildren();
    wxXmlNode* balances = child(exercice, "balances");   // none in a book stripped of it
    for (wxXmlNode* balance = balances ? balances->GetChildren() : nullptr; balance; balance = balance->GetNext()) {
        if (balance->GetAttribute("realisation") != "true")
            continue;
        for (wxXmlNode* line = balance->GetChildren(); line; line = line->GetNext())
            expected[line->GetAttribute("num")] +=
                (line->GetName() == "debit" ? 1 : -1) * cents(line->GetAttribute("solde"));
    }
    for (wxXmlNode* journal = child(exercice, "livre_journal")->GetChildren(); journal; journal = journal->GetNext()) {
        if (journal->GetAttribute("budget") == "true" || journal->GetAttribute("deleted") == "true")
            continue;
        for (wxXmlNode* article = journal->GetChildren(); article; article = article->GetNext()) {
            if (article->GetAttribute("deleted") == "true")
                continue;
            for (wxXmlNode* line = article->GetChildren(); line; line = line->GetNext())
                if (line->GetAttribute("deleted") != "true")
                    expected[line->GetAttribute("number")] +=
                        (line->GetAttribute("type") == "debit" ? 1 : -1) * cents(line->GetAttribute("value"));
        }
    }
    std::map<wxString, long long> got;
    std::ifstream in(printed.utf8_string());
    std::string row;
    while (std::getline(in, row)) {
        const auto semi = row.find(';');
        got[wxString::FromUTF8(row.substr(0, semi))] = cents(wxString::FromUTF8(row.substr(semi + 1)));
    }
    if (got != expected || expected.empty()) {
        std::fprintf(stderr, "verify: %zu accounts printed, %zu expected; differences:\n", got.size(), expected.size());
        for (const auto& [num, amount] : expected)
            if (got[num] != amount)
                std::fprintf(stderr, "  %s: printed %lld cents, expected %lld\n", static_cast<const char*>(num.utf8_str()),
                             got[num], amount);
        return 1;
    }
    std::fprintf(stderr, "verify: %zu balances equal the independent sums\n", got.size());
    return 0;
}

// The book without its opening balances (the "balances" element gone), as an
// older or hand-made book may come: it must still post every year of its entries.
int nobalance(const wxString& in, const wxString& out)
{
    talFileFormat fso;
    if (!fso.openFile(in)) {
        std::fprintf(stderr, "nobalance: cannot read %s\n", static_cast<const char*>(in.utf8_str()));
        return 1;
    }
    wxXmlNode* exercice = fso.getXmlDoc().GetRoot() ? fso.getXmlDoc().GetRoot()->GetChildren() : nullptr;
    wxXmlNode* balances = child(exercice, "balances");
    if (!balances || !exercice->RemoveChild(balances))
        return 1;
    delete balances;
    std::string xml;
    xmlBytesOf(fso, xml);
    return talWriteTalxData(xml.data(), xml.size(), out) ? 0 : 1;
}

// The container's own text (the archive's member, the decoded Base64).
std::string containerText(const wxString& path)
{
    wxLogNull quiet;
    talTextBuffer xml;
    const bool ok = path.EndsWith(".talx") ? talReadTalxText(path, xml) : talReadTalText(path, xml);
    return ok ? std::string(xml.data(), xml.size()) : std::string();
}

int roundtrip(const wxString& in, const wxString& dir)
{
    const std::string original = containerText(in);
    talFileFormat fso;
    if (original.empty() || !fso.openFile(in))
        return 1;
    std::string text;
    xmlBytesOf(fso, text);
    const bool sameAsFile = text == original;
    std::fprintf(stderr, "roundtrip: %zu bytes of XML, saved text %s the file's\n", original.size(),
                 sameAsFile ? "equals" : "DIFFERS FROM");
    bool ok = sameAsFile;
    for (const char* name : {"/roundtrip.talx", "/roundtrip.tal"}) {
        const wxString out = dir + name;
        const auto start = Clock::now();
        if (!fso.saveFile(out))
            return 1;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        talFileFormat again;
        std::string reopened;
        if (again.openFile(out))
            xmlBytesOf(again, reopened);
        const bool same = containerText(out) == text && reopened == text;
        std::fprintf(stderr, "roundtrip: %s saved in %.2f s, reads back %s\n", name + 1, seconds,
                     same ? "byte for byte" : "DIFFERENTLY");
        ok = ok && same;
    }
    return ok ? 0 : 1;
}

std::size_t temporaryFilesIn(const wxString& dir)
{
    std::size_t count = 0;
    if (DIR* folder = ::opendir(dir.fn_str())) {
        while (const dirent* item = ::readdir(folder))
            count += item->d_name[0] == '.' && std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0;
        ::closedir(folder);
    }
    return count;
}

int killsave(const wxString& in, const wxString& dir, long rounds)
{
    talFileFormat fso;
    if (!fso.openFile(in))
        return 1;
    const wxString target = dir + "/killsave.talx";
    if (!fso.saveFile(target))
        return 1;
    const std::string before = containerText(target);
    // The change a user makes: one description more.
    talArticle& first = fso.getJournals().front()->getArticles()[0];
    first.setDescription(first.getDescription() + " (revu)");
    std::string after;
    xmlBytesOf(fso, after);

    // How long a whole save takes in a child process (its first writes to the
    // book's memory copy it): the kills fall anywhere in it.
    const auto start = Clock::now();
    std::fflush(nullptr);
    const pid_t timed = ::fork();
    if (timed < 0)
        return 1;
    if (timed == 0)
        ::_exit(fso.saveFile(dir + "/timing.talx") ? 0 : 1);
    int timedStatus = 0;
    ::waitpid(timed, &timedStatus, 0);
    if (!WIFEXITED(timedStatus) || WEXITSTATUS(timedStatus) != 0)
        return 1;
    const double saveSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> moment(0.0, saveSeconds * 1.1);

    long old = 0, whole = 0, broken = 0;
    for (long round = 0; round < rounds; ++round) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0)
            return 1;
        // The rounds put the old document back themselves: no other save is lost.
        if (child == 0)
            ::_exit(fso.saveFile(target, talChangedFile::overwrite) ? 0 : 1);
        ::usleep(static_cast<useconds_t>(moment(random) * 1e6));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = containerText(target);
        if (now == before)
            ++old;
        else if (now == after)
            ++whole;
        else
            ++broken;
        // Start the next round from the old document again.
        if (now != before && !talWriteTalxData(before.data(), before.size(), target))
            return 1;
    }
    const std::size_t left = temporaryFilesIn(dir);
    const bool cleaned = fso.saveFile(target, talChangedFile::overwrite) && temporaryFilesIn(dir) == 0
                         && containerText(target) == after;
    std::fprintf(stderr,
                 "killsave: %ld saves of %.2f s killed at random moments: %ld left the old document, %ld the new, "
                 "%ld neither\n"
                 "killsave: %zu temporary files there after the last round, %s by the next save\n",
                 rounds, saveSeconds, old, whole, broken, left, cleaned ? "all removed" : "NOT removed");
    return broken == 0 && cleaned ? 0 : 1;
}

// What a save in a child process came to: its exit status.
enum RaceOutcome { raceSaved = 0, raceFailed = 1, raceRefused = 3 };

// Keeps the log's messages (the reason a save was refused).
class KeptLog : public wxLog {
public:
    wxString text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { text << msg << '\n'; }
};

int racesave(const wxString& in, const wxString& dir, long rounds)
{
    const wxString target = dir + "/racesave.talx";
    {
        talFileFormat fso;
        if (!fso.openFile(in) || !fso.saveFile(target, talChangedFile::overwrite))
            return 1;
    }
    // The second save starts 0 to 0.2 s after the first (one of the two, in turn).
    constexpr double kLatest = 0.2;
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> delay(0.0, kLatest);

    long saved = 0, refused = 0, failed = 0, lost = 0, bothSaved = 0;
    for (long round = 0; round < rounds; ++round) {
        // Both open the same version of the book (the children share this opening).
        talFileFormat fso;
        if (!fso.openFile(target))
            return 1;
        int go[2];
        if (::pipe(go) != 0)
            return 1;
        const double late = delay(random);
        pid_t children[2];
        std::string markers[2];
        for (int who = 0; who < 2; ++who) {
            markers[who] = std::string(" [") + (who == 0 ? "A" : "B") + std::to_string(round) + "]";
            std::fflush(nullptr);
            children[who] = ::fork();
            if (children[who] < 0)
                return 1;
            if (children[who] != 0)
                continue;
            ::close(go[1]);
            talArticle& first = fso.getJournals().front()->getArticles()[0];
            first.setDescription(first.getDescription() + wxString::FromUTF8(markers[who].c_str()));
            auto* kept = new KeptLog;
            delete wxLog::SetActiveTarget(kept);
            char none;
            if (::read(go[0], &none, 1) < 0)
                ::_exit(raceFailed);
            if (who == round % 2)
                ::usleep(static_cast<useconds_t>(late * 1e6));
            if (fso.saveFile(target))
                ::_exit(raceSaved);
            const bool told = kept->text.Contains(wxString::FromUTF8("modifié sur le disque"))
                              || kept->text.Contains(wxString::FromUTF8("au même moment"));
            if (!told)
                std::fprintf(stderr, "racesave: a save failed: %s", static_cast<const char*>(kept->text.utf8_str()));
            ::_exit(told ? raceRefused : raceFailed);
        }
        ::close(go[0]);
        ::close(go[1]);   // both go
        int outcome[2];
        for (int who = 0; who < 2; ++who) {
            int status = 0;
            ::waitpid(children[who], &status, 0);
            outcome[who] = WIFEXITED(status) ? WEXITSTATUS(status) : raceFailed;
        }
        // The archive's text (its checksum checked): the book as the next opening reads it.
        const std::string text = containerText(target);
        if (text.empty()) {
            std::fprintf(stderr, "racesave: round %ld left a book that cannot be read\n", round);
            return 1;
        }
        bothSaved += outcome[0] == raceSaved && outcome[1] == raceSaved;
        for (int who = 0; who < 2; ++who) {
            saved += outcome[who] == raceSaved;
            refused += outcome[who] == raceRefused;
            failed += outcome[who] != raceSaved && outcome[who] != raceRefused;
            if (outcome[who] == raceSaved && text.find(markers[who]) == std::string::npos) {
                ++lost;
                std::fprintf(stderr, "racesave: round %ld: save %s said done, and is not in the file\n", round,
                             markers[who].c_str());
            }
        }
    }
    std::fprintf(stderr,
                 "racesave: %ld rounds of two saves, the second up to %.1f s later: %ld saved, %ld refused (told), "
                 "%ld failed otherwise; both said done %ld times; %ld saves said done are not in the file\n",
                 rounds, kLatest, saved, refused, failed, bothSaved, lost);
    return lost == 0 && failed == 0 ? 0 : 1;
}

}  // namespace

// ---------------------------------------------------------------- sig write
// « Écrire les SIG » on a book as the ribbon runs it (talAccounting::writeSIG),
// for the year of its last entry, then the book saved. What the writer says
// (its summary, its messages, each question with the answer given: the
// default, « Non ») goes to standard error.
namespace sigwrite {

class Window final : public talBenchWindow {
public:
    wxXmlNode* chart = nullptr;
    wxXmlNode* opening = nullptr;

    wxXmlNode* getAccountPlan() override { return chart; }
    wxXmlNode* getBalancesNode() override { return opening; }
    int askYesNoCancel(const wxString& caption, const wxString& question) override
    {
        say("question (Non)", caption + " : " + question);
        return wxNO;
    }
    void showMessage(const wxString& caption, const wxString& text) override { say(caption, text); }

private:
    static void say(const wxString& what, const wxString& text)
    {
        wxString line = what + " : " + text;
        line.Replace("\n", " ");
        std::fprintf(stderr, "%s\n", static_cast<const char*>(line.utf8_str()));
    }
};

int run(const wxString& path, const wxString& outPath)
{
    Stages stages;
    talFileFormat fso;
    Window window;
    if (!fso.openFile(path) || !talBenchOpenBook(fso, window.chart, window.opening)) {
        std::fprintf(stderr, "%s is no book\n", static_cast<const char*>(path.utf8_str()));
        return 1;
    }
    stages.done("open");
    talAccounting accounting(false, &fso, &window);
    accounting.resetGL();
    accounting.display();
    // The period the window opens on: the year of the book's last entry.
    const wxDateTime last = std::max(talLatestEntryDate(fso), accounting.getBalanceDate(),
                                     [](const wxDateTime& a, const wxDateTime& b) { return talCompareDates(a, b) < 0; });
    talUserLimitDate = wxDateTime(31, wxDateTime::Dec, last.GetYear());
    talUserStartDate = wxDateTime(1, wxDateTime::Jan, last.GetYear());
    talComputeExoYears(talUserLimitDate, accounting.getBalanceDate(), last);
    accounting.initJournal(true);
    stages.done("post");
    accounting.writeSIG();
    stages.done("write sig");
    accounting.getJournal()->updateXml();
    if (!fso.saveFile(outPath))
        return 1;
    stages.done("save");
    return 0;
}

}  // namespace sigwrite

int main(int argc, char** argv)
{
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 2;
    wxLog::DisableTimestamp();
    wxLog::SetActiveTarget(new wxLogStderr);
    talArmQuickExit({});
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "generate" && argc == 5)
        return generate(std::atol(argv[2]), std::strtoull(argv[3], nullptr, 10), wxString::FromUTF8(argv[4]));
    if (command == "balances" && argc == 3)
        return balances(wxString::FromUTF8(argv[2]));
    if (command == "verify" && argc == 4)
        return verify(wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3]));
    if (command == "statements" && (argc == 3 || argc == 4))
        return statements(wxString::FromUTF8(argv[2]), argc == 4 ? wxString::FromUTF8(argv[3]) : wxString());
    if (command == "liasse" && (argc == 4 || argc == 5))
        return liasse(wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3]),
                      argc == 5 ? wxString::FromUTF8(argv[4]) : wxString());
    if (command == "save" && argc == 4)
        return save(wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3]));
    if (command == "nobalance" && argc == 4)
        return nobalance(wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3]));
    if (command == "ledger" && argc == 4)
        return ledger(wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3]));
    if (command == "roundtrip" && argc == 4)
        return roundtrip(wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3]));
    if (command == "killsave" && argc == 5)
        return killsave(wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3]), std::atol(argv[4]));
    if (command == "racesave" && argc == 5)
        return racesave(wxString::FromUTF8(argv[2]), wxString::FromUTF8(argv[3]), std::atol(argv[4]));
    if (command == "sig" && argc == 5 && std::string(argv[2]) == "write")
        return sigwrite::run(wxString::FromUTF8(argv[3]), wxString::FromUTF8(argv[4]));
    if (const int exchanged = talBenchExchange(command, argc, argv); exchanged >= 0)
        return exchanged;
    std::fprintf(stderr,
                 "usage: tal_bench generate N SEED OUT.talx | balances FILE.talx | verify FILE.talx BALANCES.txt | "
                 "save FILE.talx OUT.talx | nobalance FILE.talx OUT.talx | ledger FILE.talx OUT | roundtrip FILE.talx DIR | killsave FILE.talx DIR ROUNDS | "
                 "racesave FILE.talx DIR ROUNDS | "
                 "statements FILE.talx [RULES.xml] | liasse FILE.talx OUT.xlsx [COUNTRY] | csv FILE.talx OUT.csv | fec FILE.talx OUT [START] | "
                 "import FILE.talx talliro|perfecto|ccmx IN OUT.talx [--answers LETTERS] | journals N FILE.talx DIR | "
                 "trialbalance FILE.talx IN OUT.talx [START END] [--elements N] [--entry] [--answers LETTERS] | "
                 "reverse FILE.talx PIECE OUT.talx [--answers LETTERS] | sig write FILE.talx OUT.talx\n");
    return 2;
}
