// The journal page's entry commands: new, copy, cut, paste, delete and reversal.
#include "journal/talJrnPage.h"

#include <functional>

#include <wx/log.h>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talJrnData.h"
#include "journal/talEntryFilter.h"
#include "journal/talJrnHost.h"

void talJrnPage::newArticle()
{
    talArticle& stored = m_data->getArticles().add(talArticle(-1, wxString(), wxString(), wxString()));
    m_allBalanced = true;
    m_allCommented = false;
    m_rows.appendItem(stored, m_allBalanced, m_allCommented);
}

namespace {

// The buffer takes the entry as it is now, its own date kept: the paste puts it
// there when the period shows it.
void putInCopyBuffer(const talArticle& entry)
{
    talCopiedArticle = entry;
    talCopiedArticle.reset();
    talCopiedArticle.setValueDate(entry.getValueDate());
}

}  // namespace

bool talJrnPage::copyArticle()
{
    if (!talCurrentArticle) {
        wxLogWarning("%s", talXTranslate("Please select an article before clicking on copy."));
        return false;
    }
    if (talCurrentArticle->isDeleted() || !talCurrentArticle->hasMouvement()) {
        wxLogWarning("%s", talXTranslate("Please select an article before clicking on cut or on copy"));
        return false;
    }
    putInCopyBuffer(*talCurrentArticle);
    s_cut = CutEntry();
    return true;
}

void talJrnPage::cutArticle()
{
    if (!talCurrentArticle) {
        wxLogWarning("%s", talXTranslate("Please select an article before clicking on cut."));
        return;
    }
    // The entry stays in the journal until a paste takes it.
    if (copyArticle())
        s_cut = {this, talCurrentArticle};
}

bool talJrnPage::refusesUserEntries() const
{
    if (!isSpecial())
        return false;
    wxLogMessage("%s", closingJournalRefusal());
    return true;
}

void talJrnPage::pasteArticle()
{
    // A cut entry refused here stays where it is, still cut.
    if (refusesUserEntries())
        return;
    // A cut entry is moved as it is now; one deleted since is pasted as it was cut.
    CutEntry cut = s_cut;
    if (cut.entry && cut.entry->isDeleted())
        cut = CutEntry();
    if (cut.entry)
        putInCopyBuffer(*cut.entry);
    talArticle copy(talCopiedArticle);
    copy.setDeleted(false);
    // On its own date when the page shows that date, else on the period's last day
    // once the user knows its date changes.
    wxDateTime balanceDate;
    if (!m_host || !m_host->getBalanceDate(balanceDate))
        balanceDate = wxDateTime();
    if (!talEntryWindow::current(balanceDate).contains(copy.getValueDate())) {
        const wxString question =
            wxString::FromUTF8(cut.entry ? "L'écriture coupée est datée du " : "L'écriture copiée est datée du ")
            + talShownDate(copy.getValueDate()) + wxString::FromUTF8(", que cette page ne montre pas (période du ")
            + talShownDate(talUserStartDate) + " au " + talShownDate(talUserLimitDate)
            + wxString::FromUTF8(") : elle sera collée au ") + talShownDate(talUserLimitDate)
            + wxString::FromUTF8(".\n\nVoulez-vous la coller à cette date ? ")
            + (cut.entry ? wxString::FromUTF8("« Non » la laisse où elle est, dans le journal « ") + cut.page->getName()
                               + wxString::FromUTF8(" ».")
                         : wxString::FromUTF8("« Non » ne colle rien."));
        if (!askYesNoDefaultNo("Coller", question))
            return;
        copy.setValueDate(talUserLimitDate);
    }
    // Pasted (or cut and pasted) on a day of the book's years only.
    if (!mayStoreOn(copy.getValueDate()))
        return;
    if (cut.entry) {
        cut.page->takeOut(*cut.entry);
        s_cut = CutEntry();
    }
    createArticle(copy);
    m_data->getArticles().add(copy);
    init(searchText());
    markModified();
}

bool talJrnPage::createArticle(talArticle& entry)
{
    entry.setExpanded(true);
    if (talCurrentArticle)
        talCurrentArticle->setExpanded(true);
    return true;
}

namespace {

// « <piece> <description> du <dd/mm/yyyy> »: the entry as a question names it.
wxString entryNamed(const talArticle& entry)
{
    wxString named = entry.getReference();
    if (!entry.getDescription().empty())
        named += (named.empty() ? "" : " ") + entry.getDescription();
    const wxDateTime& date = entry.getValueDate();
    return (named.empty() ? wxString() : named + " ") + "du " + (date.IsValid() ? date.Format("%d/%m/%Y") : wxString());
}

}  // namespace

wxString talJrnPage::reversalAgainQuestion(const talArticle& entry) const
{
    const talArticleObjContainer& entries = m_data->getArticles();
    const auto found = [&](const std::function<bool(const talArticle&)>& test) -> const talArticle* {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (!entries[i].isDeleted() && test(entries[i]))
                return &entries[i];
        return nullptr;
    };
    const wxString no = wxString::FromUTF8("\n\nVoulez-vous la contre-passer quand même ? « Non » n'ajoute rien.");
    if (talIsReversal(entry) && entry.hasMouvement()) {
        const talArticle* reversed = found([&](const talArticle& other) { return talReverses(entry, other); });
        return wxString::FromUTF8("L'écriture ") + entryNamed(entry)
               + wxString::FromUTF8(" est elle-même une contre-passation")
               + (reversed ? wxString::FromUTF8(" : elle annule l'écriture ") + entryNamed(*reversed) : wxString())
               + wxString::FromUTF8(".\nLa contre-passer ajouterait une écriture qui rétablit les montants qu'elle "
                                    "annule.")
               + no;
    }
    const talArticle* reversal = found([&](const talArticle& other) { return talReverses(other, entry); });
    if (!reversal)
        return wxString();
    return wxString::FromUTF8("L'écriture ") + entryNamed(entry) + wxString::FromUTF8(" a déjà sa contre-passation : ")
           + entryNamed(*reversal) + wxString::FromUTF8(".\nLa contre-passer encore l'annulerait une deuxième fois.")
           + no;
}

wxString talJrnPage::deleteEntryQuestion(const talArticle& entry)
{
    return wxString::FromUTF8("Supprimer l'écriture ") + entryNamed(entry) + " ?";
}

wxString talJrnPage::deleteLineQuestion(const talArticle& entry, const talMouvement& line)
{
    wxString text = wxString::FromUTF8("Supprimer la ligne ")
                    + (line.getType() == TAL_MVT_CREDIT ? wxString::FromUTF8("au crédit") : wxString::FromUTF8("au débit"));
    if (!line.number().empty())
        text += " du compte " + line.number();
    if (!line.getValue().empty())
        text += " de " + talPrintDouble(line.amount());
    return text + wxString::FromUTF8(" de l'écriture ") + entryNamed(entry) + wxString::FromUTF8("\u00A0?");
}

void talJrnPage::onDelete()
{
    // What the table selects: a line's row deletes that line (its entry is marked
    // at once when it no longer balances), an entry's row the whole entry once
    // the user agreed; nothing selected, nothing to delete.
    talArticleModelBase* row = m_selected;
    if (talMouvementID* lineRow = talAsLineRow(row)) {
        if (!lineRow->getArticle() || !lineRow->getMouvement()) {
            wxLogMessage("%s", wxString::FromUTF8("E526 Erreur d'incohérence interne: Article invalide."));
            return;
        }
        // A line with neither account nor amount loses nothing.
        const talMouvement& line = *lineRow->getMouvement();
        if ((!line.number().empty() || !line.getValue().empty())
            && !askYesNoDefaultNo(wxString::FromUTF8("Supprimer la ligne"),
                                  deleteLineQuestion(*lineRow->getArticle(), line)))
            return;
        if (m_selected != row)
            return;   // the table changed while the question was open
        removeMvtFromModel(*lineRow->getArticle(), *lineRow->getMouvement());
    } else if (talArticleID* entryRow = talAsEntryRow(row)) {
        talArticle* entry = entryRow->getArticle();
        if (!entry) {
            wxLogMessage("%s", wxString::FromUTF8("E526 Erreur d'incohérence interne: Article invalide."));
            return;
        }
        deleteEntry(*entry);
        return;
    } else {
        return;
    }
    talCurrentArticle = nullptr;
    talCurrentMvt = nullptr;
    markModified();
}

bool talJrnPage::deleteEntry(talArticle& entry)
{
    // An entry without lines loses nothing.
    if (entry.hasMouvement()
        && !askYesNoDefaultNo(wxString::FromUTF8("Supprimer l'écriture"), deleteEntryQuestion(entry)))
        return false;
    takeOut(entry);
    return true;
}

void talJrnPage::takeOut(talArticle& entry)
{
    // A shown entry goes with its rows; one no page shows (dated outside the
    // book's years) has none, and goes as a deleted entry does.
    if (m_rows.dateRowOf(&entry))
        removeFromModel(entry);
    else
        entry.setDeleted(true);
    talCurrentArticle = nullptr;
    talCurrentMvt = nullptr;
    markModified();
}

void talJrnPage::onContrePasser()
{
    talArticle* entry = talCurrentArticle;
    if (!entry) {
        wxLogError("%s", talXTranslate("Please select an article before clicking Reverse"));
        return;
    }
    if (!m_host) {
        wxLogError("%s", "E2662b Fenetre invalide");
        return;
    }
    // An entry reversed already, or a reversal itself, is reversed again only when
    // the user says so.
    const wxString again = reversalAgainQuestion(*entry);
    if (!again.empty()) {
        if (!askYesNoDefaultNo(wxString::FromUTF8("Contre-passer"), again))
            return;
        if (talCurrentArticle != entry)
            return;   // the table changed while the question was open
    }
    talArticle reversal(*entry);
    reversal.contrePasser();
    createArticle(reversal);
    m_data->getArticles().add(reversal);
    init(searchText());
    markModified();
}
