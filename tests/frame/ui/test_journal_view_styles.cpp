// The journal's « Aperçu » tab in the main window, and its printout: the page
// takes its style sheets from the program's resource folder, so its table spans
// the page under its column titles, with borders and the amounts on the right.
#include <gtest/gtest.h>

#include "journal/ui/talJrn.h"
#include "core/ui/talSplitterWindow.h"
#include "journal/ui/talJrnView.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talPdfText.h"
#include "talWebViewScript.h"

namespace {

using talJournalViewStylesTest = talOpenDocumentTest;

}  // namespace

TEST_F(talJournalViewStylesTest, TheAperçuAndItsPrintoutAreLaidOutByTheProgramsStyleSheets)
{
    auto* journal = dynamic_cast<talJrn*>(frame->getCurrentPage());
    ASSERT_NE(journal, nullptr);
    for (size_t i = 0; i < journal->GetPageCount(); ++i)
        if (journal->GetPage(i) != static_cast<wxWindow*>(journal->getSplitter()))
            journal->SetSelection(i);
    ASSERT_NE(journal->getJournalView(), nullptr);
    wxWebView* web = journal->getJournalView()->getWebView();
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(talRunUntil([&] { return !web->IsBusy() && web->GetPageSource().Contains("tableau1"); }));
    // The style sheets arrive after the text.
    talRunUntil([&] { return talWebViewText(web, "document.styleSheets.length") == "3"; });

    EXPECT_EQ(talWebViewText(web, "Array.from(document.querySelectorAll('table.tableau1 th'))"
                                  ".map(th => th.textContent).join('|')"),
              wxString::FromUTF8("Compte débité|Compte crédité|Libellé|Débit|Crédit"));
    EXPECT_EQ(talWebViewText(web, "getComputedStyle(document.querySelector('table.tableau1 td.BorderRight'))"
                                  ".borderRightStyle"),
              "solid");
    EXPECT_EQ(talWebViewText(web, "document.querySelector('table.tableau1').getBoundingClientRect().width"
                                  " >= 0.95 * document.querySelector('.glPage').getBoundingClientRect().width"),
              "true");
    EXPECT_EQ(talWebViewText(web, "getComputedStyle(document.querySelector('table.tableau1 td:nth-child(4)[nowrap]')).textAlign"),
              "right");

    // Printed from the tab (« Créer un PDF »): the column titles are on the page.
    const wxString pdf = tempDir() + "/journal.pdf";
    {
        talDialogScript dialogs;
        dialogs.files.push_back(wxArrayString(1, &pdf));
        dialogs.answers.push_back(wxID_NO);   // "Voulez-vous l'ouvrir ?"
        ASSERT_TRUE(talClickRibbonButton(frame, "PAGE_SETUP"));
        ASSERT_TRUE(talRunUntil([&] { return dialogs.asked.size() == 2; })) << logText();
    }
    const wxString text = talPdfText(pdf);
    for (const char* title : {"Compte débité", "Compte crédité", "Libellé"})
        EXPECT_TRUE(text.Contains(wxString::FromUTF8(title))) << title << "\n" << text;
}
