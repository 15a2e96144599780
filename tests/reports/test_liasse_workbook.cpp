// The statements workbooks filled from each model's hand-checked book: every
// placeholder filled, the figures where the template put their keys, the
// enterprise's texts safe in the XML and in the formulas, every other member
// unchanged; and a workbook that cannot be made leaves no file.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/regex.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "document/talFileFormat.h"
#include "reports/talLiasseNotes.h"
#include "reports/talLiasseWorkbook.h"
#include "reports/talReferenceManager.h"
#include "talStatementBook.h"
#include "talModelSystem.h"
#include "talTestEnv.h"

namespace {

struct Member {
    wxString name;
    std::string bytes;
};

std::vector<Member> readZip(wxInputStream& stream)
{
    std::vector<Member> members;
    wxZipInputStream zip(stream);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        Member m{entry->GetName(wxPATH_UNIX), {}};
        char buffer[8192];
        for (;;) {
            zip.Read(buffer, sizeof buffer);
            if (zip.LastRead() == 0)
                break;
            m.bytes.append(buffer, zip.LastRead());
        }
        members.push_back(std::move(m));
    }
    return members;
}

std::vector<Member> readZipFile(const wxString& path)
{
    wxFFileInputStream in(path, "rb");
    EXPECT_TRUE(in.IsOk()) << path;
    return readZip(in);
}

std::vector<Member> readZipBytes(const std::string& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return readZip(in);
}

wxString text(const Member& m)
{
    return wxString::FromUTF8(m.bytes.data(), m.bytes.size());
}

// A cell of a worksheet as it is stored: its type (t), its formula, and its
// value (the stored value, or the inline text), decoded as XML.
struct Cell {
    wxString type;
    wxString formula;
    wxString value;
    bool hasFormula = false;
};

std::map<wxString, Cell> cells(const wxString& sheet)
{
    std::map<wxString, Cell> found;
    wxStringInputStream in(sheet);
    wxXmlDocument doc;
    if (!doc.Load(in))
        return found;
    for (wxXmlNode* data = doc.GetRoot()->GetChildren(); data; data = data->GetNext())
        for (wxXmlNode* row = data->GetChildren(); row; row = row->GetNext())
            for (wxXmlNode* node = row->GetChildren(); node; node = node->GetNext()) {
                Cell& cell = found[node->GetAttribute("r")];
                cell.type = node->GetAttribute("t");
                for (wxXmlNode* part = node->GetChildren(); part; part = part->GetNext()) {
                    if (part->GetName() == "f") {
                        cell.formula = part->GetNodeContent();
                        cell.hasFormula = true;
                    } else if (part->GetName() == "v") {
                        cell.value = part->GetNodeContent();
                    } else if (part->GetName() == "is") {
                        for (wxXmlNode* t = part->GetChildren(); t; t = t->GetNext())
                            cell.value += t->GetNodeContent();
                    }
                }
            }
    return found;
}

// The inline texts of a worksheet (decoded as XML).
wxArrayString inlineTexts(const wxString& sheet)
{
    wxArrayString texts;
    wxStringInputStream in(sheet);
    wxXmlDocument doc;
    if (!doc.Load(in))
        return texts;
    std::function<void(wxXmlNode*)> walk = [&](wxXmlNode* node) {
        for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            if (child->GetName() == "t")
                texts.Add(child->GetNodeContent());
            walk(child);
        }
    };
    walk(doc.GetRoot());
    return texts;
}

struct WorkbookModel {
    const char* code;
    const char* folder;
    const char* book;
    int modes;
    const char* total;  // the balance-sheet total
    const char* firstNote;  // the code of the model's first note
};

void PrintTo(const WorkbookModel& m, std::ostream* os) { *os << m.code; }

const WorkbookModel kModels[] = {
    {"SYSCOHADA2017_SN", "syscohada2017/sn/", "syscohada2017-sn.book", 5, "__bz.net__", "1"},
    {"SYSCOHADA2017_SMT", "syscohada2017/smt/", "syscohada2017-smt.book", 3, "__gz.net__", "1"},
};

// A name that breaks a workbook written naively: XML specials, quotes, and
// texts that look like placeholders.
const char* kHostileName = "Société \"Le Bon\" & Fils <SA> d'Abidjan TALADDRESS __bz.net__";
const char* kHostileNote = "Hypothèque de 5 000 000 <BICIS> & nantissement \"fonds\"\nseconde ligne TALNAME TALNOTE[2]";

class talLiasseWorkbookTest : public talTestFixture, public ::testing::WithParamInterface<WorkbookModel> {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talExecutablePath = talTestSourceDir();
        talCurrentSystem = talModelSystem(GetParam().code);
        ASSERT_TRUE(rules.getFunc().Load(talTestSourceDir() + "/share/davove-res/" + GetParam().folder + "conf.xml"));
        wxString error;
        ASSERT_TRUE(book.read(talTestDataPath(wxString("reports/models/") + GetParam().book), error)) << error;
        book.post(wxDateTime(31, wxDateTime::Dec, 2024));
        ASSERT_TRUE(engine.init(&rules, &book.ledger(), false));
        engine.generate(false);
        // The note of the first note of each model's list, typed on two lines.
        identity = {wxString::FromUTF8(kHostileName), wxString::FromUTF8("Rue 12 & Bd \"Est\""), "CI-2024-<7>",
                    wxDateTime(31, wxDateTime::Dec, 2024), {{GetParam().firstNote, wxString::FromUTF8(kHostileNote)}}};
    }

    talScopedLocale locale{"fr_FR.UTF-8"};
    talFileFormat rules;
    talStatementBook book;
    talReferenceManager engine;
    talLiasseIdentity identity;
};

TEST_P(talLiasseWorkbookTest, EveryModeFilledFromTheBook)
{
    // The book's checked values by key, as the template writes them.
    std::map<wxString, wxString> expected;
    for (const auto& [key, value] : book.expected())
        expected["__" + key.Lower() + "__"] = value;
    ASSERT_TRUE(expected.count(GetParam().total));

    for (int mode = 1; mode <= GetParam().modes; ++mode) {
        SCOPED_TRACE(mode);
        const wxString source = talLiasseTemplatePath(mode);
        EXPECT_EQ(wxFileName(source).GetFullName(), mode == 2 ? "liasse2.xlsm" : wxString::Format("liasse%d.xlsx", mode));
        std::string bytes;
        wxString error;
        wxArrayString unfilled;
        ASSERT_TRUE(talBuildLiasseWorkbook(source, mode, identity, engine, bytes, error, unfilled)) << error;
        EXPECT_TRUE(unfilled.empty()) << wxJoin(unfilled, '\n');

        const std::vector<Member> before = readZipFile(source);
        const std::vector<Member> after = readZipBytes(bytes);
        ASSERT_EQ(after.size(), before.size());
        int checkedKeys = 0;
        bool totalSeen = false;
        bool nameSeen = false;
        for (size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(before[i].name);
            ASSERT_EQ(after[i].name, before[i].name);
            if (!before[i].name.EndsWith("xml")) {
                EXPECT_EQ(after[i].bytes, before[i].bytes);
                continue;
            }
            const wxString filled = text(after[i]);
            // Well-formed, nothing left to fill, no error value left.
            wxStringInputStream in(filled);
            wxXmlDocument doc;
            EXPECT_TRUE(doc.Load(in));
            // (The name's and the note's own look-alikes of placeholders left out of the search.)
            wxString rest = filled;
            rest.Replace("TALADDRESS __bz.net__", wxString());
            rest.Replace("TALNAME TALNOTE[2]", wxString());
            EXPECT_EQ(wxJoin(talLiasseUnfilled(rest), ' '), "");
            EXPECT_EQ(filled.Find("#NAME?"), wxNOT_FOUND);
            // The values are stored: nothing to compute when the workbook opens.
            EXPECT_EQ(filled.Find("fullCalcOnLoad"), wxNOT_FOUND);
            if (!before[i].name.StartsWith("xl/worksheets/"))
                continue;
            // Each cell stores its value as a reader of stored values takes it:
            // no error, no formula (the form computes no cell), the figures as
            // numbers, the texts as texts.
            const auto written = cells(filled);
            for (const auto& [cell, stored] : written) {
                EXPECT_NE(stored.type, "e") << cell;
                EXPECT_FALSE(stored.hasFormula) << cell << " " << stored.formula;
            }
            // Each key cell holds the value the book expects for it.
            for (const auto& [cell, source] : cells(text(before[i]))) {
                if (!source.hasFormula)
                    continue;
                const wxString& key = source.formula;
                const auto value = written.find(cell);
                ASSERT_NE(value, written.end()) << cell;
                const Cell& stored = value->second;
                if (key == "TALNAME") {
                    // One text, its placeholders' look-alikes left as written.
                    EXPECT_EQ(stored.type, "inlineStr") << cell;
                    EXPECT_EQ(stored.value, wxString::FromUTF8(kHostileName));
                    nameSeen = true;
                } else if (key == "TALADDRESS") {
                    EXPECT_EQ(stored.type, "inlineStr") << cell;
                    EXPECT_EQ(stored.value, identity.address);
                } else if (key == "TALCLOTURE") {
                    EXPECT_EQ(stored.type, "inlineStr") << cell;
                    EXPECT_EQ(stored.value, "31/12/2024");
                } else {
                    // A number: no type, the value in C notation.
                    EXPECT_EQ(stored.type, "") << cell << " " << key;
                    double number = 0;
                    EXPECT_TRUE(stored.value.ToCDouble(&number)) << cell << " " << key << " " << stored.value;
                    if (key == "TALYEAR")
                        EXPECT_EQ(stored.value, "2024");
                }
                const auto want = expected.find(key);
                if (want == expected.end())
                    continue;
                EXPECT_EQ(stored.value, want->second) << cell << " " << key;
                ++checkedKeys;
                totalSeen = totalSeen || key == GetParam().total;
            }
            // The identity labels of the first sheet, completed in mode 1 only.
            if (before[i].name.EndsWith("sheet1.xml")) {
                const wxArrayString texts = inlineTexts(filled);
                const bool labels = mode == 1;
                EXPECT_EQ(texts.Index(wxString::FromUTF8("Désignation entité : ") + identity.name) != wxNOT_FOUND,
                          labels);
                EXPECT_EQ(texts.Index(wxString::FromUTF8("Numéro d’identification : ") + identity.id) != wxNOT_FOUND,
                          labels);
                EXPECT_EQ(texts.Index(wxString::FromUTF8("N° D'IDENTIFICATION FISCALE : ") + identity.id) !=
                              wxNOT_FOUND,
                          labels);
                EXPECT_EQ(texts.Index("ADRESSE COMPLETE : " + identity.address) != wxNOT_FOUND, labels);
            }
        }
        // The notes' sheet: the typed note under its title, as typed.
        const Member& notes = after.at(after.size() - 1);
        ASSERT_TRUE(notes.name.StartsWith("xl/worksheets/")) << notes.name;
        EXPECT_NE(inlineTexts(text(notes)).Index(wxString::FromUTF8(kHostileNote)), wxNOT_FOUND) << text(notes);
        EXPECT_TRUE(totalSeen) << "no cell of the balance-sheet total";
        EXPECT_TRUE(nameSeen);
        EXPECT_GT(checkedKeys, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, talLiasseWorkbookTest, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<WorkbookModel>& info) { return info.param.code; });

// One member filled in each mode: which members, the order, the forms of the values.
TEST(talLiasseMember, FillsAsTheModeAsks)
{
    talFileFormat rules;
    talReferenceManager engine;  // never run: the statement keys stay
    const talLiasseIdentity id{"A & B", "Rue \"1\"", "N<1>", wxDateTime(30, wxDateTime::Jun, 2025),
                               {{"1", wxString::FromUTF8("Sûretés <réelles> & \"gages\"\nTALNAME")}, {"3a", "TALNOTE[1]"}}};
    struct Case {
        int mode;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {1, "<f>TALNAME</f><v>#NAME?</v>", "<f>\"A &amp; B\"</f>"},
        {3, "<f>TALADDRESS</f><v>#VALUE!</v><v/>#NAME?", "<f>\"Rue &quot;&quot;1&quot;&quot;\"</f>#NAME?"},
        {2, "<f>TALYEAR</f><f>TALCLOTURE</f>#NAME?", "<f>2025</f><f>\"30/06/2025\"</f>#NAME?"},
        {1, "<t>SIGLE USUEL :</t><t>N° D&apos;IDENTIFICATION FISCALE :</t>",
         "<t>SIGLE USUEL : A &amp; B</t><t>N° D&apos;IDENTIFICATION FISCALE : N&lt;1&gt;</t>"},
        // The labels only in mode 1.
        {4, "<t>SIGLE USUEL :</t>#NAME?", "<t>SIGLE USUEL :</t>#NAME?"},
        // The notes: each as typed, escaped, its placeholders' look-alikes left as written; none typed: empty.
        {2, "<t>TALNOTE[1]</t><t>TALNOTE[3a]</t><t>TALNOTE[9]</t>#NAME?",
         "<t>Sûretés &lt;réelles&gt; &amp; &quot;gages&quot;\nTALNAME</t><t>TALNOTE[1]</t><t></t>#NAME?"},
        // A cell whose formula is a constant once filled stores its value, in
        // its style: a number, or an inline text; nothing stays typed as an error.
        {1, "<c r=\"B3\" s=\"1\" t=\"e\"><f>TALNAME</f><v>#NAME?</v></c>",
         "<c r=\"B3\" s=\"1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">A &amp; B</t></is></c>"},
        {2, "<row r=\"4\"><c r=\"B4\" t=\"e\"><f>TALADDRESS</f><v>#NAME?</v></c></row>",
         "<row r=\"4\"><c r=\"B4\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Rue &quot;1&quot;</t></is></c></row>"},
        {1, "<c r=\"B6\" s=\"2\" t=\"e\"><f>TALCLOTURE</f><v>#NAME?</v></c><c t=\"e\" r=\"B7\"><f>TALYEAR</f></c>",
         "<c r=\"B6\" s=\"2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">30/06/2025</t></is></c><c r=\"B7\"><v>2025</v></c>"},
        // A number the template wrote, a stale cached value, an empty formula.
        {1, "<c r=\"A2\" s=\"1\" t=\"e\"><f>-1234.5</f><v>#VALUE!</v></c><c r=\"A3\"><f>TALYEAR</f><v>0</v></c>"
            "<c r=\"A4\" t=\"e\"><f></f><v/></c>",
         "<c r=\"A2\" s=\"1\"><v>-1234.5</v></c><c r=\"A3\"><v>2025</v></c><c r=\"A4\"/>"},
        // A formula that computes, or a key no line filled, stays a formula, without the error type.
        {1, "<c r=\"A5\" s=\"1\" t=\"e\"><f>SUM(A1:A2)</f><v>#NAME?</v></c><c r=\"A6\" t=\"e\"><f>__bz.net__</f></c>"
            "<c r=\"A7\" t=\"e\"><f>12.50 %</f></c><c r=\"A8\" t=\"e\"><f>1.</f></c>",
         "<c r=\"A5\" s=\"1\"><f>SUM(A1:A2)</f></c><c r=\"A6\"><f>__bz.net__</f></c>"
         "<c r=\"A7\"><f>12.50 %</f></c><c r=\"A8\"><f>1.</f></c>"},
        // Neither a constant nor an error: as written; so are the other elements.
        {1, "<cols><col min=\"1\"/></cols><c r=\"A9\"/><c r=\"A10\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>"
            "<c r=\"A11\" s=\"1\"><v>5</v></c>",
         "<cols><col min=\"1\"/></cols><c r=\"A9\"/><c r=\"A10\" t=\"str\"><f>\"a\"&amp;\"b\"</f><v>ab</v></c>"
         "<c r=\"A11\" s=\"1\"><v>5</v></c>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        wxString member = wxString::FromUTF8(c.in);
        ASSERT_TRUE(talLiasseMemberIsFilled(c.mode, member));
        talFillLiasseMember(member, c.mode, id, engine);
        EXPECT_EQ(member.utf8_string(), std::string(c.out));
    }
    // Outside mode 1, a member without "#NAME?" is not filled.
    EXPECT_FALSE(talLiasseMemberIsFilled(2, "<f>TALNAME</f>"));
    EXPECT_TRUE(talLiasseMemberIsFilled(1, "<f>TALNAME</f>"));
    // What is left is reported, each once.
    EXPECT_EQ(wxJoin(talLiasseUnfilled("<f>__bz.net__</f><f>__bz.net__</f><f>__ad.brut_killo__</f>TALYEAR"), ' '),
              "TALYEAR __ad.brut_killo__ __bz.net__");
    EXPECT_EQ(wxJoin(talLiasseUnfilled("<t>TALNOTE[27b]</t>"), ' '), "TALNOTE[27b]");
    // The notes a workbook takes: those of the notes element that hold a text.
    const std::map<wxString, wxString> typed{{"1", "un"}, {"3a", "deux\nlignes"}};
    EXPECT_EQ(talNoteTexts("<instance exercice=\"2024\"><notes><note code=\"1\" titre=\"t\">un</note><note code=\"2\"/>"
                           "<note code=\"3a\">deux\nlignes</note></notes><x><note code=\"4\">non</note></x></instance>"),
              typed);
    EXPECT_TRUE(talNoteTexts("<instance><notes>").empty());
    EXPECT_TRUE(talNoteTexts("").empty());
}

TEST(talLiasseOutputs, ChoicesFollowTheModel)
{
    EXPECT_EQ(talLiasseOutputChoices("SYSCOHADA2017_SN").size(), 6u);
    EXPECT_EQ(talLiasseOutputChoices("SYSCOHADA2017_SMT").size(), 4u);
    EXPECT_EQ(talLiasseOutputChoices("SYSCOHADA2017_SMT")[2],
              wxString::FromUTF8("États financiers au format OHADA, titre Cameroun - Classeur Excel"));
    for (const char* other : {"SYCEBNL_AOP", "SYCEBNL_PDA", "SYSCOHADA_SN"})
        EXPECT_EQ(talLiasseOutputChoices(other).size(), 1u) << other;
    EXPECT_EQ(talLiasseWildcard(2), "Classeur Microsoft Excel avec Macros (*.xlsm)|*.xlsm");
    EXPECT_EQ(talLiasseExtension(4), ".xlsx");
}

class talLiasseWrite : public talTestFixture {};

// A template that cannot be read gives an error and no file, and an existing file stays whole.
TEST_F(talLiasseWrite, NoTemplateNoFile)
{
    talExecutablePath = talTestSourceDir();
    talFileFormat rules;
    talReferenceManager engine;
    const wxString target = tempDir() + "/out.xlsx";
    for (const char* model : {"SYCEBNL_AOP", "SYSCOHADA_SN"}) {
        SCOPED_TRACE(model);
        talCurrentSystem = talModelSystem(model);
        log().clear();
        EXPECT_FALSE(talWriteLiasseWorkbook(target, 1, {"A", "B", "C", wxDateTime::Today(), {}}, engine));
        EXPECT_FALSE(wxFileExists(target));
        EXPECT_TRUE(log().contains(wxString::FromUTF8("Aucun fichier n'a été écrit.")));
    }
    // Not a workbook: refused, the file there before left as it was.
    talTestWriteFile(target, "old");
    const wxString broken = tempDir() + "/broken.xlsx";
    talTestWriteFile(broken, "PK not a zip at all");
    std::string bytes;
    wxString error;
    wxArrayString unfilled;
    EXPECT_FALSE(talBuildLiasseWorkbook(broken, 1, {}, engine, bytes, error, unfilled));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(talTestReadFile(target), "old");
}

// The filled workbooks open in LibreOffice, and each statement line read back
// from the spreadsheet shows the figure of the hand-checked book on its row.
TEST_F(talLiasseWrite, OpensInLibreOffice)
{
    if (std::system("command -v libreoffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "libreoffice is not installed: the workbook is not opened in a spreadsheet";
    talExecutablePath = talTestSourceDir();
    talScopedLocale locale("fr_FR.UTF-8");
    struct Case {
        const char* model;
        const char* folder;
        const char* book;
        std::vector<const char*> lines;  // read at their ".net" figure
    };
    const Case cases[] = {
        {"SYSCOHADA2017_SN", "syscohada2017/sn/", "syscohada2017-sn.book",
         {"BZ", "DZ", "XI", "FA", "FG", "FK", "FN", "ZH"}},
        {"SYSCOHADA2017_SN", "syscohada2017/sn/", "syscohada2017-sn-hao.book", {"BZ", "XI", "ZH"}},
        {"SYSCOHADA2017_SN", "syscohada2017/sn/", "syscohada2017-sn-financial.book", {"BZ", "FD", "FJ", "ZC", "ZH"}},
        {"SYSCOHADA2017_SMT", "syscohada2017/smt/", "syscohada2017-smt-owed.book",
         {"GZ", "KA", "JA", "JB", "JD", "KZ", "VC", "KZC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        talModelStatements model;
        ASSERT_TRUE(model.load(c.model, c.folder, c.book));
        const wxString dir = tempDir() + "/" + wxString(c.book).BeforeFirst('.');
        ASSERT_TRUE(wxFileName::Mkdir(dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        const wxString target = dir + "/etats.xlsx";
        ASSERT_TRUE(talWriteLiasseWorkbook(target, 1, {"Essai & Fils", "Dakar", "SN-1", wxDateTime(31, wxDateTime::Dec, 2024), {}},
                                           model.engine));
        // Every sheet to its own CSV file (sheet -1), as values.
        const wxString command = "libreoffice -env:UserInstallation=file://" + dir + "/profile --headless --convert-to "
                                 "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1' "
                                 "--outdir " + dir + " " + target;
        ASSERT_EQ(std::system(command.utf8_str()), 0) << command;
        // The rows of every sheet, as their cells.
        std::vector<std::vector<wxString>> rows;
        wxArrayString sheets;
        wxDir::GetAllFiles(dir, &sheets, "etats-*.csv", wxDIR_FILES);
        ASSERT_FALSE(sheets.empty()) << command;
        std::string all;
        for (const wxString& sheet : sheets) {
            const std::string text = talTestReadFile(sheet);
            all += text;
            for (const wxString& line : wxSplit(wxString::FromUTF8(text), '\n')) {
                std::vector<wxString> cells;
                for (wxString cell : wxSplit(line, ',', '\0')) {
                    cell.Trim().Trim(false);
                    if (cell.length() >= 2 && cell.StartsWith("\"") && cell.EndsWith("\""))
                        cell = cell.Mid(1, cell.length() - 2);
                    cells.push_back(cell);
                }
                rows.push_back(cells);
            }
        }
        EXPECT_EQ(all.find("#NAME"), std::string::npos);
        std::map<wxString, wxString> expected(model.book.expected().begin(), model.book.expected().end());
        for (const char* ref : c.lines) {
            const wxString value = expected[wxString(ref) + ".net"];
            ASSERT_FALSE(value.empty()) << ref;
            const bool shown = std::any_of(rows.begin(), rows.end(), [&](const std::vector<wxString>& row) {
                return std::find(row.begin(), row.end(), wxString(ref)) != row.end()
                       && std::find(row.begin(), row.end(), value) != row.end();
            });
            EXPECT_TRUE(shown) << ref << " " << value;
        }
    }
}

}  // namespace
