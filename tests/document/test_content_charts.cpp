// The accounting content of share/davove-res: for every accounting model listed
// in FOLDERS.txt, its empty document (template.xml) and its configuration
// (conf.xml). The charts are checked against the document's rules (nesting,
// unique numbers, titles) and against the reference lists of their plans in
// tools/charts, the configuration against its chart and its statements, and
// the SIG closing is played on a book that moves every income-statement account.
#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kSource = TAL_SOURCE_DIR;
const std::string kRes = kSource + "/share/davove-res/";
const std::string kCharts = kSource + "/tools/charts/";

struct Model {
    std::string plan;
    std::string code;
    std::string folder;
};

void PrintTo(const Model& m, std::ostream* os) { *os << m.code; }

std::vector<Model> readFolders()
{
    std::vector<Model> models;
    std::ifstream in(kRes + "FOLDERS.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Model m;
        if (fields >> m.plan >> m.code >> m.folder)
            models.push_back(m);
    }
    return models;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// NOTES.md names every account a chart holds beyond its reference list, in backquotes.
bool notesMention(const std::string& num)
{
    static const std::string notes = readText(kRes + "NOTES.md");
    return notes.find("`" + num + "`") != std::string::npos;
}

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

std::vector<wxXmlNode*> elements(const wxXmlNode* parent, const char* name = nullptr)
{
    std::vector<wxXmlNode*> out;
    for (wxXmlNode* n = parent ? parent->GetChildren() : nullptr; n; n = n->GetNext())
        if (n->GetType() == wxXML_ELEMENT_NODE && (!name || n->GetName() == name))
            out.push_back(n);
    return out;
}

wxXmlNode* child(const wxXmlNode* parent, const char* name)
{
    auto found = elements(parent, name);
    return found.empty() ? nullptr : found.front();
}

std::string attr(const wxXmlNode* n, const char* name)
{
    return utf8(n->GetAttribute(name, wxString()));
}

bool hasPrefix(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

struct Account {
    std::string num;
    std::string title;
};

// Accounts in document order; every nesting fault is reported.
void collectAccounts(const wxXmlNode* parent, const std::string& parentNum,
                     std::vector<Account>& out)
{
    for (wxXmlNode* n : elements(parent)) {
        ASSERT_EQ(n->GetName(), "compt") << "under " << parentNum;
        const std::string num = attr(n, "num");
        EXPECT_EQ(num.size(), parentNum.size() + 1) << num << " under " << parentNum;
        EXPECT_TRUE(hasPrefix(num, parentNum)) << num << " under " << parentNum;
        EXPECT_EQ(num.find_first_not_of("0123456789"), std::string::npos) << num;
        out.push_back({num, attr(n, "nom")});
        collectAccounts(n, num, out);
    }
}

std::vector<Account> chartOf(const Model& m)
{
    wxXmlDocument doc;
    std::vector<Account> accounts;
    if (doc.Load(kRes + m.folder + "template.xml"))
        collectAccounts(child(doc.GetRoot()->GetChildren(), "plan_comptable"), "", accounts);
    return accounts;
}

std::map<std::string, std::string> titlesOf(const std::vector<Account>& accounts)
{
    std::map<std::string, std::string> out;
    for (const Account& a : accounts)
        out[a.num] = a.title;
    return out;
}

// The journals a new document of each system starts with.
const std::map<std::string, std::vector<std::string>> kJournals = {
    {"SYSCOHADA2017_SN",
     {"Achats", "Ventes", "Banque", "Caisse", "Opérations diverses", "À-nouveaux"}},
    {"SYSCOHADA2017_SMT",
     {"Recettes de caisse", "Dépenses de caisse", "Recettes de banque", "Dépenses de banque",
      "Opérations diverses", "À-nouveaux"}},
    {"SYCEBNL_AOP",
     {"Achats", "Revenus", "Banque", "Caisse", "Opérations diverses", "À-nouveaux"}},
    {"SYCEBNL_PDA",
     {"Fonds bailleur A", "Fonds bailleur B", "Fonds de contrepartie État",
      "Fonds d'administration", "Achats", "Banque", "Caisse", "Opérations diverses",
      "À-nouveaux"}},
    {"SYSCOHADA_SN",
     {"Achats", "Ventes", "Banque", "Caisse", "Opérations diverses", "À-nouveaux"}},
};

// One SIG article of the configuration.
struct SigArticle {
    std::string num;
    std::string ref;
    std::vector<std::string> prefixes;
};

class ModelContent : public ::testing::TestWithParam<Model> {
protected:
    void SetUp() override
    {
        const Model& m = GetParam();
        ASSERT_TRUE(m_template.Load(kRes + m.folder + "template.xml")) << m.folder;
        ASSERT_TRUE(m_conf.Load(kRes + m.folder + "conf.xml")) << m.folder;
        wxXmlNode* root = m_template.GetRoot();
        ASSERT_EQ(root->GetName(), "talliro");
        // Readers take the root's first child node, whatever it is.
        m_exercice = root->GetChildren();
        ASSERT_TRUE(m_exercice && m_exercice->GetName() == "exercice");
        ASSERT_FALSE(elements(m_exercice).empty());
        wxXmlNode* chart = elements(m_exercice).front();
        ASSERT_EQ(chart->GetName(), "plan_comptable");
        collectAccounts(chart, "", m_accounts);
        m_titles = titlesOf(m_accounts);
        m_model = child(m_conf.GetRoot(), m.code.c_str());
        ASSERT_NE(m_model, nullptr) << "no element " << m.code << " in conf.xml";
        for (wxXmlNode* a : elements(child(m_model, "sig"), "article")) {
            SigArticle art{attr(a, "num"), attr(a, "ref"), {}};
            for (wxXmlNode* s : elements(a, "solde"))
                art.prefixes.push_back(attr(s, "num"));
            m_sig.push_back(art);
        }
    }

    bool exists(const std::string& num) const { return m_titles.count(num) != 0; }

    // The chart setup refuses to delete an account whose number begins one of the list's.
    bool isProtected(const std::string& num) const
    {
        for (wxXmlNode* list : elements(m_model, "suppression_interdite"))
            for (wxXmlNode* c : elements(list))
                if (hasPrefix(attr(c, "num"), num))
                    return true;
        return false;
    }

    wxXmlDocument m_template;
    wxXmlDocument m_conf;
    wxXmlNode* m_exercice = nullptr;
    wxXmlNode* m_model = nullptr;
    std::vector<Account> m_accounts;
    std::map<std::string, std::string> m_titles;
    std::vector<SigArticle> m_sig;
};

TEST_P(ModelContent, TemplateIsAnEmptyDocumentOfItsSystem)
{
    EXPECT_EQ(attr(m_exercice, "plan"), GetParam().plan);
    EXPECT_EQ(attr(m_exercice, "model"), GetParam().code);
    EXPECT_FALSE(m_exercice->HasAttribute("system"));
    // Francs CFA have no minor unit.
    EXPECT_EQ(attr(m_exercice, "precision_decimale"), "0");

    std::vector<std::string> names;
    for (wxXmlNode* j : elements(child(m_exercice, "livre_journal"))) {
        EXPECT_EQ(j->GetName(), "journal_auxiliaire");
        EXPECT_EQ(attr(j, "budget"), "false");
        EXPECT_EQ(attr(j, "deleted"), "false");
        EXPECT_TRUE(elements(j).empty()) << "entries in " << attr(j, "nom");
        names.push_back(attr(j, "nom"));
    }
    ASSERT_TRUE(kJournals.count(GetParam().code)) << "no journals expected for the system";
    EXPECT_EQ(names, kJournals.at(GetParam().code));

    wxXmlNode* balances = child(m_exercice, "balances");
    ASSERT_NE(balances, nullptr);
    EXPECT_TRUE(elements(balances).empty());
    EXPECT_EQ(child(m_exercice, "instances"), nullptr);
}

TEST_P(ModelContent, ChartHasNineClassesUniqueNumbersAndTitles)
{
    std::set<std::string> classes;
    for (wxXmlNode* c : elements(elements(m_exercice).front()))
        classes.insert(attr(c, "num"));
    EXPECT_EQ(classes, (std::set<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));

    std::set<std::string> seen;
    for (const Account& a : m_accounts) {
        EXPECT_TRUE(seen.insert(a.num).second) << "duplicate " << a.num;
        EXPECT_EQ(a.title.find_first_not_of(" \t"), 0u) << "title of " << a.num;
        EXPECT_EQ(a.title.find_last_not_of(" \t"), a.title.size() - 1) << "title of " << a.num;
    }
    EXPECT_TRUE(exists("131") && exists("139"));
}

TEST_P(ModelContent, ConfigurationSectionsStandWhereTheProgramReadsThem)
{
    wxXmlNode* instance = child(m_model, "instance");
    ASSERT_NE(instance, nullptr);
    // The dates of a new instance go on exercice, directly or under fird.
    wxXmlNode* dates = child(instance, "exercice");
    if (!dates)
        dates = child(child(instance, "fird"), "exercice");
    EXPECT_NE(dates, nullptr);

    // The statements of the former system are not written: its sections stay empty.
    const bool written = GetParam().code != "SYSCOHADA_SN";
    for (const char* section :
         {"references", "immobilisations", "amortissements", "pmvalues", "provisions"}) {
        wxXmlNode* n = child(m_model, section);
        ASSERT_NE(n, nullptr) << section;
        EXPECT_EQ(elements(n).empty(), !written) << section;
    }
}

// Accounts a statement line reads apart from the account above them: deleting
// one would leave the statement wrong, so each must stay protected.
const std::map<std::string, std::vector<std::string>> kReadApart = {
    {"SYSCOHADA2017_SN",
     {"245", "2495", "2181", "2191", "2281", "2315", "4998", "478", "479", "564", "565", "6031",
      "6032", "6033", "781", "4752", "47811", "4856", "654", "754"}},
    {"SYSCOHADA2017_SMT", {"603", "622", "57", "599"}},
    {"SYCEBNL_AOP",
     {"245", "2495", "201", "2901", "4865", "4861", "4998", "7051", "7052", "7053", "6031",
      "6035", "703", "704"}},
    {"SYCEBNL_PDA", {"162", "462", "163", "463", "702", "275", "161", "245", "4998"}},
    {"SYSCOHADA_SN", {"245", "2495", "2191", "4998", "6031"}},
};

TEST_P(ModelContent, ProtectedAccountsAreTheStatementsAndTheClosingAccounts)
{
    auto lists = elements(m_model, "suppression_interdite");
    ASSERT_FALSE(lists.empty());
    for (wxXmlNode* list : lists)
        for (wxXmlNode* c : elements(list)) {
            EXPECT_EQ(c->GetName(), "compt");
            // A missing account would be reported as missing at every check of the chart.
            EXPECT_TRUE(exists(attr(c, "num"))) << attr(c, "num");
        }
    // The result accounts that the SIG writes into may not go away.
    for (const SigArticle& a : m_sig) {
        for (const std::string& result :
             a.num == "13" ? std::vector<std::string>{"131", "139"} : std::vector<std::string>{a.num}) {
            EXPECT_TRUE(isProtected(result)) << result;
        }
    }
    ASSERT_TRUE(kReadApart.count(GetParam().code));
    for (const std::string& num : kReadApart.at(GetParam().code))
        EXPECT_TRUE(isProtected(num)) << num;
}

TEST_P(ModelContent, SigAccountsExistAndEachIsClosedOnce)
{
    ASSERT_FALSE(m_sig.empty());
    for (const SigArticle& a : m_sig) {
        EXPECT_FALSE(a.ref.empty()) << a.num;
        EXPECT_FALSE(a.prefixes.empty()) << a.num;
        EXPECT_TRUE(exists(a.num)) << a.num;
        for (const std::string& p : a.prefixes) {
            EXPECT_TRUE(exists(p)) << p << " in the article of " << a.num;
            // The writer closes an account once per matching prefix of an article.
            for (const std::string& other : a.prefixes)
                EXPECT_TRUE(other == p || !hasPrefix(other, p))
                    << other << " and " << p << " in the article of " << a.num;
        }
    }
    EXPECT_EQ(m_sig.back().num, "13") << "the closing ends on the net result";
}

// The SIG writer's rule, played on a ledger of balances (debit positive): each
// article reads the balances as they are, closes every account of its prefixes
// (twice if two prefixes match it) and puts the net into its result account,
// "13" becoming 139 for a loss and 131 for a profit; then the next article reads.
struct Cascade {
    std::map<std::string, double> balance;
    std::map<std::string, std::string> closedBy; // account -> result account

    void run(const std::vector<SigArticle>& sig)
    {
        for (const SigArticle& a : sig) {
            std::map<std::string, double> moves;
            double net = 0;
            for (const std::string& p : a.prefixes)
                for (const auto& [num, value] : balance)
                    if (hasPrefix(num, p) && value != 0) {
                        moves[num] -= value;
                        net += value;
                    }
            std::string result = a.num;
            if (result == "13")
                result = net > 0 ? "139" : "131";
            for (const auto& [num, move] : moves) {
                balance[num] += move;
                closedBy[num] = result;
            }
            if (net != 0)
                balance[result] += net;
        }
    }
};

TEST_P(ModelContent, SigClosingLeavesOnlyTheNetResult)
{
    // Every leaf of classes 6 to 8 moves, and so does an account a user could
    // add under a two-digit account outside the official list.
    std::set<std::string> parents;
    for (const Account& a : m_accounts)
        parents.insert(a.num.substr(0, a.num.size() - 1));
    std::vector<std::string> moved;
    for (const Account& a : m_accounts)
        if (a.num[0] >= '6' && a.num[0] <= '8' && !parents.count(a.num))
            moved.push_back(a.num);
    for (const char* added : {"688", "788", "80", "74"})
        if (!exists(added))
            moved.push_back(added);

    struct Book {
        const char* name;
        double charges; // multiplier of the debit balances of classes 6 and 8
    };
    for (const Book& book : {Book{"profit", 1.0}, Book{"loss", 50.0}}) {
        SCOPED_TRACE(book.name);
        Cascade c;
        double expected = 0;
        for (size_t i = 0; i < moved.size(); ++i) {
            const std::string& num = moved[i];
            // Charges (6, and the odd accounts of 8) are debits, products credits.
            const bool charge = num[0] == '6' || (num[0] == '8' && (num[1] - '0') % 2 == 1);
            const double amount = 100.0 + double(i % 13) * 7.25;
            const double value = charge ? amount * book.charges : -amount * 40.0;
            c.balance[num] = value;
            expected += value;
        }
        ASSERT_EQ(expected > 0, book.charges > 1) << "the book must make a " << book.name;
        c.run(m_sig);

        for (const auto& [num, value] : c.balance) {
            if (num[0] >= '6' && num[0] <= '8') {
                EXPECT_NEAR(value, 0.0, 1e-6) << num << " not closed";
            }
        }
        for (const SigArticle& a : m_sig) {
            if (a.num != "13") {
                EXPECT_NEAR(c.balance[a.num], 0.0, 1e-6) << a.num << " left open";
            }
        }
        const char* result = expected > 0 ? "139" : "131";
        const char* other = expected > 0 ? "131" : "139";
        EXPECT_NEAR(c.balance[result], expected, 1e-6);
        EXPECT_NEAR(c.balance[other], 0.0, 1e-6);
    }
}

// Where an account's balance must first land, by the layout of the income
// statement. The normal system closes through its soldes: sales and purchases
// of goods in the commercial margin, other operating items in the value added,
// staff in the gross operating surplus, depreciation in the operating result,
// and so on. The plans of the other systems have no account for an
// intermediate balance: everything closes at once into the net result ("13").
struct Level {
    const char* account;
    const char* level;
};

const std::vector<Level> kRevisedLevels = {
    {"6011", "132"}, {"6031", "132"}, {"7011", "132"},
    {"6021", "133"}, {"6032", "133"}, {"6041", "133"}, {"6045", "133"}, {"612", "133"},
    {"6222", "133"}, {"6318", "133"}, {"6411", "133"}, {"6588", "133"},
    {"7021", "133"}, {"7061", "133"}, {"7078", "133"}, {"7221", "133"},
    {"736", "133"}, {"758", "133"}, {"781", "133"},
    {"6611", "134"}, {"6641", "134"},
    {"6813", "135"}, {"6911", "135"}, {"7911", "135"}, {"798", "135"}, {"799", "135"},
    {"6712", "136"}, {"6714", "136"}, {"6722", "136"}, {"6971", "136"}, {"7712", "136"},
    {"775", "136"}, {"787", "136"}, {"7971", "136"},
    {"812", "138"}, {"822", "138"}, {"831", "138"}, {"841", "138"},
    {"851", "138"}, {"861", "138"}, {"881", "138"},
    {"871", "13"}, {"891", "13"},
};

std::vector<Level> formerLevels()
{
    std::vector<Level> levels;
    for (const Level& l : kRevisedLevels)
        if (std::string("6045 6714 7221 775").find(l.account) == std::string::npos)
            levels.push_back(l);
    // Financial depreciation, which the revision did away with.
    levels.push_back({"6872", "136"});
    return levels;
}

const std::map<std::string, std::vector<Level>> kLevels = {
    {"SYSCOHADA2017_SN", kRevisedLevels},
    {"SYSCOHADA_SN", formerLevels()},
    {"SYSCOHADA2017_SMT",
     {{"7011", "13"}, {"7061", "13"}, {"6011", "13"}, {"6031", "13"}, {"6222", "13"},
      {"6611", "13"}, {"6411", "13"}, {"6712", "13"}, {"7721", "13"}, {"6813", "13"},
      {"812", "13"}, {"822", "13"}, {"871", "13"}, {"891", "13"}}},
    {"SYCEBNL_AOP",
     {{"701", "13"}, {"7041", "13"}, {"703", "13"}, {"7051", "13"}, {"711", "13"},
      {"6011", "13"}, {"6031", "13"}, {"6611", "13"}, {"6813", "13"}, {"6951", "13"},
      {"7923", "13"}, {"812", "13"}, {"8321", "13"}, {"8421", "13"}, {"87", "13"}, {"881", "13"}}},
    {"SYCEBNL_PDA",
     {{"702", "13"}, {"7052", "13"}, {"711", "13"}, {"6011", "13"}, {"6611", "13"},
      {"6813", "13"}, {"7911", "13"}, {"812", "13"}, {"822", "13"}, {"87", "13"}}},
};

TEST_P(ModelContent, SigClosesEachAccountAtItsLevel)
{
    ASSERT_TRUE(kLevels.count(GetParam().code));
    const std::vector<Level>& levels = kLevels.at(GetParam().code);
    Cascade c;
    for (const Level& k : levels) {
        ASSERT_TRUE(exists(k.account)) << k.account;
        c.balance[k.account] = 1000;
    }
    c.run(m_sig);
    // Every balance is a debit: the net result is a loss.
    for (const Level& k : levels)
        EXPECT_EQ(c.closedBy[k.account], std::string(k.level) == "13" ? "139" : k.level)
            << k.account;
}

INSTANTIATE_TEST_SUITE_P(Models, ModelContent, ::testing::ValuesIn(readFolders()),
                         [](const ::testing::TestParamInfo<Model>& info) {
                             return info.param.code;
                         });

TEST(ContentFolders, ListTheSystemsOfNewAndOldDocuments)
{
    std::map<std::string, std::string> planOf;
    std::set<std::string> folders;
    for (const Model& m : readFolders()) {
        planOf[m.code] = m.plan;
        EXPECT_EQ(m.folder.back(), '/') << m.code;
        EXPECT_TRUE(folders.insert(m.folder).second) << m.folder;
    }
    const std::map<std::string, std::string> expected = {
        {"SYSCOHADA2017_SN", "SYSCOHADA2017_CG"}, {"SYSCOHADA2017_SMT", "SYSCOHADA2017_CG"},
        {"SYCEBNL_AOP", "SYCEBNL_CG"},            {"SYCEBNL_PDA", "SYCEBNL_CG"},
        {"SYSCOHADA_SN", "SYSCOHADA_CG"},
    };
    EXPECT_EQ(planOf, expected);
}

// The models of one plan hold every account of its first model with the same
// title; an account a model adds for its own needs is explained in NOTES.md.
TEST(ContentFolders, ModelsOfOnePlanShareItsChart)
{
    std::map<std::string, std::vector<Model>> byPlan;
    for (const Model& m : readFolders())
        byPlan[m.plan].push_back(m);
    for (const auto& [plan, models] : byPlan) {
        const auto first = titlesOf(chartOf(models.front()));
        ASSERT_FALSE(first.empty()) << plan;
        for (const Model& m : models) {
            const auto other = titlesOf(chartOf(m));
            for (const auto& [num, title] : first) {
                auto it = other.find(num);
                EXPECT_TRUE(it != other.end() && it->second == title) << m.code << " differs at " << num;
            }
            for (const auto& [num, title] : other) {
                if (!first.count(num)) {
                    EXPECT_TRUE(notesMention(num)) << m.code << " adds " << num << " " << title;
                }
            }
        }
    }
}

// A reference list of tools/charts: "NUMBER;Title" an account with its title,
// "NUMBER" an account whatever its title, "-NUMBER" a number the plan does not have.
struct ReferenceEntry {
    enum Kind { Titled, Present, Absent };
    Kind kind;
    std::string num;
    std::string title;
};

std::vector<ReferenceEntry> readReference(const std::string& name)
{
    std::vector<ReferenceEntry> out;
    std::istringstream in(readText(kCharts + name));
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t semicolon = line.find(';');
        if (line[0] == '-')
            out.push_back({ReferenceEntry::Absent, line.substr(1), {}});
        else if (semicolon == std::string::npos)
            out.push_back({ReferenceEntry::Present, line, {}});
        else
            out.push_back({ReferenceEntry::Titled, line.substr(0, semicolon), line.substr(semicolon + 1)});
    }
    return out;
}

// Each plan's chart against the reference list compiled from the official
// text: every account of the list present with its title, no number the plan
// abolished, and at the levels the list gives in full (every level of the
// SYCEBNL plan, down to three digits for the revised SYSCOHADA) no account it
// lacks unless NOTES.md explains it.
TEST(ContentCharts, HoldTheirPlanAsTheReferenceListsIt)
{
    struct Reference {
        const char* file;
        size_t completeDownTo; // number length up to which the list is complete
    };
    const std::map<std::string, Reference> references = {
        {"SYCEBNL_CG", {"sycebnl.txt", 99}},
        {"SYSCOHADA2017_CG", {"syscohada2017-reference.txt", 3}},
    };
    std::set<std::string> compared;
    for (const Model& m : readFolders()) {
        auto ref = references.find(m.plan);
        if (ref == references.end())
            continue;   // the former plan keeps documents of before the revision open
        SCOPED_TRACE(m.code);
        const auto chart = titlesOf(chartOf(m));
        ASSERT_FALSE(chart.empty());
        const std::vector<ReferenceEntry> entries = readReference(ref->second.file);
        ASSERT_GT(entries.size(), 500u) << ref->second.file;
        std::set<std::string> listed;
        for (const ReferenceEntry& e : entries) {
            listed.insert(e.num);
            auto it = chart.find(e.num);
            switch (e.kind) {
            case ReferenceEntry::Titled:
                ASSERT_NE(it, chart.end()) << e.num << " " << e.title << " missing";
                EXPECT_EQ(it->second, e.title) << e.num;
                break;
            case ReferenceEntry::Present:
                EXPECT_NE(it, chart.end()) << e.num << " missing";
                break;
            case ReferenceEntry::Absent:
                for (const auto& [num, title] : chart)
                    EXPECT_FALSE(hasPrefix(num, e.num)) << num << " " << title << " is not in the plan";
                break;
            }
        }
        for (const auto& [num, title] : chart) {
            if (num.size() <= ref->second.completeDownTo && !listed.count(num)) {
                EXPECT_TRUE(notesMention(num)) << num << " " << title << " is not in the reference";
            }
        }
        compared.insert(m.code);
    }
    EXPECT_EQ(compared, (std::set<std::string>{"SYSCOHADA2017_SN", "SYSCOHADA2017_SMT",
                                               "SYCEBNL_AOP", "SYCEBNL_PDA"}));
}

} // namespace
