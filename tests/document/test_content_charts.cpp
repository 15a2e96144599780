// The accounting content of share/davove-res: for every accounting model listed
// in FOLDERS.txt, its empty document (template.xml) and its configuration
// (conf.xml). The charts are checked against the document's rules (nesting,
// unique numbers, titles), the configuration against its chart, and the SIG
// cascade is played on a book that moves every income-statement account.
#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kRes = std::string(TAL_SOURCE_DIR) + "/share/davove-res/";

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
        for (const Account& a : m_accounts)
            m_titles[a.num] = a.title;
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

    std::vector<std::string> names;
    for (wxXmlNode* j : elements(child(m_exercice, "livre_journal"))) {
        EXPECT_EQ(j->GetName(), "journal_auxiliaire");
        EXPECT_EQ(attr(j, "budget"), "false");
        EXPECT_EQ(attr(j, "deleted"), "false");
        EXPECT_TRUE(elements(j).empty()) << "entries in " << attr(j, "nom");
        names.push_back(attr(j, "nom"));
    }
    const std::vector<std::string> usual = {"Achats", "Ventes", "Banque", "Caisse",
                                            "Opérations diverses", "À-nouveaux"};
    EXPECT_EQ(names, usual);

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

    for (const char* section :
         {"references", "immobilisations", "amortissements", "pmvalues", "provisions"}) {
        wxXmlNode* n = child(m_model, section);
        ASSERT_NE(n, nullptr) << section;
        EXPECT_TRUE(elements(n).empty()) << section;
    }
}

TEST_P(ModelContent, ProtectedAccountsExist)
{
    auto lists = elements(m_model, "suppression_interdite");
    ASSERT_FALSE(lists.empty());
    size_t count = 0;
    for (wxXmlNode* list : lists)
        for (wxXmlNode* c : elements(list)) {
            EXPECT_EQ(c->GetName(), "compt");
            EXPECT_TRUE(exists(attr(c, "num"))) << attr(c, "num");
            ++count;
        }
    EXPECT_GT(count, 0u);
    // The result accounts that the SIG writes into may not go away.
    for (const char* num : {"131", "132", "133", "134", "135", "136", "137", "138", "139"}) {
        bool covered = false;
        for (wxXmlNode* list : lists)
            for (wxXmlNode* c : elements(list))
                covered |= hasPrefix(attr(c, "num"), num);
        EXPECT_TRUE(covered) << num;
    }
}

TEST_P(ModelContent, SigAccountsExist)
{
    ASSERT_FALSE(m_sig.empty());
    for (const SigArticle& a : m_sig) {
        EXPECT_FALSE(a.ref.empty()) << a.num;
        EXPECT_FALSE(a.prefixes.empty()) << a.num;
        EXPECT_TRUE(exists(a.num)) << a.num;
        for (const std::string& p : a.prefixes)
            EXPECT_TRUE(exists(p)) << p << " in the article of " << a.num;
    }
    EXPECT_EQ(m_sig.back().num, "13") << "the cascade ends on the net result";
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

TEST_P(ModelContent, SigCascadeLeavesOnlyTheNetResult)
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
    for (const char* added : {"688", "788", "80"})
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
        for (const char* sig : {"132", "133", "134", "135", "136", "137", "138"})
            EXPECT_NEAR(c.balance[sig], 0.0, 1e-6) << sig << " left open";
        const char* result = expected > 0 ? "139" : "131";
        const char* other = expected > 0 ? "131" : "139";
        EXPECT_NEAR(c.balance[result], expected, 1e-6);
        EXPECT_NEAR(c.balance[other], 0.0, 1e-6);
    }
}

// Where an account's balance must first land, by the layout of the income
// statement: sales and purchases of goods in the commercial margin, other
// operating items in the value added, staff in the gross operating surplus,
// depreciation in the operating result, and so on.
TEST_P(ModelContent, SigCascadeClosesEachAccountAtItsLevel)
{
    struct Case {
        const char* account;
        const char* level;
    };
    std::vector<Case> cases = {
        {"6011", "132"}, {"6031", "132"}, {"7011", "132"},
        {"6021", "133"}, {"6032", "133"}, {"6041", "133"}, {"612", "133"},
        {"6222", "133"}, {"6318", "133"}, {"6411", "133"}, {"6588", "133"},
        {"7021", "133"}, {"7061", "133"}, {"7078", "133"}, {"722", "133"},
        {"736", "133"}, {"758", "133"}, {"781", "133"},
        {"6611", "134"}, {"6641", "134"},
        {"6813", "135"}, {"6911", "135"}, {"7911", "135"}, {"798", "135"}, {"799", "135"},
        {"6712", "136"}, {"6872", "136"}, {"6971", "136"}, {"7712", "136"},
        {"787", "136"}, {"7971", "136"},
        {"812", "138"}, {"822", "138"}, {"831", "138"}, {"841", "138"},
        {"851", "138"}, {"861", "138"}, {"881", "138"},
    };
    if (GetParam().plan == "SYCEBNL_CG")
        cases.insert(cases.end(), {{"7412", "133"}, {"7421", "133"}, {"746", "133"},
                                   {"711", "133"}, {"6951", "135"}, {"7951", "135"}});

    Cascade c;
    for (const Case& k : cases) {
        ASSERT_TRUE(exists(k.account)) << k.account;
        c.balance[k.account] = 1000;
    }
    // The participation and the income tax close into the net result.
    c.balance["871"] = 10;
    c.balance["891"] = 20;
    c.run(m_sig);
    for (const Case& k : cases)
        EXPECT_EQ(c.closedBy[k.account], k.level) << k.account;
    EXPECT_EQ(c.closedBy["871"], "139");
    EXPECT_EQ(c.closedBy["891"], "139");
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

std::vector<Account> chartOf(const Model& m)
{
    wxXmlDocument doc;
    std::vector<Account> accounts;
    if (doc.Load(kRes + m.folder + "template.xml"))
        collectAccounts(child(doc.GetRoot()->GetChildren(), "plan_comptable"), "", accounts);
    return accounts;
}

TEST(ContentFolders, ModelsOfOnePlanShareItsChart)
{
    std::map<std::string, std::vector<Model>> byPlan;
    for (const Model& m : readFolders())
        byPlan[m.plan].push_back(m);
    for (const auto& [plan, models] : byPlan) {
        const std::vector<Account> first = chartOf(models.front());
        ASSERT_FALSE(first.empty()) << plan;
        for (const Model& m : models) {
            const std::vector<Account> other = chartOf(m);
            ASSERT_EQ(other.size(), first.size()) << m.code;
            for (size_t i = 0; i < first.size(); ++i)
                EXPECT_TRUE(other[i].num == first[i].num && other[i].title == first[i].title)
                    << m.code << " differs at " << first[i].num;
        }
    }
}

std::set<std::string> numbersOf(const std::vector<Account>& accounts)
{
    std::set<std::string> out;
    for (const Account& a : accounts)
        out.insert(a.num);
    return out;
}

Model modelOfPlan(const std::string& plan)
{
    for (const Model& m : readFolders())
        if (m.plan == plan)
            return m;
    return {};
}

// The three-digit accounts of the revised chart, class by class, and four-digit
// accounts that day-to-day bookkeeping and the statements cannot do without.
TEST(SyscohadaChart, HoldsTheOfficialAccounts)
{
    const std::set<std::string> chart = numbersOf(chartOf(modelOfPlan("SYSCOHADA2017_CG")));
    ASSERT_FALSE(chart.empty());
    const char* official[] = {
        "101 102 103 104 105 106 109 111 112 113 118 121 129 130 131 132 133 134 135 136 "
        "137 138 139 141 148 151 152 153 154 155 156 157 158 161 162 163 164 165 166 167 "
        "168 171 172 173 176 178 181 182 183 184 185 186 187 188 191 192 193 194 195 196 "
        "197 198",
        "202 206 211 212 213 214 215 216 217 218 219 221 222 223 224 225 226 227 228 229 "
        "231 232 233 234 235 237 238 239 241 242 243 244 245 246 247 248 249 251 252 261 "
        "262 263 265 266 268 271 272 273 274 275 276 277 278 281 282 283 284 291 292 293 "
        "294 295 296 297",
        "311 312 313 318 321 322 323 331 332 333 334 335 338 341 342 343 344 345 351 352 "
        "361 362 363 371 372 373 381 382 383 386 387 388 391 392 393 394 395 396 397 398",
        "401 402 404 408 409 411 412 413 414 415 416 418 419 421 422 423 424 425 426 427 "
        "428 431 432 433 438 441 442 443 444 445 446 447 448 449 451 452 458 461 462 463 "
        "465 466 467 471 472 473 474 475 476 477 478 479 481 482 484 485 488 490 491 492 "
        "493 494 495 496 497 498 499",
        "501 502 503 504 505 506 508 511 512 513 514 515 518 521 522 523 524 525 526 531 "
        "532 533 536 538 541 542 543 544 545 551 552 553 554 558 561 564 565 566 571 572 "
        "573 581 582 585 588 590 591 592 593 594 599",
        "601 602 603 604 605 608 612 613 614 616 618 621 622 623 624 625 626 627 628 631 "
        "632 633 634 635 637 638 641 645 646 647 648 651 652 654 656 657 658 659 661 662 "
        "663 664 666 667 668 671 672 673 674 675 676 677 678 679 681 687 691 697",
        "701 702 703 704 705 706 707 711 712 713 714 718 721 722 724 726 734 735 736 737 "
        "751 752 754 756 758 759 771 772 773 774 775 776 777 778 779 781 787 791 797 798 "
        "799",
        "811 812 816 821 822 826 831 833 834 835 836 837 839 841 843 844 845 846 847 848 "
        "849 851 852 853 854 858 861 862 863 864 868 871 874 878 881 884 886 888 891 892 "
        "895 899",
        "901 902 903 904 905 906 907 908",
        "1011 1012 1013 1301 1309 4011 4017 4081 4091 4111 4117 4181 4191 4211 4281 4311 "
        "4313 4421 4431 4432 4441 4449 4451 4452 4454 4471 4472 4751 4752 5211 5215 5711 "
        "5712 6011 6015 6019 6031 6032 6033 6051 6052 6611 6641 6812 6813 6911 7011 7019 "
        "7021 7061 8911",
    };
    for (const char* group : official) {
        std::istringstream nums(group);
        std::string num;
        while (nums >> num)
            EXPECT_TRUE(chart.count(num)) << num << " missing";
    }
    size_t fourDigits = 0;
    for (const std::string& num : chart)
        fourDigits += num.size() == 4;
    // Nearly every three-digit account is detailed in the official list.
    EXPECT_GT(fourDigits, chart.size() / 2);
}

TEST(SycebnlChart, HoldsTheAccountsOfNonProfitEntities)
{
    const std::vector<Account> accounts = chartOf(modelOfPlan("SYCEBNL_CG"));
    ASSERT_FALSE(accounts.empty());
    std::map<std::string, std::string> title;
    for (const Account& a : accounts)
        title[a.num] = a.title;
    // Funds, funds set aside for restricted resources, members, grants,
    // contributions, gifts and bequests, and the transfers to and from the funds.
    for (const char* num : {"101", "102", "103", "15", "151", "152", "154", "453", "46",
                            "462", "464", "71", "711", "714", "74", "741", "742", "743",
                            "745", "746", "695", "795", "131", "139"})
        EXPECT_TRUE(title.count(num)) << num << " missing";
    // No share capital in an entity without owners.
    for (const Account& a : accounts) {
        if (hasPrefix(a.num, "10")) {
            EXPECT_EQ(a.title.find("apital"), std::string::npos) << a.num;
        }
    }
}

} // namespace
