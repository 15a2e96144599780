// The CSV file of the page on show, and the chart of accounts as the HTML its
// preview and printout show.
#include <string>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "reports/talChartPrintout.h"
#include "reports/talCsvExport.h"
#include "talSmallFileSystem.h"
#include "talTestEnv.h"

namespace {

// Reads a whole file in binary, so the bytes are compared exactly as written; a file that cannot
// be opened gives an empty string.
std::string bytesOf(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (file.IsOpened()) {
        bytes.resize(static_cast<std::size_t>(file.Length()));
        file.Read(bytes.data(), bytes.size());
    }
    return bytes;
}

using talCsvExportTest = talTestFixture;
using talChartPrintoutTest = talTestFixture;

}  // namespace

TEST_F(talCsvExportTest, WritesTheTextAsUtf8WithoutMarkAndReplacesTheFile)
{
    const wxString path = tempDir() + "/vue";   // used as typed: no extension added
    {
        wxFFile old(path, "wb");
        // The old content (200 bytes) is longer than the new text, so an exact match at the end
        // shows the file was replaced, not overwritten in place.
        old.Write(std::string(200, 'x').data(), 200);
    }
    const wxString text = wxString::FromUTF8("01/01/2024;Solde été;12.5;\n");
    ASSERT_TRUE(talWriteCsvText(path, text));
    // Each é comes back as its two UTF-8 bytes, and nothing precedes the first character.
    EXPECT_EQ(bytesOf(path), "01/01/2024;Solde \xC3\xA9t\xC3\xA9;12.5;\n");
    EXPECT_TRUE(log().empty());
}

TEST_F(talCsvExportTest, AFileThatCannotBeWrittenIsReported)
{
    // The folder does not exist, so the write fails and must be reported in the log.
    EXPECT_FALSE(talWriteCsvText(tempDir() + "/absent/vue.csv", "a;b\n"));
    EXPECT_TRUE(log().has(wxString::FromUTF8("Impossible d'exporter les données."), wxLOG_Error));
}

// On a full disk the former export stays whole (the new one is written beside
// it and renamed over it), and no half-written file is left.
TEST_F(talCsvExportTest, AFullDiskLeavesTheFormerExportWhole)
{
    const wxString folder = tempDir() + "/petit";
    // A 1 MiB file system is used, so the disk can really be filled.
    talSmallFileSystem disk(folder, 1 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here: the full disk is not tried";
    const wxString path = folder + "/balance.csv";
    // The former export takes 40 KiB, and the new one (60 KiB) cannot fit in the 8 KiB left after
    // filling.
    const std::string former(40 << 10, 'a');
    {
        wxFFile old(path, "wb");
        old.Write(former.data(), former.size());
    }
    {
        wxFFile fill(folder + "/remplissage", "wb");
        const std::string block(4096, 'x');
        // Filling stops once less than 8 KiB is free, or when a block is only partly written.
        while (disk.freeBytes() > (8u << 10) && fill.Write(block.data(), block.size()) == block.size()) {
        }
    }
    // Clearing the log means the error checked below can only come from the export.
    log().clear();
    EXPECT_FALSE(talWriteCsvText(path, wxString(std::string(60 << 10, 'b'))));
    EXPECT_TRUE(bytesOf(path) == former) << "the former export holds " << bytesOf(path).size() << " bytes";
    EXPECT_TRUE(log().has(wxString::FromUTF8("Impossible d'exporter les données."), wxLOG_Error));
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    // Only balance.csv and the filler file remain, so no temporary file is left behind.
    EXPECT_EQ(files.size(), 2u);
}

TEST_F(talChartPrintoutTest, LeavesAreIndentedByDepthAndTextsEscaped)
{
    wxXmlDocument chart;
    wxStringInputStream in(wxString::FromUTF8(
        "<plan_comptable><compt num=\"1\" nom=\"Ressources\"><compt num=\"10\" nom=\"Capital\">"
        "<compt num=\"101\" nom=\"Capital &lt;social&gt;\"/></compt><compt num=\"12\" nom=\"Report\"/></compt>"
        "<compt num=\"8\" nom=\"Autres &amp; divers\"/></plan_comptable>"));
    ASSERT_TRUE(chart.Load(in));
    // The name holds & and <, which the header must escape.
    talTheEnterpriseName = "Dupont & Fils <SARL>";
    talTheEnterpriseID = "SN-42";
    // This is the year printed in the closing date of the header.
    talExoYears.Add("2024");
    talTheExerciceLength = 12;
    talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);

    const wxString html = talChartHtml(chart.GetRoot());
    // Each level of depth indents by eight no-break spaces, so 101 (depth 3) gets three groups and
    // 8 (depth 1) one.
    const wxString nbsp(wxUniChar(0x00A0), 8);
    EXPECT_TRUE(html.Contains("<tr><UL>" + nbsp + nbsp + nbsp + "101 - Capital &lt;social&gt;</UL></tr>")) << html;
    EXPECT_TRUE(html.Contains("<tr><UL>" + nbsp + nbsp + "12 - Report</UL></tr>"));
    EXPECT_TRUE(html.Contains("<tr><UL>" + nbsp + "8 - Autres &amp; divers</UL></tr>"));
    // Accounts with sub-accounts give no row.
    EXPECT_FALSE(html.Contains("Ressources"));
    // Capital has a sub-account, so it must not appear as a row.
    EXPECT_FALSE(html.Contains(" - Capital</UL>"));
    EXPECT_TRUE(html.Contains(wxString::FromUTF8("Désignation de l'entreprise<br/>Dupont &amp; Fils &lt;SARL&gt;</td>")));
    EXPECT_TRUE(html.Contains("Exercice clos le 31-12-2024</td>"));
    EXPECT_TRUE(html.Contains(wxString::FromUTF8("Durée (en mois): 12</td>")));
    // The date is formatted with the current locale's %x, so the check holds in any locale.
    EXPECT_TRUE(html.Contains("Le plan des comptes au " + talUserLimitDate.Format("%x") + " (inclu)"));
    EXPECT_TRUE(html.EndsWith("</UL></tr></table></body></html>"));
    EXPECT_TRUE(log().empty());
}

TEST_F(talChartPrintoutTest, WithoutChartOnlyTheHeadAndTailAndAnError)
{
    const wxString html = talChartHtml(nullptr);
    // A null root adds no rows between the head and the tail.
    EXPECT_EQ(html, talChartHtmlHead() + talChartHtmlTail());
    // No fiscal year known: the closing date's year is missing.
    EXPECT_TRUE(html.Contains("Exercice clos le 31-12-</td>"));
    // The missing node is reported as an error, not silently ignored.
    EXPECT_TRUE(log().has(wxString::FromUTF8("Erreur n° 49: Noeud XML non valide."), wxLOG_Error));
}
