#include "document/talSIG.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talAccounting.h"
#include "document/talFileFormat.h"
#include "document/talFiscalYears.h"
#include "document/talGrandLivreData.h"
#include "document/talJournalPage.h"
#include "document/talSIGArticle.h"

struct talSIG::Messages {
    const char* noNumber;
    const char* noReference;
    const char* noPrefix;
    const char* noDefinition;
};

namespace {

// Puts the working period's limit date back however the write ends.
class talLimitDateGuard {
public:
    talLimitDateGuard() : m_saved(talUserLimitDate) {}
    ~talLimitDateGuard() { talUserLimitDate = m_saved; }
    talLimitDateGuard(const talLimitDateGuard&) = delete;
    talLimitDateGuard& operator=(const talLimitDateGuard&) = delete;
    const wxDateTime& saved() const { return m_saved; }

private:
    const wxDateTime m_saved;
};

wxDateTime endOfDay(int day, wxDateTime::Month month, int year)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year, 23, 59, 59, 999);
}

void logError(const char* text)
{
    wxLogError("%s", wxString::FromUTF8(text));
}

}  // namespace

talSIG::talSIG(talAccounting& accounting) : m_accounting(accounting) {}

bool talSIG::initialize()
{
    wxXmlDocument& conf = m_accounting.getFso()->getFunc();
    if (!conf.IsOk())
        return false;
    const wxString model = talCurrentSystem.getModelCode();
    wxXmlNode* root = conf.GetRoot();
    for (wxXmlNode* section = root != nullptr ? root->GetChildren() : nullptr; section != nullptr;
         section = section->GetNext()) {
        if (section->GetType() != wxXML_ELEMENT_NODE || section->GetName() != model)
            continue;
        for (wxXmlNode* child = section->GetChildren(); child != nullptr; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "sig")
                m_definition = child;
    }
    m_hasPage = true;
    return true;
}

talJournalPage* talSIG::getPage() const
{
    return m_hasPage ? m_accounting.getSigJrn() : nullptr;
}

void talSIG::clear()
{
    talJournalPage* page = getPage();
    if (page == nullptr) {
        logError("Impossible d'accéder au journal");
        return;
    }
    const bool hadEntries = !page->getData().getArticles().empty();
    page->clear();
    if (hadEntries)
        m_accounting.getHost()->theDocumentIsModified();
    m_accounting.initJournal(true);
}

void talSIG::write()
{
    static const Messages messages = {"Erreur n°24jm: Données corrompues", "Erreur n°24jn: Données corrompues",
                                      "Erreur n°24jo: Données corrompues",
                                      "Erreur n°2782b Impossible d'accéder à la base de donnée des bilans"};
    run(false, messages);
}

void talSIG::writeAndIgnoreLast()
{
    static const Messages messages = {"Erreur n°24jp: Données corrompues", "Erreur n°24jq: Données corrompues",
                                      "Erreur n°24jr: Données corrompues",
                                      "Erreur n°2782c Impossible d'accéder à la base de donnée des bilans"};
    run(true, messages);
}

void talSIG::run(bool ignoreLast, const Messages& messages)
{
    // The closing entries are written up to the period's end: on days of the
    // book's years only, else the former ones stay.
    talAccountingHost* host = m_accounting.getHost();
    if (talUserLimitDate.IsValid() && !talMayStoreDated(talUserLimitDate, [host](const wxString& question) {
            return host && host->askStoreOutsideYears(wxString::FromUTF8("Date hors des exercices"), question);
        }))
        return;
    clear();
    talJournalPage* page = getPage();
    if (page == nullptr) {
        if (!ignoreLast)
            logError("E372 Journal SIG invalide");
        return;
    }

    bool wrote = false;
    {
        const talLimitDateGuard guard;
        const wxDateTime& limit = guard.saved();
        const wxDateTime& balanceDate = m_accounting.getBalanceDate();
        if (limit.IsValid() && balanceDate.IsValid()) {
            wxDateTime sigDate = endOfDay(31, wxDateTime::Dec, balanceDate.GetYear());
            for (bool last = false; !last; sigDate.Add(wxDateSpan::Year())) {
                if (sigDate.IsLaterThan(limit)) {
                    if (ignoreLast)
                        break;
                    sigDate = endOfDay(limit.GetDay(), limit.GetMonth(), limit.GetYear());
                    last = true;
                }
                talCurrentSIGDate = sigDate;
                talUserLimitDate = sigDate;
                m_accounting.initJournal(true);
                wrote |= writeArticles(*page, messages);
            }
        }
    }
    // Told once the working period is back: a change is work on the year shown,
    // not on the year a closing is dated in.
    if (wrote)
        m_accounting.getHost()->theDocumentIsModified();
    // The ledger was last posted up to a closing date, not to the working period's end.
    m_accounting.setShouldUpdate();
    page->init(m_accounting.getHost()->getSearchText());
}

bool talSIG::writeArticles(talJournalPage& page, const Messages& messages)
{
    if (m_definition == nullptr) {
        logError(messages.noDefinition);
        return false;
    }
    bool wrote = false;
    talGrandLivreData* ledger = m_accounting.getGrandLivre();
    const talAccountArray noAccounts;
    for (wxXmlNode* article = m_definition->GetChildren(); article != nullptr; article = article->GetNext()) {
        if (article->GetType() != wxXML_ELEMENT_NODE || article->GetName() != "article")
            continue;
        wxString number;
        if (!article->GetAttribute("num", &number))
            logError(messages.noNumber);
        wxString description;
        if (!article->GetAttribute("ref", &description))
            logError(messages.noReference);
        wxArrayString prefixes;
        for (wxXmlNode* solde = article->GetChildren(); solde != nullptr; solde = solde->GetNext()) {
            if (solde->GetType() != wxXML_ELEMENT_NODE || solde->GetName() != "solde")
                continue;
            wxString prefix;
            if (solde->GetAttribute("num", &prefix))
                prefixes.Add(prefix);
            else
                logError(messages.noPrefix);
        }
        // The accounts as the last posting left them (pointers die with the next posting).
        const talAccountArray& accounts =
            ledger != nullptr && !ledger->getAccounts().empty() ? ledger->getAccounts()[0] : noAccounts;
        talSIGArticle closing(number, prefixes, description, accounts);
        wrote = true;
        page.insertArticle(*closing.getArticle(), false);
        m_accounting.getJournal()->updateSIG();
    }
    return wrote;
}
