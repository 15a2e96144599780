// The closing journal's page in the main window: it shows the closings the
// program writes (« Écrire les SIG ») and takes none of the user's entries,
// saying why, whichever way the user brings one there.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/ffile.h>

#include "core/talGlobals.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talContainers.h"
#include "document/talJournal.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "journal/ui/talJrn.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "talDialogAnswers.h"
#include "talDocumentWindows.h"
#include "talJournalUiKit.h"

namespace {

const wxString kClosingName = "Journal des Soldes Significatifs de Gestion";

class talClosingJournalPageTest : public talDocumentWindowsTest {
protected:
    // The purchases book: « Facture 16 » of March 2024 in « Achats ».
    talFrame* openPurchases()
    {
        wxFFile in(talTestDataPath("journal/achats.xml"), "rb");
        wxString text;
        EXPECT_TRUE(in.ReadAll(&text, wxConvUTF8));
        const wxString path = tempDir() + "/achats.talx";
        const std::string bytes = text.utf8_string();
        if (!talWriteTalxData(bytes.data(), bytes.size(), path))
            return nullptr;
        document = open(path);
        settle();
        return talFrameOf(document);
    }
    static talJrn* pageNamed(talFrame* frame, const wxString& name)
    {
        for (talJournalPage* page : frame->getJournal(false)->getPages())
            if (page->getName() == name)
                return talJrnOnDemand::windowOf(page, true);
        return nullptr;
    }
    // « Mes saisies » on the journal for 2024.
    static void mesSaisies(talFrame* frame, const wxString& journal)
    {
        talDialogAnswers answers([&](wxDialog* dialog) {
            auto* find = dynamic_cast<talListeSaisieDlg*>(dialog);
            if (!find)
                return wxID_OK;
            find->getJournalChoice()->SetStringSelection(journal);
            find->getStartDateCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2024));
            find->getDateCtrl()->SetValue(wxDateTime(31, wxDateTime::Dec, 2024));
            return wxID_OK;
        });
        ASSERT_TRUE(talClickRibbonButton(frame, "MES_SAISIES"));
        settle();
    }
    static std::size_t written(const talJournalPage* page)
    {
        std::size_t count = 0;
        for (const auto& entry : page->getData().getArticles())
            count += talJrnData::isWritten(*entry) ? 1 : 0;
        return count;
    }

    talDocument* document = nullptr;
};

}  // namespace

// A purchase cut in « Achats », then « Coller » on the closing journal's page
// opened by « Mes saisies »: refused, and said why; the purchase stays in
// « Achats », where « Coller » then puts nothing twice. The closing journal's
// page offers no new entry to type on.
TEST_F(talClosingJournalPageTest, ACutPurchaseIsRefusedOnTheClosingJournalsPage)
{
    talFrame* frame = openPurchases();
    ASSERT_NE(frame, nullptr) << logText();
    mesSaisies(frame, "Achats");
    talJrn* purchases = pageNamed(frame, "Achats");
    ASSERT_NE(purchases, nullptr);
    talArticle* cut = nullptr;
    for (talArticle* entry : purchases->getShownArticles())
        if (entry->getDescription() == "Facture 16")
            cut = entry;
    ASSERT_NE(cut, nullptr);
    talClickRow(purchases, purchases->getModel().dateRowOf(cut));
    ASSERT_TRUE(talClickRibbonButton(frame, "CUT"));

    mesSaisies(frame, kClosingName);
    talJournalPage* closing = frame->getRDavove()->getSigJrn();
    ASSERT_NE(closing, nullptr);
    ASSERT_EQ(frame->getCurrentPage(), talJrnOnDemand::windowOf(closing, false));
    log().clear();
    talDialogAnswers boxes([](wxDialog*) { return wxID_OK; });
    ASSERT_TRUE(talClickRibbonButton(frame, "PASTE"));
    settle();
    EXPECT_EQ(written(closing), 0u);
    EXPECT_EQ(written(purchases), 1u);
    EXPECT_TRUE(log().contains(wxString::FromUTF8("ne tient que les écritures de clôture"))) << logText();
    // Nothing to type a new entry on.
    EXPECT_TRUE(closing->getData().getArticles().empty());

    document->Modify(false);
}
