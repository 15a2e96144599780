// The statement sheets of every model (share/davove-res/<model>/reports) as the
// statements page shows them: each sheet filled with the enterprise and the
// period, the reporting data of the model's hand-checked book embedded, and
// the page script (report.js, reporting.js) putting every figure in its cell.
// Each sheet is kept as a picture in screenshots/<model>-<sheet>.png beside the
// test program.
#include <map>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>
#include <wx/webview.h>
#include <wx/xml/xml.h>

#include "../talStatementBook.h"
#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "document/talFileFormat.h"
#include "page/talReportTemplate.h"
#include "reports/talReferenceManager.h"
#include "reports/talReportingData.h"
#include "talScreenshotPath.h"
#include "talTestEnv.h"
#include "talUiWait.h"
#include "talWebViewSnapshot.h"

namespace {

// A row of a sheet as shown: its text and its figure of the year as printed
// (nil shows blank), or "hidden".
struct ShownRow {
    const char* sheet;
    const char* code;
    const char* shown;
};

struct SheetModel {
    const char* code;
    const char* folder;
    const char* book;
    std::vector<const char*> sheets;
    std::vector<ShownRow> rows = {};
    const char* variant = "";
};

void PrintTo(const SheetModel& m, std::ostream* os) { *os << m.code; }

const std::vector<SheetModel> kSheetModels = {
    {"SYSCOHADA2017_SN", "syscohada2017/sn/", "syscohada2017-sn.book", {"BILAN", "CR", "TFT", "NOTES"}},
    {"SYSCOHADA2017_SMT", "syscohada2017/smt/", "syscohada2017-smt.book", {"BILAN", "CR", "NOTES"}},
    {"SYCEBNL_AOP", "sycebnl/aop/", "sycebnl-aop.book", {"BILAN", "CR", "TFT", "NOTES"}},
    // Two funders: the rows of the further funders stay hidden.
    {"SYCEBNL_PDA", "sycebnl/pda/", "sycebnl-pda.book", {"TER", "TEB", "BILAN", "CE", "NOTES"},
     {{"TER", "FB1", "hidden"}, {"TER", "FB7", "hidden"}}},
    // A third funder (1623, 4623) on its own row, out of the other funds.
    {"SYCEBNL_PDA", "sycebnl/pda/", "sycebnl-pda-owed.book", {"TER"},
     {{"TER", "FB", "Fonds reçus, Bailleur B|"},
      {"TER", "FB1", "Fonds reçus, Bailleur C|2\u202f800\u202f000"},
      {"TER", "FB2", "hidden"},
      {"TER", "FD", "Autres fonds reçus|60\u202f000"},
      {"TER", "GR", "I. RESSOURCES|2\u202f860\u202f000"},
      {"TER", "GZ", "VII. CONTRÔLE : TOTAL V = TOTAL VI|"}},
     "_ThirdFunder"},
};

wxString readResource(const wxString& relative)
{
    wxString text;
    EXPECT_TRUE(talReadTemplateFile(talTestSourceDir() + "/share/davove-res/" + relative, text)) << relative;
    return text;
}

// The values of the reporting data, by "section|ref|attribute" (the first line of a name).
std::map<wxString, wxString> dataValues(const wxXmlNode* root)
{
    std::map<wxString, wxString> values;
    for (const wxXmlNode* section = root->GetChildren(); section; section = section->GetNext())
        for (const wxXmlNode* line = section->GetChildren(); line; line = line->GetNext())
            for (const wxXmlAttribute* a = line->GetAttributes(); a; a = a->GetNext())
                values.emplace(section->GetName() + "|" + line->GetAttribute("ref") + "|" + a->GetName(), a->GetValue());
    return values;
}

class talStatementSheets : public talTestFixture, public ::testing::WithParamInterface<SheetModel> {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        ASSERT_TRUE(locale.ok());
        talCurrentSystem = talSystem("PLAN", GetParam().code);
        talTheEnterpriseName = wxString::FromUTF8("Société d'essai & Fils");
        talTheEnterpriseAddress = "Dakar";
        talTheEnterpriseID = "SN-2024-001";
        ASSERT_TRUE(rules.getFunc().Load(talTestSourceDir() + "/share/davove-res/" + GetParam().folder + "conf.xml"));
        wxString error;
        ASSERT_TRUE(book.read(talTestDataPath(wxString("reports/models/") + GetParam().book), error)) << error;
        book.post(wxDateTime(31, wxDateTime::Dec, 2024));
        ASSERT_TRUE(engine.init(&rules, &book.ledger(), false));
        tree = talExportReporting(engine);
        ASSERT_NE(tree, nullptr);
        frame = new wxFrame(nullptr, wxID_ANY, "statements", wxDefaultPosition, wxSize(1200, 900));
        view = wxWebView::New(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        talRunFor(100);
        talTestFixture::TearDown();
    }

    // The page of one sheet: its text with the placeholders filled, the data in
    // #data and the page's scripts, as the statements page assembles them.
    wxString page(const wxString& sheetCode)
    {
        wxString sheet = readResource(wxString(GetParam().folder) + "reports/" + sheetCode + ".html.twig");
        talFillSheetPlaceholders(sheet, sheetCode, false);
        return "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>" + sheetCode +
               "</title><style>" +
               readResource("styles/style.css") + readResource("styles/color.css") + "</style></head>" +
               "<body class=\"report statements\">" + sheet + "<div id=\"data\" hidden><!--" +
               talReportDataText(new wxXmlNode(*tree)) + "--></div><script>" + readResource("report.js") +
               "</script><script>" + readResource("reporting.js") + "</script></body></html>";
    }

    // Shows a page and waits until it is loaded (its title tells it from the page before).
    void show(const wxString& html, const wxString& title)
    {
        view->SetPage(html, "about:blank");
        ASSERT_TRUE(talRunUntil([&] {
            wxString state;
            return view->RunScript("document.title + ' ' + document.readyState", &state) &&
                   state == title + " complete";
        }));
    }

    wxString eval(const wxString& script)
    {
        wxString result;
        EXPECT_TRUE(view->RunScript(script, &result)) << script;
        return result;
    }

    void screenshot(const wxString& name)
    {
        const wxString path = talScreenshotPath(name + ".png");
        ASSERT_TRUE(talSaveWebViewSnapshot(view, path)) << path;
        EXPECT_GT(wxFileName::GetSize(path), 10000u) << path;
    }

    talScopedLocale locale{"fr_FR.UTF-8"};
    talFileFormat rules;
    talStatementBook book;
    talReferenceManager engine;
    std::unique_ptr<wxXmlNode> tree;
    wxFrame* frame = nullptr;
    wxWebView* view = nullptr;
};

TEST_P(talStatementSheets, EveryFigureInItsCell)
{
    const std::map<wxString, wxString> values = dataValues(tree.get());
    for (const char* sheet : GetParam().sheets) {
        SCOPED_TRACE(sheet);
        show(page(sheet), sheet);
        // Every marked cell shows the value of the data, and the page has figures.
        const wxString cells = eval(
            "(function () { var out = []; document.querySelectorAll('[data-ref]').forEach(function (c) {"
            " var s = c.closest('[data-section]'); out.push((s ? s.dataset.section : 'references') + '|' +"
            " c.dataset.ref + '|' + c.dataset.col + '|' + c.textContent); }); return out.join('\\n'); })()");
        int filled = 0;
        for (const wxString& cell : wxSplit(cells, '\n')) {
            const wxString key = cell.BeforeLast('|');
            const wxString shown = cell.AfterLast('|');
            const auto found = values.find(key);
            ASSERT_NE(found, values.end()) << "no value in the data for " << key;
            EXPECT_EQ(shown, found->second) << key;
            filled += shown.empty() ? 0 : 1;
        }
        EXPECT_GT(filled, 3);
        // The enterprise, the period and the years; no placeholder left.
        const wxString text = eval("document.body.innerText");
        EXPECT_NE(text.Find(wxString::FromUTF8("Société d'essai & Fils")), wxNOT_FOUND);
        EXPECT_EQ(text.Find("{{"), wxNOT_FOUND);
        EXPECT_EQ(text.Find("@"), wxNOT_FOUND);
        EXPECT_EQ(eval("Array.from(document.querySelectorAll('[data-year=\"year_n\"]')).every(function (s) {"
                       " return s.textContent === '2024'; })"),
                  "true");
        for (const ShownRow& row : GetParam().rows) {
            if (wxString(row.sheet) != sheet)
                continue;
            EXPECT_EQ(eval("(function () { var row = Array.from(document.querySelectorAll('tr')).find("
                           "function (r) { return r.cells[0].textContent === '" +
                           wxString(row.code) +
                           "'; }); return !row.offsetParent ? 'hidden' : row.cells[1].textContent + '|' +"
                           " row.cells[3].textContent; })()"),
                      wxString::FromUTF8(row.shown))
                << row.code;
        }
        screenshot(wxString(GetParam().code).Lower() + wxString(GetParam().variant).Lower() + "-" +
                   wxString(sheet).Lower());
    }
}

INSTANTIATE_TEST_SUITE_P(Models, talStatementSheets, ::testing::ValuesIn(kSheetModels),
                         [](const ::testing::TestParamInfo<SheetModel>& info) {
                             return std::string(info.param.code) + info.param.variant;
                         });

}  // namespace
