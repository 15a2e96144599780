// Tests of what the accounting controller does with a book: a small document
// (talTestDocument with the given journals, an actual opening balance on
// 1 January 2024), a fake main window, and the first half of 2024 as working
// period.
#pragma once

#include <memory>

#include "core/talGlobals.h"
#include "document/talAccounting.h"
#include "document/talJournal.h"
#include "document/talWorkingPeriod.h"
#include "talFakeAccountingHost.h"
#include "talTestEnv.h"

class talControllerTest : public talTestFixture {
public:
    // (Public: tables of cases reach the book through the fixture.)
    void start(const wxString& journals)
    {
        accounting.reset();
        fso.reset();
        host = std::make_unique<talFakeHost>();
        fso = std::make_unique<talFileFormat>();
        const wxString balances =
            "<balances><balance date=\"2024-01-01 00:00:00:000\" realisation=\"true\"/></balances>";
        ASSERT_TRUE(fso->setXmlDoc(talTestDocument(journals, "<instances/>" + balances)));
        wxXmlNode* exercice = fso->getXmlDoc().GetRoot()->GetChildren();
        host->plan = talTestChild(exercice, "plan_comptable");
        host->balances = talTestChild(exercice, "balances");
        // The third parties' accounts beside the test chart's: 401, 411, 443 and 445.
        auto* thirdParties = new wxXmlNode(host->plan, wxXML_ELEMENT_NODE, "compt");
        thirdParties->AddAttribute("num", "4");
        for (const char* group : {"40:401", "41:411", "44:443:445"}) {
            const wxArrayString numbers = wxSplit(group, ':', 0);
            auto* parent = new wxXmlNode(thirdParties, wxXML_ELEMENT_NODE, "compt");
            parent->AddAttribute("num", numbers[0]);
            for (std::size_t i = 1; i < numbers.size(); ++i)
                (new wxXmlNode(parent, wxXML_ELEMENT_NODE, "compt"))->AddAttribute("num", numbers[i]);
        }
        accounting = std::make_unique<talAccounting>(false, fso.get(), host.get());
        accounting->resetGL();
        talUserLimitDate = wxDateTime(30, wxDateTime::Jun, 2024);
        talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
        talComputeExoYears(talUserLimitDate, accounting->getBalanceDate());
        accounting->display();
    }

    talJournalPage* page(const wxString& name)
    {
        for (talJournalPage* p : accounting->getJournal()->getPages())
            if (p->getStoredName() == name)
                return p;
        return nullptr;
    }

    std::unique_ptr<talFakeHost> host;
    std::unique_ptr<talFileFormat> fso;
    std::unique_ptr<talAccounting> accounting;
};
