// The chart and opening-balance commands in the assembled program: a document
// opened through the document framework, each command run from its ribbon button,
// its dialogs answered as a user would, and what it did found in the document,
// the ledger and the journals, and again after a save and a new opening.
#include <algorithm>
#include <deque>
#include <functional>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/dataview.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treelist.h>

#include "chart/ui/talBalanceImportDialog.h"
#include "chart/ui/talFirstBalanceDlg.h"
#include "chart/ui/talPlanSetupDialog.h"
#include "chart/ui/talTreeCtrlBase.h"
#include "chart/ui/talAccountData.h"
#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talFileReaders.h"
#include "document/talContainers.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talChartOfAccounts.h"
#include "document/talGrandLivreData.h"
#include "document/talJournalPage.h"
#include "reports/ui/talReportPage.h"
#include "talChartUiKit.h"
#include "talDateFieldText.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talLastRow.h"
#include "talStderrCapture.h"
#include "talUiWait.h"
#include "talFindAccount.h"

namespace {

class talChartDocumentTest : public talOpenDocumentTest {
protected:
    // Clicks the ribbon button of the command.
    void click(const wxString& command)
    {
        const int id = talCommandId(frame, command);
        ASSERT_NE(id, 0) << "no button for " << command;
        frame->clicBtn(id);
    }
    wxString write(const char* name, const char* text)
    {
        const wxString path = tempDir() + "/" + name;
        wxFFile out(path, "wb");
        out.Write(wxString::FromUTF8(text), wxConvUTF8);
        return path;
    }
    // Runs an import command on one file, its own dialog answered by the handler
    // and the question that follows by answer; gives how many dialogs were shown.
    std::size_t importFile(const wxString& command, const wxString& path, std::function<int(wxDialog*)> handler,
                           std::deque<int> answers)
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        dialogs.handlers = {std::move(handler)};
        dialogs.answers = std::move(answers);
        click(command);
        return dialogs.asked.size();
    }
    // Closes the bakery's window and opens its book as its text is once edited
    // (a book an earlier version saved, a book of other entries).
    void reopenEdited(const std::function<void(wxString&)>& edit)
    {
        wxString text = getFileContent(talTestDataPath("frame/boulangerie.xml"));
        edit(text);
        const wxString path = tempDir() + "/boulangerie-edited.talx";
        const std::string bytes = text.utf8_string();
        ASSERT_TRUE(talWriteTalxData(bytes.data(), bytes.size(), path));
        doc->Modify(false);
        frame->Close();
        settle();
        doc = open(path);
        ASSERT_NE(doc, nullptr) << logText();
        frame = talFrameOf(doc);
        doc->Modify(false);
        log().clear();
    }
    // The entries of the imports journal, as "day description".
    wxString importedEntries() const
    {
        wxArrayString texts;
        for (talJournalPage* page : frame->getRDavove()->getJournal()->getPages())
            if (page->getStoredName() == "Journal des imports")
                for (const auto& entry : page->getData().getArticles())
                    if (!entry->isDeleted() && entry->hasMouvement())
                        texts.Add(entry->getValueDate().Format("%d/%m/%Y") + " " + entry->getDescription());
        return wxJoin(texts, '|', 0);
    }
    wxXmlNode* chart() const { return doc->getAccountPlan(); }
    wxString title(const wxString& number) const { return talChartOfAccounts::retrieveName2(chart(), number, 0); }
    bool has(const wxString& number) const { return talFindAccount(chart(), number) != nullptr; }
    // The actual book's opening balance as "debit 57 1000|credit ..." and its date.
    wxString openingBalance(wxString* date = nullptr) const
    {
        wxArrayString parts;
        for (wxXmlNode* balance = doc->getBalancesNode()->GetChildren(); balance; balance = balance->GetNext()) {
            if (balance->GetAttribute("realisation", "") != "true")
                continue;
            if (date)
                *date = balance->GetAttribute("date", "");
            for (wxXmlNode* line = balance->GetChildren(); line; line = line->GetNext())
                parts.Add(line->GetName() + " " + line->GetAttribute("num", "") + " " + line->GetAttribute("solde", ""));
        }
        return wxJoin(parts, '|', 0);
    }
};

// Answers the trial-balance parameters: the columns, the technique, the reference and the dates.
std::function<int(wxDialog*)> importWith(int elements, int technique, const wxString& reference,
                                         const wxDateTime& end = wxDateTime(31, wxDateTime::Dec, 2024))
{
    return [=](wxDialog* shown) {
        auto* params = dynamic_cast<talBalanceImportDialog*>(shown);
        if (!params)
            return static_cast<int>(wxID_CANCEL);
        params->getElementsChoice()->SetSelection(elements);
        params->getTechniqueChoice()->SetSelection(technique);
        params->getReferenceCtrl()->ChangeValue(reference);
        params->getStartCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2024));
        params->getEndCtrl()->SetValue(end);
        return static_cast<int>(wxID_OK);
    };
}

// Every static text a window shows, one a line.
wxString labelsOf(wxWindow* window)
{
    wxString text;
    if (auto* label = dynamic_cast<wxStaticText*>(window))
        text << label->GetLabel() << "\n";
    for (wxWindow* child : window->GetChildren())
        text << labelsOf(child);
    return text;
}

// Picks the item of a choice list as a click on it does (the list tells its event).
void pick(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent picked(wxEVT_CHOICE, choice->GetId());
    picked.SetEventObject(choice);
    picked.SetInt(index);
    choice->GetEventHandler()->ProcessEvent(picked);
}

int chooseFirstSeparator(wxDialog* shown)
{
    auto* choice = dynamic_cast<wxSingleChoiceDialog*>(shown);
    if (!choice)
        return wxID_CANCEL;
    choice->SetSelection(0);
    return wxID_OK;
}

}  // namespace

TEST_F(talChartDocumentTest, SetupAddsAnAccountThatTakesEntriesAtOnce)
{
    talDialogScript dialogs;
    dialogs.handlers = {talSetupAdds("5", "53", wxString::FromUTF8("Établissements financiers"), wxID_CANCEL),
                        talSetupAdds("5", "53", wxString::FromUTF8("Établissements financiers"), wxID_OK)};
    click("SET_PLAN");
    EXPECT_FALSE(has("53"));
    EXPECT_FALSE(doc->IsModified());

    click("SET_PLAN");
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].kind, "Setup Chart Of Accounts");
    EXPECT_EQ(title("53"), wxString::FromUTF8("Établissements financiers"));
    EXPECT_TRUE(doc->IsModified());
    // No account tree was filled since: the journal pages may use it all the same.
    EXPECT_TRUE(frame->canDebit("53"));
    EXPECT_TRUE(frame->canCredit("53"));
    EXPECT_FALSE(frame->canDebit("5"));
    EXPECT_FALSE(frame->canDebit(""));
}

TEST_F(talChartDocumentTest, ASubAccountUnderAUsedLeafIsAskedAndTheUsedAccountIsKept)
{
    talDialogScript dialogs;
    dialogs.answers = {wxID_NO};
    dialogs.handlers = {talSetupAdds("57", "571", "Caisse principale", wxID_OK)};
    click("SET_PLAN");
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[1].kind, "message");
    EXPECT_TRUE(dialogs.asked[1].message.Contains(wxString::FromUTF8(
        "Le compte 57 est utilisé : l'écriture « Vente du jour » du 02/03/2024 (journal Caisse) passe sur le compte 57")))
        << dialogs.asked[1].message;
    EXPECT_FALSE(has("571"));
}

TEST_F(talChartDocumentTest, ChartImportMergesAndExportWritesTheLeaves)
{
    const wxString path = write("plan.csv", "Numéro;Intitulé\n401;Fournisseurs\n411;Clients\n");
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    dialogs.handlers = {chooseFirstSeparator};
    dialogs.answers = {wxID_NO};
    click("IMPORT_PLAN");
    ASSERT_EQ(dialogs.asked.size(), 3u) << logText();
    EXPECT_EQ(dialogs.asked[0].kind, "file");
    EXPECT_EQ(dialogs.asked[1].kind, wxString::FromUTF8("Choix du séparateur"));
    // The file's name, not where it lies on the machine.
    EXPECT_EQ(dialogs.asked[2].caption,
              wxString::FromUTF8("Importation de «\u00A0") + wxFileName(path).GetFullName() + wxString::FromUTF8("\u00A0»"));
    EXPECT_EQ(dialogs.asked[2].message,
              wxString::FromUTF8("Voulez-vous supprimer les comptes existants avant d'importer ceux-ci\u00A0? Cliquez "
                                 "sur «\u00A0Non\u00A0» si vous voulez fusionner les plans comptables."));
    EXPECT_EQ(title("401"), "Fournisseurs");
    EXPECT_EQ(title("4"), "Fournisseurs");   // the parents take the title of the first account that needs them
    EXPECT_TRUE(has("57"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(log().contains(wxString::FromUTF8("5 comptes ajoutés")));
    EXPECT_TRUE(log().contains(wxString::FromUTF8("1 lignes ignorées")));
    EXPECT_TRUE(frame->canCredit("401"));

    // « Exporter le plan » to a name typed without extension: the file is a « .csv », and it is said.
    const wxString typed = tempDir() + "/plan_sn";
    dialogs.files = {wxArrayString(1, &typed)};
    log().clear();
    click("EXPORT_PLAN");
    EXPECT_FALSE(wxFileName::FileExists(typed));
    const wxString exported = typed + ".csv";
    wxFFile in(exported, "rb");
    wxString text;
    ASSERT_TRUE(in.ReadAll(&text, wxConvUTF8));
    EXPECT_EQ(text, wxString::FromUTF8("52;Banques\n57;Caisse\n60;Achats\n70;Ventes\n401;Fournisseurs\n411;Clients\n"));
    EXPECT_TRUE(log().has(wxString::FromUTF8("Le plan comptable a été exporté dans «\u00A0plan_sn.csv\u00A0»."),
                          wxLOG_Message))
        << logText();
}

// Files saved from a spreadsheet: a title holding the separator or a quote is
// written between double quotes, and comes in whole, the amounts in their columns.
TEST_F(talChartDocumentTest, SpreadsheetFilesKeepTheirQuotedTitles)
{
    const wxString chartPath = write("plan.csv", "\"Compte\";\"Intitulé\"\n"
                                                 "401;\"Fournisseurs; biens et services\"\n"
                                                 "411;\"Clients \"\"export\"\"\"\n");
    EXPECT_EQ(importFile("IMPORT_PLAN", chartPath, chooseFirstSeparator, {wxID_NO}), 3u) << logText();   // merge
    EXPECT_EQ(title("401"), "Fournisseurs; biens et services");
    EXPECT_EQ(title("411"), "Clients \"export\"");

    const wxString balancePath = write("balance.csv", "Compte;Intitulé;SI D;SI C\n"
                                                      "4012;\"Fournisseurs; groupe\";0;1500\n"
                                                      "5211;\"Banque \"\"BICEC\"\"\";1500;0\n");
    // 52 carries an entry, and 5211 under it is agreed to; the accounts the file adds are agreed to;
    // opening balances replace the book's (agreed to); then the summary.
    EXPECT_EQ(importFile("IMPORT_BALANCE", balancePath, importWith(1, 0, wxString()), {wxID_YES, wxID_YES, wxID_YES}),
              6u)
        << logText();
    EXPECT_EQ(title("4012"), "Fournisseurs; groupe");
    EXPECT_EQ(title("5211"), "Banque \"BICEC\"");
    EXPECT_EQ(openingBalance(), "credit 4012 1500|debit 5211 1500");
}

TEST_F(talChartDocumentTest, TheOpeningBalanceEditorSavesWhatTheLedgerThenShows)
{
    talDialogScript dialogs;
    dialogs.handlers = {[](wxDialog* shown) {
        auto* editor = dynamic_cast<talFirstBalanceDlg*>(shown);
        if (!editor)
            return wxID_CANCEL;
        // Rows: 52, 57, 60, 70; 57 holds 1000 on the debit side.
        editor->beginEdit(0, 2);
        editor->endEdit(0, 2, "2 500");
        editor->beginEdit(3, 3);
        editor->endEdit(3, 3, "3500");
        editor->getDateCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2024));
        return editor->isEquilibre() ? wxID_OK : wxID_CANCEL;
    }};
    click("FIRST_BALANCE");
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, "First balance editing");
    wxString date;
    EXPECT_EQ(openingBalance(&date), "debit 52 2500|debit 57 1000|credit 70 3500");
    EXPECT_EQ(date, "2024-01-01 00:00:00:000");
    EXPECT_TRUE(doc->IsModified());

    talAccounting* accounting = frame->getRDavove();
    EXPECT_EQ(accounting->getGrandLivre()->getDebitSoldesInitiaux()["52"], "2500");
    accounting->initJournal(true);
    double opening52 = 0;
    for (const talAccount* account : accounting->getGrandLivre()->getAccounts()[0])
        if (account->getNumber() == "52")
            opening52 += account->getSoldeAsDouble(0, wxArrayString());
    EXPECT_DOUBLE_EQ(opening52, 3500);   // 2 500 opening and 1 000 paid in

    talDialogScript quiet;
    const wxString path = doc->GetFilename();
    ASSERT_TRUE(doc->Save()) << logText();
    frame->Close();
    settle();
    talDocument* reopened = open(path);
    ASSERT_NE(reopened, nullptr);
    doc = reopened;
    EXPECT_EQ(openingBalance(), "debit 52 2500|debit 57 1000|credit 70 3500");
}

TEST_F(talChartDocumentTest, TrialBalanceImportMakesTheAccountsAndTheOpeningBalance)
{
    const wxString path = write("balance.csv", "Compte;Intitulé;SI D;SI C;Mvt D;Mvt C\n"
                                               "401;Fournisseurs;0;1500;200;700\n"
                                               "521;Banque BICEC;1500;0;700;200\n");
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    dialogs.handlers = {importWith(1, 0, wxString())};   // opening balances replace the book's
    // 52 carries an entry: 521 makes it a group, which the user agrees to; the
    // accounts the file adds (401, 521) are named, and agreed to; then the
    // book's opening balance (57) is replaced, which the user agrees to.
    dialogs.answers = {wxID_YES, wxID_YES, wxID_YES};
    click("IMPORT_BALANCE");
    ASSERT_EQ(dialogs.asked.size(), 6u) << logText();
    EXPECT_EQ(dialogs.asked[1].kind, wxString::FromUTF8("Paramètres d'importation"));
    EXPECT_TRUE(dialogs.asked[2].message.Contains("- le compte 52 :")) << dialogs.asked[2].message;
    EXPECT_TRUE(dialogs.asked[3].message.Contains(
        wxString::FromUTF8("  401 «\u00A0Fournisseurs\u00A0», à la racine du plan comptable\n"
                           "  521 «\u00A0Banque BICEC\u00A0», sous 52 (Banques)\n")))
        << dialogs.asked[3].message;
    EXPECT_TRUE(dialogs.asked[4].message.Contains("\n  57 ")) << dialogs.asked[4].message;
    EXPECT_TRUE(dialogs.asked[5].message.Contains(wxString::FromUTF8("\" terminée:\nLe fichier comporte 3 lignes.")))
        << dialogs.asked[5].message;
    EXPECT_EQ(title("401"), "Fournisseurs");
    EXPECT_EQ(title("521"), "Banque BICEC");
    EXPECT_EQ(openingBalance(), "credit 401 1500|debit 521 1500");
    EXPECT_TRUE(log().has(wxString::FromUTF8("Ligne ignorée: Compte;Intitulé;SI D;SI C;Mvt D;Mvt C"), wxLOG_Message));
    EXPECT_TRUE(frame->canDebit("521"));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(talChartDocumentTest, TrialBalanceImportCanGenerateTheEntries)
{
    const wxString path = write("balance.csv", "401;Fournisseurs;0;1500;200;700\n"
                                               "521;Banque BICEC;1500;0;700;200\n");
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    dialogs.handlers = {importWith(0, 1, "Reprise", wxDateTime(31, wxDateTime::Mar, 2024))};   // entries
    dialogs.answers = {wxID_YES, wxID_YES};   // 521 under 52, which carries an entry; 401 and 521 made
    const wxString before = openingBalance();
    click("IMPORT_BALANCE");
    EXPECT_EQ(openingBalance(), before);
    talJournalPage* imports = frame->getRDavove()->retreiveOrAddJrn("Journal des imports");
    ASSERT_NE(imports, nullptr);
    const talArticleObjContainer& entries = imports->getData().getArticles();
    ASSERT_EQ(entries.size(), 2u) << logText();
    EXPECT_EQ(entries[0].getDescription(), wxString::FromUTF8("Reprise: Soldes importés"));
    EXPECT_EQ(entries[1].getDescription(), wxString::FromUTF8("Reprise: Mouvements importés"));
    EXPECT_TRUE(entries[1].getValueDate().IsSameDate(wxDateTime(31, wxDateTime::Mar, 2024)));
    EXPECT_TRUE(doc->IsModified());
}

// A day the calendar lacks, typed in the date of « Balance d'ouverture » or of a
// trial-balance import, is refused as the voucher form refuses it when OK is
// pressed: the dialog stays open, and, given up, stores nothing.
TEST_F(talChartDocumentTest, AnImpossibleTypedDateIsRefusedAndNothingIsStored)
{
    const wxString path = write("balance.csv", "401;Fournisseurs;0;1500;200;700\n521;Banque BICEC;1500;0;700;200\n");
    const struct {
        const char* command;
        std::function<talDatePickerCtrl*(wxDialog*)> field;   // the date typed in, after the other fields are set
    } cases[] = {
        {"FIRST_BALANCE",
         [](wxDialog* shown) -> talDatePickerCtrl* {
             auto* editor = dynamic_cast<talFirstBalanceDlg*>(shown);
             if (!editor)
                 return nullptr;
             editor->beginEdit(0, 2);
             editor->endEdit(0, 2, "2 500");
             editor->beginEdit(3, 3);
             editor->endEdit(3, 3, "3500");
             return editor->getDateCtrl();
         }},
        {"IMPORT_BALANCE",
         [](wxDialog* shown) -> talDatePickerCtrl* {
             auto* params = dynamic_cast<talBalanceImportDialog*>(shown);
             if (!params)
                 return nullptr;
             params->getElementsChoice()->SetSelection(3);   // closing balances only
             return params->getEndCtrl();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        wxString date;
        const wxString before = openingBalance(&date);
        const std::size_t journals = frame->getRDavove()->getJournal()->getPages().size();
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        bool stayedOpen = false;
        dialogs.handlers = {[&](wxDialog* shown) {
            talDatePickerCtrl* field = c.field(shown);
            if (!field)
                return static_cast<int>(wxID_CANCEL);
            shown->Show();
            talRunFor(20);
            wxTextCtrl* text = talDateFieldText(field);
            text->SetFocus();
            text->ChangeValue("31/04/2026");
            talPressOK(shown);
            stayedOpen = shown->IsShown();
            shown->Hide();
            return static_cast<int>(stayedOpen ? wxID_CANCEL : wxID_OK);
        }};
        click(c.command);
        settle();
        EXPECT_TRUE(stayedOpen);
        const auto told = std::find_if(dialogs.asked.begin(), dialogs.asked.end(),
                                       [](const talDialogScript::Asked& a) { return a.kind == "message"; });
        ASSERT_NE(told, dialogs.asked.end());
        // Whole at a line's end: the quotes with their date, the form of a date.
        EXPECT_TRUE(told->message.StartsWith(L"«\u00A031/04/2026\u00A0» n'est pas une date. Tapez le jour, le mois et "
                                             L"l'année ("))
            << told->message.utf8_str();
        const wxString form = told->message.AfterLast('(');
        EXPECT_TRUE(form == L"jj/\u2060mm/\u2060aaaa)." || form == L"mm/\u2060jj/\u2060aaaa)."
                    || form == L"aaaa-\u2060mm-\u2060jj).")
            << form.utf8_str();
        wxString dateAfter;
        EXPECT_EQ(openingBalance(&dateAfter), before);
        EXPECT_EQ(dateAfter, date);
        EXPECT_EQ(frame->getRDavove()->getJournal()->getPages().size(), journals);
        EXPECT_FALSE(doc->IsModified());
    }
}

// A later opening balance would leave the book's 2024 entries before its first
// day, shown by no page: « Balance d'ouverture » says how many and asks, « Non »
// the default; refused, the sheet comes back as typed and the balance stays.
TEST_F(talChartDocumentTest, MovingTheOpeningBalanceAfterEntriesAsksFirst)
{
    wxString before;
    const wxString lines = openingBalance(&before);
    wxDateTime shownAgain;
    talDialogScript dialogs;
    dialogs.handlers = {[](wxDialog* shown) {
                            auto* editor = dynamic_cast<talFirstBalanceDlg*>(shown);
                            if (!editor)
                                return wxID_CANCEL;
                            // Rows: 52, 57, 60, 70; 57 holds 1000 on the debit side.
                            editor->beginEdit(3, 3);
                            editor->endEdit(3, 3, "1000");
                            editor->getDateCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2025));
                            return editor->isEquilibre() ? wxID_OK : wxID_CANCEL;
                        },
                        [&](wxDialog* shown) {
                            if (auto* editor = dynamic_cast<talFirstBalanceDlg*>(shown)) {
                                shownAgain = editor->getDateCtrl()->GetValue();
                                EXPECT_TRUE(editor->isEquilibre());   // the sheet as typed
                            }
                            return wxID_CANCEL;
                        }};
    dialogs.answers = {wxID_NO};
    click("FIRST_BALANCE");
    ASSERT_EQ(dialogs.asked.size(), 3u) << logText();
    const auto& question = dialogs.asked[1];
    EXPECT_EQ(question.kind, "message");
    EXPECT_TRUE(question.message.Contains(wxString::FromUTF8("écriture(s) sont datées avant le 01/01/2025")))
        << question.message;
    EXPECT_TRUE(question.style & wxNO_DEFAULT);
    EXPECT_TRUE(shownAgain.IsSameDate(wxDateTime(1, wxDateTime::Jan, 2025)));
    wxString after;
    EXPECT_EQ(openingBalance(&after), lines);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(doc->IsModified());
}

// Final balances imported into the opening balance at the dialog's own dates:
// the working period's end, which would hide the whole year, so the user is
// asked first, « Non » the default, and nothing is stored on « Non ».
TEST_F(talChartDocumentTest, ATrialBalanceImportAsksBeforeHidingEntries)
{
    const wxString path = write("balance.csv", "57;Caisse;0;0;0;0;1500;0\n"
                                               "401;Fournisseurs;0;0;0;0;0;1500\n");
    wxString before;
    const wxString lines = openingBalance(&before);
    wxDateTime end;
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    dialogs.handlers = {[&](wxDialog* shown) {
        auto* params = dynamic_cast<talBalanceImportDialog*>(shown);
        if (!params)
            return static_cast<int>(wxID_CANCEL);
        params->getElementsChoice()->SetSelection(3);   // « Soldes finaux uniquement »
        params->getTechniqueChoice()->SetSelection(0);  // « Remplir la balance de départ »
        end = params->getEndCtrl()->GetValue();
        return static_cast<int>(wxID_OK);
    }};
    dialogs.answers = {wxID_YES, wxID_NO};   // 401 made; then the date
    click("IMPORT_BALANCE");
    EXPECT_TRUE(end.IsSameDate(wxDateTime(31, wxDateTime::Dec, 2024))) << talShownDate(end);
    bool asked = false;
    for (const auto& question : dialogs.asked)
        if (question.message.Contains(wxString::FromUTF8("écriture(s) sont datées avant le 31/12/2024"))) {
            asked = true;
            EXPECT_TRUE(question.style & wxNO_DEFAULT);
        }
    EXPECT_TRUE(asked) << logText();
    wxString after;
    EXPECT_EQ(openingBalance(&after), lines);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(dialogs.asked.back().message.Contains(wxString::FromUTF8("soldes de comptes n'ont pas été enregistrés")))
        << dialogs.asked.back().message;
}

// « Soldes initiaux et mouvements » with the opening balance moved past the
// book's 2024 entries: « Non » to the date question stores nothing of the file
// (no movements' entry, no account), and the summary says nothing was imported.
TEST_F(talChartDocumentTest, ANoInATrialBalanceImportStoresNothing)
{
    const wxString path = write("balance.csv", "57;Caisse;1500;0;200;700\n"
                                               "4011;Fournisseur A;0;1500;700;200\n");
    wxString before;
    const wxString lines = openingBalance(&before);
    const std::size_t journals = frame->getRDavove()->getJournal()->getPages().size();
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    dialogs.handlers = {[&](wxDialog* shown) {
        auto* params = dynamic_cast<talBalanceImportDialog*>(shown);
        if (!params)
            return static_cast<int>(wxID_CANCEL);
        EXPECT_EQ(params->getElementsChoice()->GetSelection(), 0);   // « Soldes initiaux et mouvements »
        params->getStartCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2025));
        params->getEndCtrl()->SetValue(wxDateTime(31, wxDateTime::Dec, 2025));
        return static_cast<int>(wxID_OK);
    }};
    dialogs.answers = {wxID_YES, wxID_NO};   // 4011 made; then the date
    log().clear();
    click("IMPORT_BALANCE");
    bool asked = false;
    for (const auto& question : dialogs.asked)
        asked = asked || question.message.Contains(wxString::FromUTF8("Voulez-vous dater la balance d'ouverture du "
                                                                      "01/01/2025 quand même ?"));
    EXPECT_TRUE(asked) << logText();
    wxString after;
    EXPECT_EQ(openingBalance(&after), lines);
    EXPECT_EQ(after, before);
    EXPECT_EQ(frame->getRDavove()->getJournal()->getPages().size(), journals);   // no « Journal des imports »
    EXPECT_EQ(talFindAccount(frame->getAccountPlan(), "4011"), nullptr);
    EXPECT_FALSE(doc->IsModified());
    const wxString summary = dialogs.asked.back().message;
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8("\" : rien n'a été importé.\n"))) << summary;
    EXPECT_FALSE(summary.Contains(wxString::FromUTF8("terminée"))) << summary;
}

// In French: a document keeps the system it was made with; nothing changes.
TEST_F(talChartDocumentTest, ChangeSystemSaysTheSystemDoesNotChange)
{
    const wxString model = talCurrentSystem.getModelCode();
    log().clear();
    click("CHANGE_SYSTEM");
    const std::vector<wxString> told = log().texts(wxLOG_Message);
    ASSERT_EQ(told.size(), 1u) << logText();
    EXPECT_TRUE(told[0].Contains(L"«\u00A0" + talCurrentSystem.getModelName() + L"\u00A0»"))
        << told[0];
    EXPECT_TRUE(told[0].Contains(wxString::FromUTF8("avec lequel il a été créé"))) << told[0];
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << logText();
    EXPECT_EQ(talCurrentSystem.getModelCode(), model);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(talChartDocumentTest, AChartImportAsksBeforeGivingAUsedLeafSubAccounts)
{
    // 57 carries entries and the opening balance; 52 only entries; 60 and 70 entries too.
    const wxString path = write("plan.csv", "5711;Caisse principale\n5712;Caisse annexe\n");
    for (const int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(answer);
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        dialogs.handlers = {chooseFirstSeparator};
        dialogs.answers = {wxID_NO, answer};   // merge, then the question on 57
        click("IMPORT_PLAN");
        ASSERT_EQ(dialogs.asked.size(), 4u) << logText();
        EXPECT_EQ(dialogs.asked[3].kind, "message");
        EXPECT_TRUE(dialogs.asked[3].message.Contains(wxString::FromUTF8(
            "- le compte 57 : l'écriture « Vente du jour » du 02/03/2024 (journal Caisse) passe sur le compte 57")))
            << dialogs.asked[3].message;
        EXPECT_EQ(has("5711"), answer == wxID_YES);
        EXPECT_EQ(has("5712"), answer == wxID_YES);
        EXPECT_EQ(frame->canDebit("57"), answer == wxID_NO);
    }
}

// « Oui, supprimer les comptes existants » keeps what the book uses (entry lines,
// the opening balance) and what the system protects, with their parents, and
// says which; the rest goes and the file's accounts come in.
TEST_F(talChartDocumentTest, ReplacingTheChartKeepsTheAccountsTheBookUsesAndSaysWhich)
{
    const wxString clients = write("clients.csv", "4111;Client Dupont\n4112;Client Martin\n");
    EXPECT_EQ(importFile("IMPORT_PLAN", clients, chooseFirstSeparator, {wxID_NO}), 3u) << logText();   // merge
    const wxString sale = write("vente.csv", "02/05/2024;4111;300;d;;Vente à crédit;F1;Caisse\n"
                                             "02/05/2024;70;300;c;;Vente à crédit;F1;Caisse\n");
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &sale)};
        dialogs.handlers = {chooseFirstSeparator};
        click("IMPORT_ECRITURES");
        ASSERT_FALSE(dialogs.asked.empty());
        ASSERT_TRUE(dialogs.asked.back().message.Contains(wxString::FromUTF8("1 écriture(s) importée(s)")))
            << dialogs.asked.back().message;
    }
    log().clear();
    const wxString suppliers = write("fournisseurs.csv", "401;Fournisseurs\n");
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &suppliers)};
    dialogs.handlers = {chooseFirstSeparator};
    dialogs.answers = {wxID_YES};   // « Voulez-vous supprimer les comptes existants … »
    click("IMPORT_PLAN");
    ASSERT_EQ(dialogs.asked.size(), 3u) << logText();
    EXPECT_TRUE(dialogs.asked[2].message.StartsWith("Voulez-vous supprimer les comptes existants"));

    // Used: 4111 (the sale), 52, 57, 60 and 70 (the bakery's entries, 57 its opening balance).
    for (const char* kept : {"4111", "52", "57", "60", "70"})
        EXPECT_TRUE(has(kept)) << kept;
    EXPECT_TRUE(has("411"));   // a parent of one kept
    EXPECT_FALSE(has("4112"));   // neither used nor protected
    EXPECT_EQ(title("401"), "Fournisseurs");
    EXPECT_TRUE(frame->canDebit("4111"));
    EXPECT_TRUE(frame->canDebit("57"));
    const std::vector<wxString> messages = log().texts(wxLOG_Message);
    ASSERT_FALSE(messages.empty());
    const wxString& summary = messages.back();
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8("les comptes existants ont été supprimés, sauf"))) << summary;
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8(
        "- le compte 4111 : l'écriture « Vente à crédit » du 02/05/2024 (journal Caisse) passe sur le compte 4111;")))
        << summary;
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8(
        "- le compte 57 : l'écriture « Vente du jour » du 02/03/2024 (journal Caisse) passe sur le compte 57;")))
        << summary;
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8("- le compte 5 : le système comptable le protège"))) << summary;
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8("2 comptes ajoutés"))) << summary;   // 40 and 401

    // The book saved and opened again keeps them, and every entry still lands on a leaf of its chart.
    talDocument* reopened = saveAndReopen(doc);
    ASSERT_NE(reopened, nullptr) << logText();
    doc = reopened;
    frame = talFrameOf(doc);
    for (const char* leaf : {"4111", "52", "57", "60", "70", "401"})
        EXPECT_TRUE(frame->canDebit(leaf)) << leaf;
}

// The chart setup, the opening-balance editor and the separator choice of the
// chart import, opened from the ribbon on a chart with a long title three
// levels down: every label, heading and amount whole in its column, every
// column in view, the last row of a short list shown.
TEST_F(talChartDocumentTest, TheChartDialogsShowTheirContentWhole)
{
    wxXmlNode* parent = chart();
    for (const char* number : {"4", "40", "401", "4011"}) {
        auto* account = new wxXmlNode(wxXML_ELEMENT_NODE, "compt");
        account->AddAttribute("num", number);
        account->AddAttribute("nom", wxString::FromUTF8(
                                         std::string(number) == "4011"
                                             ? "Fournisseurs, dettes en compte, biens et services achetés hors zone OHADA"
                                             : "Fournisseurs"));
        parent->AddChild(account);
        parent = account;
    }
    // A cell's text fits when the cell starting at x holds the text beyond its padding.
    auto fits = [](wxWindow* view, const wxString& text, int x, int width) {
        return view->GetTextExtent(text).x + x + 4 <= width;
    };

    talDialogScript dialogs;
    dialogs.handlers = {[&](wxDialog* shown) {
        auto* setup = dynamic_cast<talPlanSetupDialog*>(shown);
        if (!setup)
            return static_cast<int>(wxID_CANCEL);
        setup->Show();
        wxTreeListCtrl* tree = setup->getTreeList();
        wxTreeListItem lastItem;
        for (wxTreeListItem item = tree->GetFirstItem(); item.IsOk(); item = tree->GetNextItem(item)) {
            tree->Expand(item);
            lastItem = item;
        }
        wxDataViewCtrl* view = tree->GetDataView();
        // The tree laid out on the screen, down to its last row: waited for.
        talRunUntil(
            [&] {
                return lastItem.IsOk() && view->GetClientSize().x > 0
                       && !view->GetItemRect(wxDataViewItem(lastItem.GetID()), view->GetColumn(0)).IsEmpty();
            });
        const int column = view->GetColumn(0)->GetWidth();
        EXPECT_LE(column, view->GetClientSize().x);
        int seen = 0;
        for (wxTreeListItem item = tree->GetFirstItem(); item.IsOk(); item = tree->GetNextItem(item), ++seen) {
            const wxRect cell = view->GetItemRect(wxDataViewItem(item.GetID()), view->GetColumn(0));
            EXPECT_TRUE(fits(view, tree->GetItemText(item), cell.x + 16, column)) << tree->GetItemText(item);
        }
        EXPECT_EQ(seen, 12);   // the title and eleven accounts
        setup->Hide();
        return static_cast<int>(wxID_CANCEL);
    }};
    click("SET_PLAN");

    dialogs.handlers = {[&](wxDialog* shown) {
        auto* editor = dynamic_cast<talFirstBalanceDlg*>(shown);
        if (!editor)
            return static_cast<int>(wxID_CANCEL);
        editor->Show();
        wxDataViewListCtrl* list = editor->getList();
        // The list laid out on the screen, down to its last row: waited for.
        talRunUntil(
            [&] {
                return list->GetItemCount() > 0 && list->GetClientSize().x > 0
                       && !list->GetItemRect(list->RowToItem(list->GetItemCount() - 1)).IsEmpty();
            });
        int total = 0;
        for (unsigned column = 0; column < list->GetColumnCount(); ++column) {
            const int width = list->GetColumn(column)->GetWidth();
            total += width;
            EXPECT_TRUE(fits(list, list->GetColumn(column)->GetTitle(), 0, width)) << column;
            for (int row = 0; row < list->GetItemCount(); ++row)
                EXPECT_TRUE(fits(list, list->GetTextValue(row, column), 0, width)) << list->GetTextValue(row, column);
        }
        EXPECT_LE(total, list->GetClientSize().x);
        EXPECT_EQ(list->GetItemCount(), 5);
        const wxRect last = list->GetItemRect(list->RowToItem(list->GetItemCount() - 1));
        EXPECT_LE(last.GetBottom(), list->GetClientSize().y);
        editor->Hide();
        return static_cast<int>(wxID_CANCEL);
    }};
    click("FIRST_BALANCE");

    const wxString path = write("plan.csv", "401;Fournisseurs\n");
    dialogs.files = {wxArrayString(1, &path)};
    std::vector<talLastRow> separators;
    dialogs.handlers = {[&](wxDialog* shown) {
        separators.push_back(talMeasureLastRow(shown));
        return static_cast<int>(wxID_CANCEL);
    }};
    click("IMPORT_PLAN");
    ASSERT_EQ(separators.size(), 1u);
    EXPECT_TRUE(separators[0].whole);
    EXPECT_TRUE(separators[0].listInside);
}

// « Balance d'ouverture » opened from the ribbon and shown: the toolkit tells
// no fault (its table was asked a row's area before it had one).
TEST_F(talChartDocumentTest, TheOpeningBalanceEditorOpensWithoutAToolkitFault)
{
    wxString written;
    bool shown = false;
    {
        talStderrCapture capture(tempDir() + "/stderr.txt");
        talDialogScript dialogs;
        dialogs.handlers = {[&](wxDialog* dialog) {
            auto* editor = dynamic_cast<talFirstBalanceDlg*>(dialog);
            if (!editor)
                return static_cast<int>(wxID_CANCEL);
            editor->Show();
            talRunFor(300);
            shown = editor->getList()->IsShownOnScreen();
            editor->Hide();
            return static_cast<int>(wxID_CANCEL);
        }};
        click("FIRST_BALANCE");
        settle();
        written = capture.text();
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(written.Contains("CRITICAL")) << written;
}

// A trial balance kept on accounts the chart gives sub-accounts (5 above 52 and
// 57, 7 above 70): the balances go only on accounts that take them, after a
// question naming the account and the sub-account the user picks, « Non » the
// default; « Balance d'ouverture » then « Valider » keeps them.
TEST_F(talChartDocumentTest, ATrialBalanceOnGroupAccountsLosesNothingToTheEditor)
{
    const wxString path = write("balance.csv", "5;Trésorerie;1000;0\n7;Produits;0;1000\n");
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        wxString asked;
        dialogs.handlers = {importWith(1, 0, wxString()), [&](wxDialog* shown) {
                                // The question, its lines and the sub-accounts proposed, « Non » the default.
                                asked = labelsOf(shown);
                                for (wxWindow* window : shown->GetChildren())
                                    for (wxWindow* inner : window->GetChildren())
                                        if (auto* choice = dynamic_cast<wxChoice*>(inner)) {
                                            pick(choice, 0);
                                            asked << "\n" << choice->GetStringSelection();
                                        }
                                EXPECT_NE(shown->FindWindow(wxID_NO), nullptr);
                                EXPECT_EQ(shown->GetDefaultItem(), shown->FindWindow(wxID_NO));
                                return static_cast<int>(wxID_YES);
                            }};
        dialogs.answers = {wxID_YES};
        click("IMPORT_BALANCE");
        EXPECT_TRUE(asked.Contains(wxString::FromUTF8("compte 5 (Trésorerie) : sur le compte"))) << asked;
        EXPECT_TRUE(asked.Contains(wxString::FromUTF8("compte 7 (Produits) : sur le compte"))) << asked;
        EXPECT_TRUE(asked.Contains("\n52 (Banques)\n70 (Ventes)")) << asked;
    }
    EXPECT_EQ(openingBalance(), "debit 52 1000|credit 70 1000");

    talDialogScript dialogs;
    dialogs.handlers = {[](wxDialog* shown) { return dynamic_cast<talFirstBalanceDlg*>(shown) ? wxID_OK : wxID_CANCEL; }};
    click("FIRST_BALANCE");
    EXPECT_EQ(openingBalance(), "debit 52 1000|credit 70 1000");
}

// A book an earlier version saved with balances on group accounts (5 and 7)
// beside those of its leaves: « Balance d'ouverture » does not list them,
// says it keeps them, and « Valider » keeps them.
TEST_F(talChartDocumentTest, TheEditorKeepsTheBalancesItDoesNotList)
{
    reopenEdited([](wxString& text) {
        EXPECT_EQ(text.Replace("<debit num=\"57\" solde=\"1000\"/>",
                               "<debit num=\"57\" solde=\"1000\"/><credit num=\"70\" solde=\"1000\"/>"
                               "<debit num=\"5\" solde=\"300\"/><credit num=\"7\" solde=\"300\"/>"),
                  1u);
    });
    wxString note;
    talDialogScript dialogs;
    dialogs.handlers = {[&](wxDialog* shown) {
        auto* editor = dynamic_cast<talFirstBalanceDlg*>(shown);
        if (!editor)
            return wxID_CANCEL;
        note = labelsOf(editor);
        return editor->isEquilibre() ? wxID_OK : wxID_CANCEL;
    }};
    click("FIRST_BALANCE");
    EXPECT_TRUE(note.Contains(wxString::FromUTF8("5 (Trésorerie) : débit ") + talPrintDouble(300))) << note;
    EXPECT_TRUE(note.Contains(wxString::FromUTF8("7 (Produits) : crédit ") + talPrintDouble(300))) << note;
    EXPECT_EQ(openingBalance(), "debit 57 1000|credit 70 1000|debit 5 300|credit 7 300");
}

// A second trial balance would replace the opening balance the book holds:
// asked first, naming how many balances would go, « Non » the default keeping
// everything; a file from which no balance is taken changes nothing.
TEST_F(talChartDocumentTest, ReplacingTheOpeningBalanceIsAskedFirst)
{
    const struct {
        const char* title;
        const char* file;
        std::vector<int> answers;
        const char* question;   // in the question asked, or empty: none
        const char* balance;    // the opening balance afterwards
    } cases[] = {
        {"answered Non", "52;Banques;500;0\n70;Ventes;0;500\n", {wxID_NO},
         "1 solde(s) de la balance d'ouverture actuelle", "debit 57 1000"},
        {"answered Oui", "52;Banques;500;0\n70;Ventes;0;500\n", {wxID_YES},
         "1 solde(s) de la balance d'ouverture actuelle", "debit 52 500|credit 70 500"},
        {"nothing to take", "Compte;Intitulé;SI D;SI C\n52;Banques;0;0\n", {}, "", "debit 57 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        reopenEdited([](wxString&) {});
        wxString before;
        openingBalance(&before);
        talDialogScript dialogs;
        const wxString path = write("balance.csv", c.file);
        dialogs.files = {wxArrayString(1, &path)};
        dialogs.handlers = {importWith(1, 0, wxString())};
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        click("IMPORT_BALANCE");
        const auto question = std::find_if(dialogs.asked.begin(), dialogs.asked.end(), [](const auto& asked) {
            return asked.message.Contains(wxString::FromUTF8("Voulez-vous remplacer la balance d'ouverture"));
        });
        EXPECT_EQ(question != dialogs.asked.end(), *c.question != 0) << logText();
        if (question != dialogs.asked.end()) {
            EXPECT_TRUE(question->message.Contains(wxString::FromUTF8(c.question))) << question->message;
            EXPECT_TRUE(question->style & wxNO_DEFAULT);
        }
        wxString date;
        EXPECT_EQ(openingBalance(&date).utf8_string(), c.balance);
        if (wxString(c.balance) == "debit 57 1000") {
            EXPECT_EQ(date, before);
            EXPECT_FALSE(doc->IsModified());
        }
    }
}

// « Date de début » after « Date de fin »: OK is refused with a message, the
// dialog stays open, and given up nothing is stored.
TEST_F(talChartDocumentTest, ATrialBalanceStartingAfterItsEndIsRefused)
{
    const wxString path = write("balance.csv", "57;Caisse;1000;0;11000;0\n70;Ventes;0;1000;0;11000\n");
    wxString before;
    const wxString lines = openingBalance(&before);
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    bool stayedOpen = false;
    dialogs.handlers = {[&](wxDialog* shown) {
        auto* params = dynamic_cast<talBalanceImportDialog*>(shown);
        if (!params)
            return static_cast<int>(wxID_CANCEL);
        params->getStartCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2025));
        params->getEndCtrl()->SetValue(wxDateTime(31, wxDateTime::Dec, 2024));
        shown->Show();
        talRunFor(20);
        talPressOK(shown);
        stayedOpen = shown->IsShown();
        shown->Hide();
        return static_cast<int>(stayedOpen ? wxID_CANCEL : wxID_OK);
    }};
    click("IMPORT_BALANCE");
    settle();
    EXPECT_TRUE(stayedOpen);
    const auto told = std::find_if(dialogs.asked.begin(), dialogs.asked.end(),
                                   [](const talDialogScript::Asked& a) { return a.kind == "message"; });
    ASSERT_NE(told, dialogs.asked.end());
    EXPECT_TRUE(told->message.Contains(wxString::FromUTF8("La date de début (01/01/2025) est postérieure à la date "
                                                          "de fin (31/12/2024)")))
        << told->message;
    wxString after;
    EXPECT_EQ(openingBalance(&after), lines);
    EXPECT_EQ(after, before);
    EXPECT_EQ(importedEntries(), "");
    EXPECT_FALSE(doc->IsModified());
}

// The same trial balance imported twice, the second time with an end one day
// earlier: its movements are in the book already for a period that overlaps
// the file's; they are offered as repeats (« Non » by default) and not stored
// again.
TEST_F(talChartDocumentTest, ATrialBalanceImportedTwiceStoresItsMovementsOnce)
{
    const wxString path = write("mouvements.csv", "57;Caisse;0;0;300;0\n70;Ventes;0;0;0;300\n");
    for (const int day : {31, 30}) {
        SCOPED_TRACE(day);
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        dialogs.handlers = {importWith(2, 0, wxString(), wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day),
                                                                    wxDateTime::Dec, 2024))};
        click("IMPORT_BALANCE");
        EXPECT_EQ(importedEntries().utf8_string(), "31/12/2024 mouvements.csv: Mouvements importés");
        if (day == 30) {
            EXPECT_TRUE(dialogs.asked.back().message.Contains(
                wxString::FromUTF8("2 ligne(s) déjà dans le document, non importée(s) à nouveau.")))
                << dialogs.asked.back().message;
        }
    }
}

// A trial balance imported « Générer une écriture comptable », then the same
// balances as the opening balance: the book holds them already, the question
// names them and « Non », its default, changes nothing; the balance is not
// doubled.
TEST_F(talChartDocumentTest, ATrialBalanceAsAnEntryThenAsTheOpeningBalanceIsAsked)
{
    const wxString path = write("tb.csv", "57;Caisse;250000;0\n70;Ventes;0;250000\n");
    importFile("IMPORT_BALANCE", path, importWith(1, 1, wxString()), {});
    settle();
    ASSERT_EQ(importedEntries().utf8_string(), "01/01/2024 tb.csv: Soldes importés");
    wxString date;
    const wxString before = openingBalance(&date);
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    dialogs.handlers = {importWith(1, 0, wxString())};
    dialogs.answers = {wxID_YES};   // the book's balance replaced; the held balances get the default
    click("IMPORT_BALANCE");
    settle();
    const auto held = std::find_if(dialogs.asked.begin(), dialogs.asked.end(), [](const auto& asked) {
        return asked.message.Contains(wxString::FromUTF8("sont déjà dans le document"));
    });
    ASSERT_NE(held, dialogs.asked.end()) << dialogs.asked.back().message;
    EXPECT_TRUE(held->message.Contains(wxString::FromUTF8("  solde 57 débit 250000\n  solde 70 crédit 250000\n")))
        << held->message;
    EXPECT_TRUE(held->style & wxNO_DEFAULT);
    wxString dateAfter;
    EXPECT_EQ(openingBalance(&dateAfter), before);
    EXPECT_EQ(dateAfter, date);
    EXPECT_EQ(importedEntries().utf8_string(), "01/01/2024 tb.csv: Soldes importés");
}

// One account on two lines of a trial balance (suppliers sharing one general
// account in another program's export): the opening balance keeps one balance
// of it, netted, as the summary says, and « États › Balance » lists it once.
TEST_F(talChartDocumentTest, AnAccountOnTwoLinesIsOneBalanceListedOnce)
{
    const wxString path = write("deux-lignes.csv", "57;Caisse;1000;0\n57;Caisse bis;0;300\n70;Ventes;0;700\n");
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    dialogs.handlers = {importWith(1, 0, wxString())};
    dialogs.answers = {wxID_YES};   // the book's balance replaced
    click("IMPORT_BALANCE");
    settle();
    EXPECT_EQ(openingBalance(), "debit 57 700|credit 70 700");

    talReportPage* page = frame->getReportPage(talReportPageKind::balance);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(talLoadWith(page->getWebView(), [&] { frame->clicBtn(talCommandId(frame, "VIEW_BAL")); }));
    wxString text;
    ASSERT_TRUE(page->getWebView()->RunScript("document.body.innerText", &text));
    int rows57 = 0;
    for (wxString line : wxSplit(text, '\n', 0)) {
        line.Trim(false);
        rows57 += line.BeforeFirst('\t').Trim() == "57" || line.StartsWith("57 ") ? 1 : 0;
    }
    EXPECT_EQ(rows57, 1) << text;
    EXPECT_TRUE(text.Contains(talPrintDouble(700))) << text;
    // The summary, whole in its box, counts the file's lines.
    const auto summary = std::find_if(dialogs.asked.begin(), dialogs.asked.end(), [](const auto& asked) {
        return asked.message.Contains(wxString::FromUTF8("Le fichier comporte"));
    });
    EXPECT_NE(summary, dialogs.asked.end()) << logText();
    if (summary != dialogs.asked.end()) {
        EXPECT_TRUE(summary->message.Contains(wxString::FromUTF8("Le fichier comporte 3 lignes."))) << summary->message;
    }
}

// A trial-balance line on an account that has sub-accounts (« Trésorerie » 5,
// above 52 and 57): the question lists every sub-account with its title and
// picks none; « Oui » is unavailable, and Entrée answers « Non », until the
// user picks one; the one picked takes the amounts.
TEST_F(talChartDocumentTest, AGroupLineGoesToTheSubAccountTheUserPicks)
{
    const wxString path = write("groupe.csv", "5;Trésorerie;1000;0\n70;Ventes;0;1000\n");
    wxArrayString offered;
    int preset = 0;
    bool yesBeforePick = true;
    bool yesAfterPick = false;
    int enterAnswers = 0;
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    dialogs.handlers = {importWith(1, 0, wxString()), [&](wxDialog* shown) {
                            wxChoice* choice = nullptr;
                            for (wxWindow* window : shown->GetChildren())
                                for (wxWindow* inner : window->GetChildren())
                                    if (!choice)
                                        choice = dynamic_cast<wxChoice*>(inner);
                            wxWindow* yes = shown->FindWindow(wxID_YES);
                            if (!choice || !yes)
                                return static_cast<int>(wxID_CANCEL);
                            offered = choice->GetStrings();
                            preset = choice->GetSelection();
                            yesBeforePick = yes->IsEnabled();
                            enterAnswers = shown->GetAffirmativeId();
                            pick(choice, choice->FindString(wxString::FromUTF8("57 (Caisse)")));
                            yesAfterPick = yes->IsEnabled();
                            return static_cast<int>(wxID_YES);
                        }};
    dialogs.answers = {wxID_YES};   // the book's balance replaced
    click("IMPORT_BALANCE");
    settle();
    EXPECT_EQ(wxJoin(offered, '|'), "52 (Banques)|57 (Caisse)") << logText();
    EXPECT_EQ(preset, wxNOT_FOUND);
    EXPECT_FALSE(yesBeforePick);
    EXPECT_EQ(enterAnswers, wxID_NO);
    EXPECT_TRUE(yesAfterPick);
    EXPECT_EQ(openingBalance(), "debit 57 1000|credit 70 1000");
}

// A trial-balance line on an account the chart lacks (59 « Compte inconnu »):
// the import asks first, naming it with its title and the chart's group that
// would hold it; Entrée (« Non ») creates no account and stores nothing of its
// line, and the summary names it; « Oui » creates it under that group.
TEST_F(talChartDocumentTest, AnAccountTheChartLacksIsNamedInAQuestionBeforeItIsCreated)
{
    const wxString path = write("inconnu.csv", "57;Caisse;200000;0\n59;Compte inconnu;0;200000\n");
    const wxString before = openingBalance();
    for (const bool agreed : {false, true}) {
        SCOPED_TRACE(agreed);
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        dialogs.handlers = {importWith(1, 0, wxString())};
        // Each question answered as Entrée answers it, « Oui » to the first when agreed.
        dialogs.answers = agreed ? std::deque<int>{wxID_YES, wxID_YES} : std::deque<int>{wxID_NO, wxID_NO};
        click("IMPORT_BALANCE");
        settle();
        std::vector<talDialogScript::Asked> messages;
        for (const auto& asked : dialogs.asked)
            if (asked.kind == "message")
                messages.push_back(asked);
        ASSERT_GE(messages.size(), 2u) << logText();
        const wxString named = wxString::FromUTF8("59 «\u00A0Compte inconnu\u00A0», sous 5 (Trésorerie)");
        EXPECT_TRUE(messages[0].message.Contains(named)) << messages[0].message;
        EXPECT_TRUE((messages[0].style & wxNO_DEFAULT) != 0);
        const wxString summary = messages.back().message;
        EXPECT_TRUE(summary.Contains(named)) << summary;
        EXPECT_EQ(has("59"), agreed);
        if (!agreed) {
            EXPECT_EQ(openingBalance(), before);
            EXPECT_TRUE(summary.Contains(wxString::FromUTF8("non créé(s)"))) << summary;
        } else {
            EXPECT_EQ(openingBalance(), "debit 57 200000|credit 59 200000");
            EXPECT_TRUE(summary.Contains(wxString::FromUTF8("1 compte(s) ajouté(s) au plan comptable"))) << summary;
        }
    }
}
