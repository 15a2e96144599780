// The controller's entry import and its CSV and FEC exports: the files and
// answers come from the host, the rows and texts from talEntryImport and
// talEntryText. A file's entries are read and checked whole before any is
// stored; exports are written whole or not at all.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <wx/filename.h>
#include <wx/log.h>

#include "core/talFileReaders.h"
#include "core/talGlobals.h"
#include "core/talStoppableProgress.h"
#include "document/talAccounting.h"
#include "document/talChartOfAccounts.h"
#include "document/talContainers.h"
#include "document/talEntryImport.h"
#include "document/talEntryText.h"
#include "document/talJournal.h"
#include "document/talJournalPage.h"
#include "document/talSIG.h"
#include "document/talWorkingPeriod.h"

namespace {

const char* const cannotExport = "Impossible d'exporter les écritures comptables.";
const char* const cancelledImport = "Importation annulée : aucune écriture de ce fichier n'a été importée.";

bool writeWhole(const wxString& path, const std::string& bytes)
{
    if (talWriteFileAtomically(path, bytes.data(), bytes.size()))
        return true;
    wxLogError("%s", wxString::FromUTF8(cannotExport));
    return false;
}

}   // namespace

namespace {

// The book as an import sees it: the chart's leaf accounts, and the question on
// a file whose dates are written in both orders.
talImportBook importBook(talAccountingHost& host, const wxString& path)
{
    wxArrayString numbers;
    wxArrayString titles;
    talChartOfAccounts::parcourtPrefixe(host.getAccountPlan(), numbers, titles);
    talImportBook book;
    book.accounts = talVoucherAccounts(numbers, titles);
    const wxString file = wxFileName(path).GetFullName();
    book.chooseDateOrder = [&host, file](const talDateEvidence& evidence, talDateOrder& order) {
        const int answer = host.askDateOrder(
            wxString::FromUTF8("Importation d'écritures"),
            wxString::FromUTF8("Fichier « ") + file + wxString::FromUTF8(" » : ") + talMixedDatesText(evidence)
                + wxString::FromUTF8("\n\nDans quel ordre lire ses dates ?\n"
                                     "- Jour/mois : les lignes écrites mois/jour ne sont pas importées ; le compte "
                                     "rendu les liste.\n"
                                     "- Mois/jour : les lignes écrites jour/mois ne sont pas importées ; le compte "
                                     "rendu les liste.\n"
                                     "- Annuler : rien n'est importé de ce fichier."));
        if (answer != wxYES && answer != wxNO)
            return false;
        order = answer == wxYES ? talDateOrder::dayFirst : talDateOrder::monthFirst;
        return true;
    };
    return book;
}

}   // namespace

namespace {

// The summary of a file of which nothing was imported, and why.
void tellNothingImported(talAccountingHost& host, const wxString& path, const wxString& why)
{
    host.showMessage(wxString::FromUTF8("Importation d'écritures"), wxFileName(path).GetFullName() + "\n" + why);
}

}   // namespace

// Running out of memory ends the import, not the program: while a file is read
// and checked nothing is stored yet (the book stays as it was); the entries
// stored before are said.
void talAccounting::importEcritures(const wxString& source)
{
    std::size_t stored = 0;
    try {
        importEntryFiles(source, stored);
    } catch (const std::bad_alloc&) {
        if (stored > 0)
            m_host->theDocumentIsModified();
        m_host->showMessage(
            wxString::FromUTF8("Importation d'écritures"),
            stored == 0 ? wxString::FromUTF8("La mémoire a manqué pour importer ce fichier : aucune écriture n'a été "
                                             "importée, le document est inchangé. Fermez d'autres programmes ou "
                                             "importez le fichier en plusieurs parties.")
                        : wxString::Format(wxString::FromUTF8("La mémoire a manqué pendant l'importation : %zu "
                                                              "écriture(s) étaient entrées dans le document, les "
                                                              "suivantes non. Vérifiez-le avant de l'enregistrer."),
                                           stored));
    }
}

void talAccounting::importEntryFiles(const wxString& source, std::size_t& stored)
{
    talImportLayout layout;
    if (!talImportLayoutOf(source, layout)) {
        wxLogError("%s", wxString::FromUTF8("Format d'importation inconnu : ") + source);
        return;
    }
    wxArrayString paths;
    if (!m_host->askOpenFiles(wxString::FromUTF8("Importation d'écritures"),
                              wxString::FromUTF8("Fichier d'écritures comptables (*.*)|*.*"), paths))
        return;
    for (const wxString& path : paths) {
        wxString text;
        talImportFileNotes notes;
        const talImportFileRead status = talReadImportFile(path, text, &notes);
        if (status == talImportFileRead::refused) {
            wxLogError("%s", notes.refusal);
            continue;
        }
        if (status != talImportFileRead::ok) {
            wxLogError("%s", (status == talImportFileRead::cannotOpen ? wxString::FromUTF8("Impossible d'ouvrir le fichier : ")
                                                                      : wxString::FromUTF8("Impossible de lire le fichier : "))
                                 + path);
            continue;
        }
        char separator = ';';
        if (layout == talImportLayout::talliro && !m_host->chooseSeparator(separator))
            return;
        talImportRows read;
        const talImportBook book = importBook(*m_host, path);
        std::unique_ptr<talStoppableProgress> checking = m_host->startStoppableProgress();
        talImportBuild build = talImportText(text, layout, separator, checking.get(), read, &book);
        checking.reset();
        const wxString stop = read.startMessage();
        if (!stop.empty()) {
            tellNothingImported(*m_host, path, stop);
            return;
        }
        if (build.cancelled) {
            tellNothingImported(*m_host, path,
                                build.refusal.empty()
                                    ? wxString::FromUTF8("Importation interrompue : aucune écriture de ce fichier "
                                                         "n'a été importée.")
                                    : build.refusal + wxString::FromUTF8("\nAucune écriture de ce fichier n'a été "
                                                                         "importée."));
            return;
        }

        // The program's own closings (its export imported back) are written by
        // « Écrire les SIG » from the book, never taken from a file.
        const auto closingDefinition = talReadSIGDefinition(m_sig ? m_sig->getDefinition() : nullptr);
        talLeaveOutClosingEntries(build, closingDefinition);

        // Entries dated before the book's first day could never be shown nor deleted:
        // left out and listed.
        const talFiscalYearsSpan years = talFiscalYearsSpan::current();
        talLeaveOutEntriesOutside(build, years, true);

        // Rows the book already holds, in whichever journal (the book's own
        // export imported back, a bank statement downloaded again with one more
        // row, a file imported twice): the new rows come in, in the entries they
        // form, when the user says so (« Non », the default, imports nothing of
        // the file); rows of entries changed since their import and rows held
        // come in only on a « Oui » of their own.
        const talHeldRows rows = talFindHeldRows(build, read, talShownJournals(*m_fso));
        if (rows.held + rows.changed > 0) {
            const wxString caption = wxString::FromUTF8("Importation d'écritures");
            if (rows.fresh > 0 && !m_host->askImportAgain(caption, talFreshRowsQuestion(rows, path))) {
                tellNothingImported(*m_host, path, wxString::FromUTF8(cancelledImport));
                continue;
            }
            const bool takeChanged = rows.changed > 0 && m_host->askImportAgain(caption, talChangedRowsQuestion(rows, path));
            const bool takeHeld = rows.held > 0 && m_host->askImportAgain(caption, talHeldRowsQuestion(rows, path));
            talImportBook without = book;
            without.leaveOut.assign(rows.status.size(), 0);
            for (std::size_t r = 0; r < rows.status.size(); ++r)
                if ((rows.status[r] == talRowStatus::held && !takeHeld)
                    || (rows.status[r] == talRowStatus::changed && !takeChanged))
                    without.leaveOut[r] = static_cast<unsigned char>(rows.status[r]);
            // Whole entries left out go as they are; an entry of which only some
            // rows go makes the file grouped again without them.
            if (((rows.changed > 0 && !takeChanged) || (rows.held > 0 && !takeHeld))
                && !talLeaveOutWholeEntries(build, without.leaveOut)) {
                const talDateOrder order = build.dateOrder;
                without.chooseDateOrder = [order](const talDateEvidence&, talDateOrder& chosen) {
                    chosen = order;
                    return true;
                };
                checking = m_host->startStoppableProgress();
                build = talImportText(text, layout, separator, checking.get(), read, &without);
                checking.reset();
                if (build.cancelled) {
                    tellNothingImported(*m_host, path,
                                        wxString::FromUTF8("Importation interrompue : aucune écriture de ce fichier "
                                                           "n'a été importée."));
                    return;
                }
                talLeaveOutClosingEntries(build, closingDefinition);
                talLeaveOutEntriesOutside(build, years, true);
            }
        }
        text.clear();

        // Those after its last year add their years, when the user says so.
        const std::size_t outside = talEntriesOutside(build, years);
        if (outside > 0
            && !m_host->askStoreOutsideYears(
                   wxString::FromUTF8("Importation d'écritures"),
                   wxString::Format(wxString::FromUTF8("%zu écriture(s) de « %s » sont datées après le dernier "
                                                       "exercice du document (%s), la plus tardive du %s : "),
                                    outside, wxFileName(path).GetFullName(), years.describe(),
                                    talShownDate(talLatestEntryOf(build)))
                       + talYearsAddedText(years, talLatestEntryOf(build))
                       + wxString::FromUTF8(".\n\nVoulez-vous les importer quand même ? (Non : elles sont laissées "
                                            "de côté et listées dans le compte rendu.)")))
            talLeaveOutEntriesOutside(build, years);

        // The journals of the entries, found by name once each. Those the file names
        // and the book lacks are made for their entries only when the user agrees,
        // asked once (a shifted column can name a journal per entry); else their
        // entries go to the imports journal. Both are said in the summary.
        std::unordered_map<wxString, talJournalPage*> pages;
        for (talJournalPage* page : m_journal->getPages())
            pages.emplace(page->getName(), page);
        wxArrayString missing;
        {
            std::unordered_set<wxString> seen;
            for (const auto& entry : build.entries) {
                const wxString name = talImportJournalName(entry->getTargetJournal());
                if (name != talImportJournal && pages.count(name) == 0 && seen.insert(name).second)
                    missing.Add(name);
            }
        }
        bool makeJournals = true;
        if (!missing.empty()) {
            const int answer = m_host->askYesNoCancel(wxString::FromUTF8("Importation d'écritures"),
                                                      talMissingJournalsQuestion(path, missing));
            if (answer == wxCANCEL) {
                tellNothingImported(*m_host, path, wxString::FromUTF8(cancelledImport));
                return;
            }
            makeJournals = answer == wxYES;
        }
        // The journal an entry goes to: its own, or the imports journal when its
        // own is not made.
        auto destination = [&](const talArticle& entry) {
            const wxString name = talImportJournalName(entry.getTargetJournal());
            return pages.count(name) != 0 || makeJournals ? name : wxString(talImportJournal);
        };

        // Every entry is whole and checked: they are stored together.
        // The entries are handed to their pages as they are, not copied.
        talArticleObjContainer::Items entries = build.entries.releaseAll();
        const std::size_t count = entries.size();
        if (makeJournals && !missing.empty()) {
            const std::vector<talJournalPage*> madeNow = m_journal->addAbsentJrns(missing);
            for (std::size_t i = 0; i < missing.size(); ++i)
                if (madeNow[i] != nullptr)
                    pages.emplace(missing[i], madeNow[i]);
        }
        std::unique_ptr<talProgress> storing;
        if (count > 0)
            storing = m_host->startProgress(wxString::FromUTF8("Importation des écritures"),
                                            "Ceci peut durer plusieurs minutes", static_cast<int>(count));
        const std::size_t step = count > 100 ? count / 100 : 1;
        std::vector<talJournalPage*> touched;
        std::unordered_set<talJournalPage*> touchedSet;
        std::size_t imported = 0;
        wxArrayString made;
        for (const wxString& name : missing)
            if (pages.count(name) != 0)
                made.Add(name);
        wxDateTime latest;
        for (std::size_t k = 0; k < count; ++k) {
            const talArticle& entry = *entries[k];
            if (storing && ((k + 1) % step == 0 || k + 1 == count))
                storing->update(static_cast<int>(k + 1), "Ecriture en cours: " + entry.getDescription());
            const wxString name = destination(entry);
            const auto found = pages.find(name);
            talJournalPage* page = found != pages.end() ? found->second : nullptr;
            if (!page) {
                page = retreiveOrAddJrn(name);
                if (!page) {
                    wxLogError("%s", "E52353 Incohérence interne");
                    continue;
                }
                pages.emplace(name, page);
                made.Add(name);
            }
            const wxDateTime day = entry.getValueDate();
            if (!page->adoptArticle(std::move(entries[k]), false))
                continue;
            if (!latest.IsValid() || day.IsLaterThan(latest))
                latest = day;
            ++imported;
            ++stored;
            if (touchedSet.insert(page).second)
                touched.push_back(page);
        }
        storing.reset();
        // A year the user agreed to add is in the period bar's reach at once.
        talYearsReach(latest);
        if (imported > 0)
            m_host->theDocumentIsModified();
        initJournal(true);
        const wxString search = m_host->getSearchText();
        for (talJournalPage* page : touched)
            page->init(search);
        wxString summary = talImportSummary(path, read, build, imported, made);
        if (!notes.invalidLines.empty())
            summary << "\n\n" << talInvalidBytesNotice(path, notes.invalidLines);
        m_host->showMessage(wxString::FromUTF8("Importation d'écritures"), summary);
    }
}

void talAccounting::exportEcritures()
{
    const wxString path = m_host->askSavePath("Choisissez un nom pour le fichier", wxString(),
                                              "Fichier CSV (*.csv)|*.csv");
    if (path.empty())
        return;
    if (writeWhole(path, m_journal->exportEcritures()))
        m_host->showMessage(wxString::FromUTF8("Exportation des écritures"),
                            wxString::FromUTF8("Les écritures ont été exportées dans ") + path);
}

void talAccounting::exportFEC()
{
    wxDateTime limit = talUserLimitDate.IsValid() ? talUserLimitDate : talToday();
    // The whole year of the period's end; the period shown stays as it is.
    limit.SetMonth(wxDateTime::Dec);
    limit.SetDay(31);
    const wxString name = "FEC_" + talTheEnterpriseID + "_" + limit.Format("%Y%m%d");
    const wxString path = m_host->askSavePath(
        "Choisissez un nom pour le fichier", name,
        "Fichier FEC DGI (*.xlk)|*.xlk|Fichier FEC DGI (*.txt)|*.txt|Fichier FEC CSV UTF-8 (*.csv)|*.csv");
    if (path.empty())
        return;
    const bool csv = talFecIsCsvPath(path);
    const wxChar separator = csv ? ';' : '\t';
    initJournal(false);

    std::size_t counter = 0;
    const std::string journalRows = m_journal->exportFEC(counter, separator);
    wxString openingRows;
    if (!m_host->fecOpeningRows(counter, separator, openingRows))
        return;   // stopped: the trial balance said so, and no file is written
    std::size_t replaced = 0;
    std::string text;
    talAppendUtf8(text, talFecHeader(separator) + openingRows);
    text += journalRows;
    const std::string bytes = talFecBytes(text, csv, replaced);
    if (!writeWhole(path, bytes))
        return;
    if (replaced > 0)
        wxLogWarning("%s", wxString::Format(wxString::FromUTF8("%zu caractère(s) absent(s) du jeu Windows-1252 "
                                                               "ont été écrits « ? » dans le FEC."),
                                            replaced));
    m_host->showMessage(wxString::FromUTF8("Exportation du FEC"),
                        wxString::Format(wxString::FromUTF8("%zu ligne(s) écrite(s) dans "), counter) + path);
}
