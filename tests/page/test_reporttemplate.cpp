/*
 * Checks the text steps that turn a report template into a page: tilde markers translated,
 * @-placeholders filled with escaped document values, the data node's text without its XML
 * declaration, sheet placeholders for the period covered, column-key replacement, memory resources
 * and line-by-line template reading. Each test sets the globals it needs (translation map,
 * enterprise fields, user dates) and then compares the string the function leaves. The memory
 * handler is added only when none serves "memory:" paths, so it is not added twice.
 */
#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talWorkingPeriod.h"
#include "page/talMemoryResources.h"
#include "page/talReportTemplate.h"
#include "talTestEnv.h"

namespace {

class talReportTemplateTest : public talTestFixture {};

// Reads a memory file back as UTF-8 text, 256 bytes at a time until a read returns nothing; a name
// that cannot be opened gives "<missing>", which no expected value equals, so the comparison fails
// rather than the test crashing.
wxString memoryText(const wxString& name)
{
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + name));
    if (!file)
        return "<missing>";
    wxInputStream* in = file->GetStream();
    std::string bytes;
    char buf[256];
    while (in->Read(buf, sizeof buf).LastRead() > 0)
        bytes.append(buf, in->LastRead());
    // Decoding once, after all chunks are joined, keeps a multi-byte character that straddles two
    // chunks whole.
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

}   // namespace

TEST_F(talReportTemplateTest, MarkersAreTranslatedOnceForAllTheirOccurrences)
{
    talTranslationMap["Total"] = wxString::FromUTF8("Total général");
    // "Loop" translates to text holding its own marker, so the last case shows the result is not
    // scanned again.
    talTranslationMap["Loop"] = "again ~Loop~";
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"<b>~Total~</b> ~Page~ ~Total~", "<b>Total général</b> Page Total général"},
        {"no marker", "no marker"},
        // Two adjacent tildes end the translation.
        {"a ~~ b ~Total~", "a ~~ b ~Total~"},
        {"~Total~ ~~ ~Total~", "Total général ~~ Total général"},
        // A tilde without partner: the rest stays as written.
        {"~Total~ and 50~ of it", "Total général and 50~ of it"},
        {"x ~open", "x ~open"},
        // A translation that brings its own marker back must not loop.
        {"~Loop~", "again ~Loop~"},
    };
    for (const Case& c : cases) {
        wxString content = wxString::FromUTF8(c.in);
        // The string is changed in place; the input is streamed on failure to name the failing
        // case.
        talTranslateMarkers(content);
        EXPECT_EQ(content, wxString::FromUTF8(c.out)) << c.in;
    }
}

TEST_F(talReportTemplateTest, PlaceholdersAreFilledAndDocumentTextsEscaped)
{
    // Pins the locale so that the code under test and the expectation both format dates with the
    // same %x form.
    talScopedLocale locale("C");
    // Each value holds characters (&, <, >, double and single quotes) that must come out as
    // entities.
    talTheEnterpriseName = "Dupont & Fils <SARL>";
    talTheEnterpriseAddress = "12 \"rue\" d'Abidjan";
    talTheEnterpriseID = "CI<1>";
    talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
    talUserLimitDate = wxDateTime(31, wxDateTime::Jan, 2024);
    // @length is the number of days from start to limit: 1 to 31 January gives 30.
    wxString content = "@data|@talTheEnterpriseName|@talTheEnterpriseAddress|@talTheEnterpriseID|"
                       "@talUserStartDate|@talUserLimitDate|@length";
    // The data text goes in as markup, but the @talTheEnterpriseID inside it is still filled and
    // escaped, so placeholders are applied after @data is substituted.
    talFillReportPlaceholders(content, "<row n='@talTheEnterpriseID'/>");
    EXPECT_EQ(content, "<row n='CI&lt;1&gt;'/>|Dupont &amp; Fils &lt;SARL&gt;|12 &quot;rue&quot; d&apos;Abidjan|"
                       "CI&lt;1&gt;|" +
                           talUserStartDate.Format("%x") + "|" + talUserLimitDate.Format("%x") + "|30");
}

TEST_F(talReportTemplateTest, DataTextDropsTheDeclaration)
{
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "data");
    root->AddAttribute("name", wxString::FromUTF8("é"));
    root->AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, "row"));
    // The text keeps the é as a character and indents the child by two spaces.
    const wxString text = talReportDataText(root);
    EXPECT_FALSE(text.Contains("<?xml"));
    EXPECT_TRUE(text.Contains(wxString::FromUTF8("<data name=\"é\">")));
    EXPECT_TRUE(text.Contains("  <row/>"));
    // A null node gives an empty string.
    EXPECT_TRUE(talReportDataText(nullptr).empty());
}

TEST_F(talReportTemplateTest, StatementSheetPlaceholders)
{
    // The ampersand shows that sheet placeholders escape the name too.
    talTheEnterpriseName = "A&B";
    talComputeExoYears(wxDateTime(31, wxDateTime::Dec, 2024), wxDateTime(31, wxDateTime::Dec, 2023));
    talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
    talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
    // Both the tight and the spaced {{ }} forms are filled; duree is 12 for a whole calendar year.
    wxString content = "@PageTitle {{controller.entreprise.raisonSociale}} {{ controller.entreprise.raisonSociale }} "
                       "{{controller.exercice.duree}}";
    wxString plain = content;
    // With the flag set, @PageTitle takes the title in capitals with its first " - " turned into "
    // : ", so "Bilan - Actif - Net" gives "BILAN : ACTIF - NET"; without it, @PageTitle stays as
    // written.
    talFillSheetPlaceholders(content, "Bilan - Actif - Net", true);
    EXPECT_EQ(content, "BILAN : ACTIF - NET A&amp;B A&amp;B 12");
    talFillSheetPlaceholders(plain, "Bilan - Actif", false);
    EXPECT_TRUE(plain.StartsWith("@PageTitle "));
}

// The sheets give the period their figures cover: from the fiscal year's first
// day (the opening balance's, in a book's first year) to the end of the period
// shown, whatever its start, and its length in months.
TEST_F(talReportTemplateTest, StatementSheetsSayThePeriodTheyCover)
{
    // balance is the opening balance's date, start and limit the period shown, months the expected
    // duree and first the expected first day.
    struct Case {
        wxDateTime balance, start, limit;
        const char* months;
        wxDateTime first;
    };
    // Months run from first to limit: in the second case January to September gives 9 although the
    // period shown is six months long.
    const Case cases[] = {
        {wxDateTime(31, wxDateTime::Dec, 2023), wxDateTime(1, wxDateTime::Jan, 2024),
         wxDateTime(30, wxDateTime::Jun, 2024), "6", wxDateTime(1, wxDateTime::Jan, 2024)},
        // The period bar from April: the statements still start in January.
        {wxDateTime(31, wxDateTime::Dec, 2023), wxDateTime(1, wxDateTime::Apr, 2024),
         wxDateTime(30, wxDateTime::Sep, 2024), "9", wxDateTime(1, wxDateTime::Jan, 2024)},
        // A book opened in the middle of March: nine and a half months.
        {wxDateTime(16, wxDateTime::Mar, 2024), wxDateTime(16, wxDateTime::Mar, 2024),
         wxDateTime(31, wxDateTime::Dec, 2024), "9.5", wxDateTime(16, wxDateTime::Mar, 2024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit.FormatISODate() + " " + c.months);
        talComputeExoYears(c.limit, c.balance);
        talUserStartDate = c.start;
        talUserLimitDate = c.limit;
        // The expectation uses %x, so each whole {{ ... }}, its Format call included, gives way to
        // the date in the locale's form.
        wxString content = "{{ controller.exercice.debut.Format(\"d/m/Y\") }}|{{ controller.exercice.fin.Format(\"d/m/Y\") "
                           "}}|{{ controller.exercice.duree }}";
        talFillSheetPlaceholders(content, "Bilan", false);
        EXPECT_EQ(content, c.first.Format("%x") + "|" + c.limit.Format("%x") + "|" + c.months);
    }
}

TEST_F(talReportTemplateTest, ReplaceKeepsTheStatementColumnKeys)
{
    // With any statement column key, "a.net b.brut" comes back unchanged; a key outside that list,
    // such as .netto, is replaced at each occurrence.
    for (const char* key : {".net", ".old", ".brut", ".amort", ".emplois", ".ressources"}) {
        wxString content = "a.net b.brut";
        talReplaceReportKey(content, key, "X");
        EXPECT_EQ(content, "a.net b.brut") << key;
    }
    wxString content = "a.netto a.netto";
    talReplaceReportKey(content, ".netto", "X");
    EXPECT_EQ(content, "aX aX");
}

TEST_F(talReportTemplateTest, MemoryResourcesAreUtf8AndTranslatedOnlyForScripts)
{
    if (!wxFileSystem::HasHandlerForPath("memory:x"))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    talTranslationMap["Total"] = wxString::FromUTF8("Total général");
    const wxString dir = tempDir();
    // Each file holds surrounding spaces, an é and a marker, to show trimming, UTF-8 decoding and
    // which types get their markers translated.
    for (const char* name : {"t.js", "t.css", "t.xml"}) {
        wxFile f(dir + "/" + name, wxFile::write);
        f.Write(wxString::FromUTF8("  é ~Total~  "), wxConvUTF8);
    }
    addMemoryRessource(dir, "t.js", "text/javascript");
    addMemoryRessource(dir, "t.css", "text/css");
    addMemoryRessource(dir, "t.xml", "text/xml");
    // The script and the XML resource come back trimmed and translated; the stylesheet is trimmed
    // but keeps its marker.
    EXPECT_EQ(memoryText("t.js"), wxString::FromUTF8("é Total général"));
    EXPECT_EQ(memoryText("t.css"), wxString::FromUTF8("é ~Total~"));
    EXPECT_EQ(memoryText("t.xml"), wxString::FromUTF8("é Total général"));

    // Registering again replaces; removing twice is harmless.
    addMemoryRessource(dir, "t.js", "text/javascript");
    EXPECT_TRUE(talMemoryFileExists("t.js"));
    EXPECT_TRUE(log().texts(wxLOG_Error).empty());
    for (const char* name : {"t.js", "t.css", "t.xml"}) {
        talRemoveMemoryFile(name);
        talRemoveMemoryFile(name);
        EXPECT_FALSE(talMemoryFileExists(name));
    }

    // A missing source file logs an error and registers nothing.
    addMemoryRessource(dir, "missing.js", "text/javascript");
    EXPECT_TRUE(log().has("Impossible de trouver " + dir + "/missing.js", wxLOG_Error));
    EXPECT_FALSE(talMemoryFileExists("missing.js"));
}

TEST_F(talReportTemplateTest, TemplateFilesAreReadLineByLine)
{
    const wxString path = tempDir() + "/t.xml";
    {
        wxFile f(path, wxFile::write);
        // The file ends without a line break and uses CRLF.
        f.Write(wxString::FromUTF8("ligne é\r\nsecond"), wxConvUTF8);
    }
    wxString content;
    ASSERT_TRUE(talReadTemplateFile(path, content));
    // Each line comes back ending in a single \n, the last one included.
    EXPECT_EQ(content, wxString::FromUTF8("ligne é\nsecond\n"));
    EXPECT_FALSE(talReadTemplateFile(tempDir() + "/none.xml", content));
}
