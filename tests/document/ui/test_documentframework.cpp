// The document framework under the virtual display: opening, saving, the save
// questions, revert, dropped files, the one-document rule, what opening does with
// files that are damaged or no files, and what saving does with a file changed
// behind the program.
#include <deque>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/base64.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>

#include "document/talAccounting.h"
#include "document/talContainers.h"
#include "document/talFileFormat.h"
#include "document/ui/talFileDropTarget.h"
#include "document/talGrandLivreData.h"
#include "talBookBytes.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talNamedPipe.h"

namespace {

using talDocumentFrameworkTest = talDocumentWindowsTest;

// Entries per journal of a stored document, read back without the window.
size_t storedEntries(const wxString& path)
{
    // Opens the file into its own talFileFormat, apart from any window, and sums the articles of
    // every journal it finds; a file that cannot be opened counts 0, the same as a book with no
    // entries.
    talFileFormat fso;
    if (!fso.openFile(path))
        return 0;
    size_t count = 0;
    for (const auto& journal : fso.getJournals())
        count += journal->getArticles().size();
    return count;
}

// Reads the enterprise name from the first child of the XML root, the element the other tests call
// "exercice"; neither node is checked for null, so the tree must already be loaded.
wxString enterpriseName(talDocument* doc)
{
    wxXmlNode* root = doc->getFso()->getXmlDoc().GetRoot();
    return root->GetChildren()->GetAttribute("designation_entreprise");
}

// The attribute is replaced by deleting it and adding it again. The frame is then told of the
// change, which is what makes IsModified() true afterwards; the save and close tests rely on that
// flag.
void renameEnterprise(talDocument* doc, const wxString& name)
{
    wxXmlNode* exercice = doc->getFso()->getXmlDoc().GetRoot()->GetChildren();
    exercice->DeleteAttribute("designation_entreprise");
    exercice->AddAttribute("designation_entreprise", name);
    talFrameOf(doc)->theDocumentIsModified();
}

// Reads the raw bytes as ISO-8859-1, so each byte becomes one character and no decoding error can
// empty the text; tests can then compare whole files or look for "<" in them.
wxString fileText(const wxString& path)
{
    wxString text;
    wxFFile(path, "rb").ReadAll(&text, wxConvISO8859_1);
    return text;
}

}   // namespace

// Opening a fixture gives one frame linked both ways to its document, shown as the top window,
// with a title that starts with the path. The document is unmodified and the history menu holds
// that path.
TEST_F(talDocumentFrameworkTest, OpensTheDocumentInAWindowTitledWithItsName)
{
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    ASSERT_EQ(liveFrames().size(), 1u);
    talFrame* frame = liveFrames()[0];
    EXPECT_EQ(doc->getFrame(), frame);
    EXPECT_EQ(frame->getDoc(), doc);
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    EXPECT_TRUE(frame->IsShown());
    // The title is the path, then " | Exercice 2024 (Du: ", then the period; only this prefix is
    // checked, so the rest of the dates can change freely.
    EXPECT_TRUE(frame->GetTitle().StartsWith(path + " | Exercice 2024 (Du: ")) << frame->GetTitle();
    EXPECT_FALSE(doc->IsModified()) << "a current, complete document opens unmodified";
    EXPECT_NE(frame->getRDavove(), nullptr);
    EXPECT_NE(doc->getAccountPlan(), nullptr);
    EXPECT_NE(doc->getBalancesNode(), nullptr);
    ASSERT_EQ(manager->GetHistoryFilesCount(), 1u);
    EXPECT_EQ(manager->GetHistoryFile(0), path);
}

// An older layout is written as a .talx container from the repair fixture; opening it must succeed
// and leave the document modified, so closing it will offer to save the repaired form.
TEST_F(talDocumentFrameworkTest, AnOlderDocumentOpensRepairedAndModified)
{
    const wxString path = tempDir() + "/ancien.talx";
    ASSERT_TRUE(talWriteTalxBytes(talTestReadFile(talTestDataPath("document/repair/older.xml")), path));
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_TRUE(doc->IsModified());
}

// The fixture's XML is loaded as UTF-8 and its <balances> element is cut out before it is stored
// as a .talx book.
TEST_F(talDocumentFrameworkTest, ADocumentWithoutOpeningBalancesGetsThemAndPosts)
{
    wxFFile fixture(talTestDataPath("frame/boulangerie.xml"), "rb");
    wxString xml;
    ASSERT_TRUE(fixture.ReadAll(&xml, wxConvUTF8));
    const size_t from = xml.find("<balances>");
    const size_t to = xml.find("</balances>");
    ASSERT_TRUE(from != wxString::npos && to != wxString::npos);
    // Erases from the start of the opening tag to the end of the closing tag. With from = 100, to
    // = 250 and an 11-character "</balances>", it removes 161 characters, indices 100 to 260.
    // find() returns the first occurrence, so this relies on the fixture holding a single balances
    // element.
    xml.erase(from, to + wxStrlen("</balances>") - from);
    const wxString path = tempDir() + "/sans-balances.talx";
    ASSERT_TRUE(talWriteTalxBytes(xml.utf8_string(), path));

    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_TRUE(doc->IsModified());
    ASSERT_NE(doc->getBalancesNode(), nullptr);
    talAccounting* accounting = doc->getFrame()->getRDavove();
    ASSERT_NE(accounting, nullptr);
    // Posting the journal must log no error. The entries count as posted when the ledger holds at
    // least one account for any year.
    accounting->initJournal(true);
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << logText();
    bool posted = false;   // the entries' accounts are in the ledger
    for (const talAccountArray& year : accounting->getGrandLivre()->getAccounts())
        posted |= !year.empty();
    EXPECT_TRUE(posted);

    // After the save the stored file is read again. Each child of every "balances" element under
    // "exercice" is listed by name and "realisation" flag. The expected result is exactly two
    // balances, the true one first.
    ASSERT_TRUE(doc->Save()) << logText();
    talFileFormat stored;
    ASSERT_TRUE(stored.openFile(path));
    std::vector<wxString> kinds;
    for (wxXmlNode* e = stored.getXmlDoc().GetRoot()->GetChildren()->GetChildren(); e; e = e->GetNext())
        if (e->GetName() == "balances")
            for (wxXmlNode* b = e->GetChildren(); b; b = b->GetNext())
                kinds.push_back(b->GetName() + " " + b->GetAttribute("realisation"));
    EXPECT_EQ(kinds, (std::vector<wxString>{"balance true", "balance false"}));
}

// Five paths give no document: a missing file, a .talx that is not an archive, a .tal that is not
// Base64, a .tal whose Base64 holds no XML, and an unknown extension. Each must log its own path
// and leave no frame and no document.
TEST_F(talDocumentFrameworkTest, AFileThatGivesNoDocumentOpensNoWindow)
{
    const wxString folder = tempDir();
    wxFFile(folder + "/texte.talx", "w").Write("pas une archive");
    wxFFile(folder + "/texte.tal", "w").Write("%%% pas du Base64 %%%");
    // The 10 is the byte length of "pas du XML", so the whole phrase is encoded and the failure
    // happens at the XML stage, not at Base64.
    wxFFile(folder + "/vide.tal", "w").Write(wxBase64Encode("pas du XML", 10));
    const wxString cases[] = {folder + "/absent.talx", folder + "/texte.talx", folder + "/texte.tal",
                              folder + "/vide.tal", folder + "/autre.txt"};
    for (const wxString& path : cases) {
        // The log is cleared on each pass, so the path check only sees messages from this attempt.
        log().clear();
        EXPECT_EQ(manager->CreateDocument(path, 0), nullptr) << path;
        settle();
        EXPECT_TRUE(liveFrames().empty()) << path;
        EXPECT_TRUE(manager->GetDocumentsVector().empty()) << path;
        EXPECT_TRUE(log().contains(path)) << path << "\n" << logText();
    }
    // No failed attempt may reach the history, and an empty name also yields no document.
    EXPECT_EQ(manager->GetHistoryFilesCount(), 0u);
    EXPECT_EQ(manager->CreateDocument(wxString(), 0), nullptr);
}

// A second open of the same path returns the same document and adds no window.
TEST_F(talDocumentFrameworkTest, OpeningTheOpenFileAgainActivatesIt)
{
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(open(path), doc);
    settle();
    EXPECT_EQ(liveFrames().size(), 1u);
}

TEST_F(talDocumentFrameworkTest, SaveWritesTheDocumentBackAndOnlyWhenNeeded)
{
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr);

    // Not modified and opened from its file: nothing to write.
    ASSERT_TRUE(wxRemoveFile(path));
    // The file was deleted before this call. Save still returns true and the file stays absent,
    // which proves an unmodified document writes nothing.
    EXPECT_TRUE(doc->Save());
    EXPECT_FALSE(wxFileExists(path));

    // Built after the rename, the script records only the dialogs that Save shows. An empty record
    // means none was shown.
    renameEnterprise(doc, "Boulangerie Kossi et Fils");
    EXPECT_TRUE(doc->IsModified());
    talDialogScript dialogs;
    EXPECT_TRUE(doc->Save());
    EXPECT_TRUE(dialogs.asked.empty()) << "a document with a file name is saved without asking";
    EXPECT_FALSE(doc->IsModified());
    // The fixture holds three articles in all; the saved file must keep them.
    EXPECT_EQ(storedEntries(path), 3u);
    talFileFormat stored;
    ASSERT_TRUE(stored.openFile(path));
    EXPECT_EQ(stored.getXmlDoc().GetRoot()->GetChildren()->GetAttribute("designation_entreprise"),
              "Boulangerie Kossi et Fils");
    // The journals are written back as the last child of "exercice".
    wxXmlNode* last = stored.getXmlDoc().GetRoot()->GetChildren()->GetChildren();
    // Walks to the last sibling under "exercice", to check where the journals were written.
    while (last->GetNext())
        last = last->GetNext();
    EXPECT_EQ(last->GetName(), "livre_journal");
}

TEST_F(talDocumentFrameworkTest, SaveAsAsksForANameAndATalNameGetsTheBase64Container)
{
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr);
    talDialogScript dialogs;
    // The script holds no answer, and the file dialog is recorded once. Its wildcard offers both
    // extensions, and the document keeps its old name.
    EXPECT_FALSE(doc->SaveAs()) << "cancelled: nothing written";
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, "file");
    EXPECT_TRUE(dialogs.asked[0].extended.Contains("*.tal;*.talx")) << dialogs.asked[0].extended;
    EXPECT_EQ(doc->GetFilename(), path);

    // The name chosen in the dialog is saved under as SaveAs does.
    const wxString copy = tempDir() + "/copie.tal";
    // Saving under a .tal name renames the document and clears the modified flag. The file then
    // contains Base64 text, with no "<" in it, that decodes to the same three articles. The
    // original file still holds its three articles.
    ASSERT_TRUE(doc->OnSaveDocument(copy)) << logText();
    EXPECT_EQ(doc->GetFilename(), copy);
    EXPECT_FALSE(doc->IsModified());
    std::string saved;
    EXPECT_TRUE(talReadTalBytes(copy, saved));
    EXPECT_FALSE(saved.empty());
    EXPECT_FALSE(fileText(copy).Contains("<")) << "a .tal file holds Base64 text";
    EXPECT_EQ(storedEntries(copy), 3u);
    EXPECT_EQ(storedEntries(path), 3u);
}

TEST_F(talDocumentFrameworkTest, SavingWithoutATreeOrAControllerRefusesAndKeepsTheFile)
{
    const wxString target = copyFixture();
    const wxString before = fileText(target);

    // A default-built document has no XML tree; its save is refused with a message saying that no
    // document is loaded.
    talDocument empty;
    EXPECT_FALSE(empty.OnSaveDocument(target));
    EXPECT_TRUE(log().contains(L"aucun document n'est chargé")) << logText();

    log().clear();
    talDocument noController;
    // This one loads the tree through its file object but has no accounting controller; the
    // refusal names that missing controller instead.
    ASSERT_TRUE(noController.getFso()->openFile(target));
    EXPECT_FALSE(noController.OnSaveDocument(target));
    EXPECT_TRUE(log().contains(L"la comptabilité n'est pas chargée")) << logText();
    // The bytes taken before both attempts must be unchanged, so neither refusal touched the file.
    EXPECT_EQ(fileText(target), before);
}

TEST_F(talDocumentFrameworkTest, TheCloseQuestionHasRelabelledButtons)
{
    struct Case {
        int answer;
        bool closed;
        bool saved;
    };
    // YES saves and closes, NO closes without saving, CANCEL keeps the window open and writes
    // nothing.
    const Case cases[] = {{wxID_YES, true, true}, {wxID_NO, true, false}, {wxID_CANCEL, false, false}};
    for (const Case& c : cases) {
        // Each answer gets its own copy, named from the answer's id, so the stored name checked
        // below comes only from this case.
        const wxString path = copyFixture("boulangerie.talx", wxString::Format("doc%d.talx", c.answer));
        talDocument* doc = open(path);
        ASSERT_NE(doc, nullptr);
        talFrame* frame = talFrameOf(doc);
        renameEnterprise(doc, "Autre nom");
        talDialogScript dialogs;
        dialogs.answers = {c.answer};
        frame->Close();
        settle();
        ASSERT_EQ(dialogs.asked.size(), 1u) << c.answer;
        const auto& question = dialogs.asked[0];
        EXPECT_EQ(question.message,
                  wxString::FromUTF8("Voulez-vous enregistrer les modifications apportées à «\u00A0doc") +
                      wxString::Format("%d.talx", c.answer) + wxString::FromUTF8("\u00A0»\u00A0?"));
        EXPECT_EQ(question.yes, "&Enregistrer");
        EXPECT_EQ(question.no, "&Annuler les modifications");
        EXPECT_EQ(question.cancel, "&Ne pas fermer");
        EXPECT_EQ(liveFrames().empty(), c.closed) << c.answer;
        EXPECT_EQ(manager->GetDocumentsVector().empty(), c.closed) << c.answer;
        talFileFormat stored;
        ASSERT_TRUE(stored.openFile(path));
        // The file holds the new name exactly when the answer saved it.
        EXPECT_EQ(stored.getXmlDoc().GetRoot()->GetChildren()->GetAttribute("designation_entreprise") == "Autre nom",
                  c.saved)
            << c.answer;
        // After a refused close the window must keep its accounting controller. Clearing the flag
        // lets the second Close go through without a question, so the next case starts with no
        // window.
        if (!c.closed) {
            EXPECT_NE(frame->getRDavove(), nullptr) << "a refused close keeps the window whole";
            doc->Modify(false);
            frame->Close();
            settle();
        }
    }
}

// A forced close (the session ends) asks only whether to save, and closes. A
// save that fails there (here: the file changed on the disk, and the user keeps
// the other version) offers to try again, in French.
TEST_F(talDocumentFrameworkTest, AForcedCloseAsksTheForcedQuestionAndCloses)
{
    const struct {
        const char* how;
        bool changedOnDisk;
        // The answers are used in order, one for each dialog.
        std::deque<int> answers;
    } cases[] = {
        {"not saved", false, {wxID_NO}},
        // Save; keep the other version (the save fails); try again: the same; give up.
        {"saved, and the save fails", true, {wxID_YES, wxID_NO, wxID_YES, wxID_NO, wxID_NO}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const wxString path = copyFixture();
        talDocument* doc = open(path);
        ASSERT_NE(doc, nullptr);
        renameEnterprise(doc, "Autre nom");
        // Another file object rewrites the book with talChangedFile::overwrite after the document
        // opened, so the document's own save finds the file changed on the disk.
        if (c.changedOnDisk) {
            talFileFormat other;
            ASSERT_TRUE(other.openFile(path));
            ASSERT_TRUE(other.saveFile(path, talChangedFile::overwrite));
        }
        // Taken after that outside write, so the final comparison proves the failed saves and the
        // forced close wrote nothing.
        const std::string before = talTestReadFile(path);
        talDialogScript dialogs;
        dialogs.answers = c.answers;
        talFrameOf(doc)->Close(true);
        settle();
        // The second case asks five questions in a row: the forced question, the changed-file
        // question, a retry, the changed-file question again, and a last retry. Hence the count
        // equals the number of scripted answers.
        ASSERT_EQ(dialogs.asked.size(), c.answers.size()) << logText();
        EXPECT_EQ(dialogs.asked[0].message,
                  wxString::FromUTF8("Voulez-vous enregistrer les modifications apportées à «\u00A0boulangerie.talx\u00A0» "
                                     "avant de le fermer\u00A0?"));
        EXPECT_EQ(dialogs.asked[0].extended, wxString::FromUTF8("Le document doit être fermé."));
        EXPECT_EQ(dialogs.asked[0].yes, "&Enregistrer");
        // The retry questions are at indices 2 and 4. The changed-file questions at 1 and 3 are
        // not checked here.
        for (std::size_t retry = 2; retry < dialogs.asked.size(); retry += 2) {
            EXPECT_EQ(dialogs.asked[retry].message,
                      wxString::FromUTF8("L'enregistrement de «\u00A0boulangerie.talx\u00A0» a échoué. Voulez-vous "
                                         "réessayer\u00A0?"));
            EXPECT_EQ(dialogs.asked[retry].yes, wxString::FromUTF8("&Réessayer"));
            EXPECT_EQ(dialogs.asked[retry].no, "&Abandonner les modifications");
        }
        // However the questions end, a forced close leaves no window and no document.
        EXPECT_TRUE(liveFrames().empty());
        EXPECT_TRUE(manager->GetDocumentsVector().empty());
        EXPECT_EQ(talTestReadFile(path), before);
    }
}

TEST_F(talDocumentFrameworkTest, RevertReadsTheFileAgainInANewWindow)
{
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr);
    talFrame* oldFrame = talFrameOf(doc);
    // An unmodified document has nothing to revert, and the call returns false.
    EXPECT_FALSE(doc->Revert()) << "nothing to revert";

    renameEnterprise(doc, "Autre nom");
    talDialogScript dialogs;
    dialogs.answers = {wxID_NO};   // "&Annuler les modifications"
    // With NO as the answer, the revert discards the changes and reads the file again into a frame
    // that is not the old one.
    EXPECT_TRUE(doc->Revert());
    settle();
    const auto frames = liveFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NE(frames[0], oldFrame);
    // The reverted document is taken from the manager's list, not through doc, and must be tied to
    // the only live frame. It carries the fixture's name, its path and no modified flag.
    auto* reverted = dynamic_cast<talDocument*>(manager->GetDocumentsVector().at(0));
    ASSERT_NE(reverted, nullptr);
    EXPECT_EQ(reverted->getFrame(), frames[0]);
    EXPECT_EQ(enterpriseName(reverted), "Boulangerie Kossi");
    EXPECT_EQ(reverted->GetFilename(), path);
    EXPECT_FALSE(reverted->IsModified());
}

TEST_F(talDocumentFrameworkTest, RevertOfADocumentWithoutFileNameIsRefused)
{
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr);
    // With its name cleared, the document has no file to read again; the revert logs an internal
    // error and the window stays.
    doc->SetFilename(wxString());
    renameEnterprise(doc, "Autre nom");
    EXPECT_FALSE(doc->Revert());
    EXPECT_TRUE(log().contains(L"Erreur n°15a1: Erreur interne, document invalide")) << logText();
    EXPECT_EQ(liveFrames().size(), 1u);
}

TEST_F(talDocumentFrameworkTest, DroppedFilesOpenOneAfterTheOther)
{
    const wxString first = copyFixture("boulangerie.talx", "a.talx");
    const wxString second = copyFixture("boulangerie.talx", "b.talx");
    const wxString third = copyFixture("boulangerie.talx", "c.talx");
    talDocument* doc = open(first);
    ASSERT_NE(doc, nullptr);
    renameEnterprise(doc, "Autre nom");

    talDialogScript dialogs;
    // The single NO belongs to the modified first book. The second file opens unmodified and
    // closes without a question when the third arrives.
    dialogs.answers = {wxID_NO};
    wxArrayString files;
    files.Add(second);
    files.Add(third);
    talFileDropTarget target;
    EXPECT_TRUE(target.OnDropFiles(0, 0, files));
    settle();
    // The modified document asked once; the second, unmodified, closed silently.
    EXPECT_EQ(dialogs.asked.size(), 1u);
    const auto documents = manager->GetDocumentsVector();
    ASSERT_EQ(documents.size(), 1u);
    // After the drop only the last file stays open, in the only frame.
    EXPECT_EQ(documents[0]->GetFilename(), third);
    ASSERT_EQ(liveFrames().size(), 1u);
    EXPECT_EQ(liveFrames()[0]->getDoc(), documents[0]);
}

TEST_F(talDocumentFrameworkTest, ARefusedCloseSkipsTheDroppedFile)
{
    talDocument* doc = open(copyFixture("boulangerie.talx", "a.talx"));
    ASSERT_NE(doc, nullptr);
    renameEnterprise(doc, "Autre nom");
    talDialogScript dialogs;
    // CANCEL keeps the modified book. The dropped file is then skipped, and the same document
    // object remains alone.
    dialogs.answers = {wxID_CANCEL};
    talFileDropTarget target;
    EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString(1, copyFixture("boulangerie.talx", "b.talx"))));
    settle();
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(manager->GetDocumentsVector()[0], doc);
    EXPECT_EQ(liveFrames().size(), 1u);
}

TEST_F(talDocumentFrameworkTest, ARecentFileOpensOnlyAfterTheOpenDocumentClosed)
{
    const wxString first = copyFixture("boulangerie.talx", "a.talx");
    const wxString second = copyFixture("boulangerie.talx", "b.talx");
    talDocument* doc = open(first);
    ASSERT_NE(doc, nullptr);
    renameEnterprise(doc, "Autre nom");

    talDialogScript dialogs;
    dialogs.answers = {wxID_CANCEL, wxID_NO};
    // The first attempt uses CANCEL and returns no document. The second uses NO, closes the first
    // book unsaved and opens the new one. That makes two questions in all.
    EXPECT_EQ(open(second, wxDOC_SILENT), nullptr) << "\"&Ne pas fermer\" keeps the open document";
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);

    talDocument* next = open(second, wxDOC_SILENT);
    ASSERT_NE(next, nullptr);
    settle();
    EXPECT_EQ(dialogs.asked.size(), 2u);
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(manager->GetDocumentsVector()[0], next);
    ASSERT_EQ(liveFrames().size(), 1u);
    EXPECT_EQ(liveFrames()[0]->getDoc(), next);
}

TEST_F(talDocumentFrameworkTest, AnUpperCaseExtensionOpensAsARecentFileAndIsRemembered)
{
    // An upper-case extension must still find the book's template, with no log line saying the
    // type couldn't be determined, and the path must enter the history.
    const wxString path = copyFixture("boulangerie.talx", "LIVRES.TALX");
    talDocument* doc = open(path, wxDOC_SILENT);
    ASSERT_NE(doc, nullptr) << logText();
    EXPECT_FALSE(log().contains("couldn't be determined"));
    ASSERT_EQ(manager->GetHistoryFilesCount(), 1u);
    EXPECT_EQ(manager->GetHistoryFile(0), path);
}

// A book opened by a name relative to the working folder (a command line in a
// terminal) is remembered by its whole path, so the recent-files menu finds it
// from anywhere.
TEST_F(talDocumentFrameworkTest, ABookOpenedByARelativeNameIsRememberedByItsWholePath)
{
    const wxString path = copyFixture("boulangerie.talx", "livre.talx");
    const wxString before = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(tempDir()));
    talDocument* doc = open("livre.talx", wxDOC_SILENT);
    // The working folder is restored before any ASSERT, since a failing ASSERT leaves the test and
    // would leave it changed for later tests.
    ASSERT_TRUE(wxSetWorkingDirectory(before));
    ASSERT_NE(doc, nullptr) << logText();
    // Although opened by a relative name, the document and the history hold the full path that
    // copyFixture returned.
    EXPECT_EQ(doc->GetFilename(), path);
    ASSERT_EQ(manager->GetHistoryFilesCount(), 1u);
    EXPECT_EQ(manager->GetHistoryFile(0), path);

    // From another working folder, with another book open, its entry of the
    // recent-files menu opens it again.
    ASSERT_NE(open(copyFixture("boulangerie.talx", "autre.talx")), nullptr) << logText();
    // Opening another book shifts the history order, so the entry is found by its name. Its index
    // i maps to menu id wxID_FILE1 + i.
    int entry = -1;
    for (size_t i = 0; i < manager->GetHistoryFilesCount(); ++i)
        if (manager->GetHistoryFile(i).EndsWith("livre.talx"))
            entry = static_cast<int>(i);
    ASSERT_GE(entry, 0);
    ASSERT_EQ(liveFrames().size(), 1u);
    // The menu event goes through the frame's handler. With "autre.talx" unmodified, it closes
    // without a question, and "livre.talx" becomes the only document.
    wxCommandEvent menu(wxEVT_MENU, wxID_FILE1 + entry);
    menu.SetEventObject(liveFrames()[0]);
    liveFrames()[0]->GetEventHandler()->ProcessEvent(menu);
    settle();
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u) << logText();
    EXPECT_EQ(manager->GetDocumentsVector()[0]->GetFilename(), path) << logText();
}

// Another program (or another window of this one) saved the book since it was
// opened: the next save says so and asks, from the ribbon and at closing alike;
// "no" leaves the other version whole and the document as it was.
TEST_F(talDocumentFrameworkTest, ASaveAsksBeforeReplacingAFileChangedBehindTheProgramsBack)
{
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    renameEnterprise(doc, "Notre version");

    // A second file object saves the book under another enterprise name; theirs keeps the bytes
    // that every declined save must leave as they are.
    talFileFormat other;
    ASSERT_TRUE(other.openFile(path));
    wxXmlNode* exercice = other.getXmlDoc().GetRoot()->GetChildren();
    exercice->DeleteAttribute("designation_entreprise");
    exercice->AddAttribute("designation_entreprise", "Leur version");
    ASSERT_TRUE(other.saveFile(path));
    const std::string theirs = talTestReadFile(path);

    const struct {
        const char* how;
        std::deque<int> answers;
        std::function<void()> save;
    } ways[] = {
        {"the ribbon's Save", {wxID_NO}, [&] { ASSERT_TRUE(talClickRibbonButton(frame, "SAVE")); }},
        {"Save at closing", {wxID_YES, wxID_NO}, [&] { frame->Close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        talDialogScript dialogs;
        dialogs.answers = way.answers;
        way.save();
        settle();
        ASSERT_EQ(dialogs.asked.size(), way.answers.size()) << logText();
        // In both ways the last question asked is the changed-file warning.
        const auto& asked = dialogs.asked.back();
        EXPECT_EQ(asked.message, wxString::FromUTF8("Le fichier \"") + path
                                     + wxString::FromUTF8("\" a été modifié sur le disque depuis son ouverture ou son "
                                                          "dernier enregistrement, par un autre programme ou une autre "
                                                          "fenêtre."));
        EXPECT_EQ(asked.yes, "&Remplacer le fichier");
        EXPECT_EQ(asked.no, "&Ne pas enregistrer");
        EXPECT_EQ(talTestReadFile(path), theirs);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(liveFrames().size(), 1u);
    }

    // Agreed to: the document replaces the other version.
    talDialogScript dialogs;
    // A new script is used here. Its one YES lets the save replace the other version, clearing the
    // modified flag.
    dialogs.answers = {wxID_YES};
    ASSERT_TRUE(talClickRibbonButton(frame, "SAVE"));
    settle();
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_FALSE(doc->IsModified());
    talFileFormat stored;
    ASSERT_TRUE(stored.openFile(path));
    EXPECT_EQ(stored.getXmlDoc().GetRoot()->GetChildren()->GetAttribute("designation_entreprise"), "Notre version");
    // Its own save is known: the next one asks nothing.
    renameEnterprise(doc, "Encore la nôtre");
    ASSERT_TRUE(talClickRibbonButton(frame, "SAVE"));
    settle();
    // The count stays at one, so the save that follows the document's own write asked nothing.
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_FALSE(doc->IsModified());
}

// A named pipe called like a book is refused before anything waits on it, and a
// damaged archive is told in French only, whatever the toolkit would say.
TEST_F(talDocumentFrameworkTest, APipeOrADamagedArchiveIsRefusedAtOnceInFrench)
{
    const wxString pipe = tempDir() + "/tube.talx";
    // Should the opening wait on the pipe, its watch lets it go and says so.
    talNamedPipe watched(pipe);
    ASSERT_TRUE(watched.made());
    const wxString truncated = tempDir() + "/tronque.talx";
    ASSERT_TRUE(wxCopyFile(talTestDataPath("hostile/truncated.talx"), truncated));
    const struct {
        wxString path;
        const char* reason;
    } cases[] = {
        {pipe, "ce n'est pas un fichier ordinaire (un tube ou un périphérique, par exemple)."},
        {truncated, "l'archive est endommagée."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        log().clear();
        // The pipe check runs right after CreateDocument returns, before pending events are
        // processed.
        EXPECT_EQ(manager->CreateDocument(c.path, 0), nullptr);
        EXPECT_FALSE(watched.readerWasHeld()) << "the opening waited on the pipe";
        settle();
        EXPECT_TRUE(liveFrames().empty());
        // The whole log must equal these two French lines, the reason and then the failed opening,
        // so no other message, such as one from the toolkit, may appear.
        EXPECT_EQ(logText(), wxString::FromUTF8("Le document \"") + c.path + wxString::FromUTF8("\" n'a pas été ouvert : ")
                                 + wxString::FromUTF8(c.reason) + "\n"
                                 + wxString::FromUTF8("Impossible d'ouvrir le document \"") + c.path + "\".\n");
    }
}
