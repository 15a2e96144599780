// Window tests that open documents through the document framework the way the
// program does: a document manager with the one template, the repository's
// resources and catalogue (so the main window has its ribbon).
#pragma once

#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/toplevel.h>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "document/talArticle.h"
#include "document/ui/talDocManager.h"
#include "document/ui/talDocument.h"
#include "frame/ui/talFrame.h"
#include "talTestEnv.h"

// The main window of an open document, or null.
inline talFrame* talFrameOf(const talDocument* document)
{
    return document ? dynamic_cast<talFrame*>(document->getFrame()) : nullptr;
}

class talDocumentWindowsTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talResetCopiedArticle();
        initReferentiels();
        updatePlanLegaux();
        talDocument::setWindowFactory(&talFrame::makeDocumentWindow);
        manager = new talDocManager(0, true);
        manager->SetMaxDocsOpen(1);
        docTemplate = manager->addDocumentTemplate();
        log().clear();
    }
    void TearDown() override
    {
        for (wxDocument* document : manager->GetDocumentsVector())
            document->Modify(false);
        talDocManager::closeAll(manager, true);
        settle();
        delete manager;
        settle();
        talResetCopiedArticle();
        talTestFixture::TearDown();
    }

    // Lets destroyed windows go (they are deleted at idle time).
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
            wxTheApp->Yield(true);
        }
    }

    // A copy of a fixture document of tests/data/frame in the case's folder.
    wxString copyFixture(const wxString& name = "boulangerie.talx", const wxString& as = wxString())
    {
        const wxString target = tempDir() + "/" + (as.empty() ? name : as);
        wxCopyFile(talTestDataPath("frame/" + name), target);
        return target;
    }

    // Main windows that are not on their way out.
    static std::vector<talFrame*> liveFrames()
    {
        std::vector<talFrame*> frames;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<talFrame*>(window); frame && !frame->IsBeingDeleted() && !wxPendingDelete.Member(frame))
                frames.push_back(frame);
        return frames;
    }

    // Every record, for failure messages.
    wxString logText()
    {
        wxString all;
        for (const wxString& text : log().texts())
            all << text << "\n";
        return all;
    }

    talDocument* open(const wxString& path, long flags = 0)
    {
        return dynamic_cast<talDocument*>(manager->CreateDocument(path, flags));
    }

    talDocManager* manager = nullptr;
    wxDocTemplate* docTemplate = nullptr;
};
