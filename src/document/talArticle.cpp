/*
 * A journal entry and the process-wide state that follows entries. This includes the copy buffer
 * talCopiedArticle, the set of entries already reported as unbalanced, and the talCurrentArticle
 * selection. The destructor takes each entry out of the set and the selection, so neither points
 * at a dead entry. Sums come two ways: getSolde as a double, getExactSolde as a talExactSum.
 * getAutoBalance closes an entry from the exact sum. contrePasser and talReverses agree on the
 * description « Annulation : » followed by the stored reference.
 */
#include "document/talArticle.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talEntryWatcher.h"
#include "document/talModelRules.h"

// Built by the default constructor before main, then refilled by talResetCopiedArticle.
talArticle talCopiedArticle;

namespace {

// A new entry's value date: the working period's end, so that what is typed on
// a page shows on that page, in the year on show, whatever the closing date.
wxDateTime defaultValueDate()
{
    return talUserLimitDate;
}

}  // namespace

// The id is written only when it is not -1, and cost driver and lettrage go through set, so an
// entry with none of these allocates no Rare block.
talArticle::talArticle(long id, const wxDateTime& valueDate, const wxDateTime& recordDate,
                       const wxString& description, const wxString& reference, const wxString& lettrage,
                       const wxString& costDriver, talMouvementType costDriverUserType,
                       const talMouvementObjContainer& mouvements, bool /*firstFlag*/, bool validated, bool deleted,
                       bool /*fourthFlag*/, bool autoCosting, bool expanded)
    : m_validated(validated),
      m_deleted(deleted),
      m_expanded(expanded),
      m_autoCosting(autoCosting),
      m_costDriverUserType(costDriverUserType),
      m_recordDate(recordDate),
      m_valueDate(valueDate),
      m_reference(reference),
      m_mouvements(mouvements)
{
    setDescription(description);
    if (id != -1)
        m_rare.edit().id = id;
    m_rare.set(&Rare::costDriver, costDriver);
    m_rare.set(&Rare::lettrage, lettrage);
}

// The id and description arguments are ignored. startAsNewEntry runs after the texts are set, so
// it only adjusts the id, the expansion and the dates.
talArticle::talArticle(long /*id*/, const wxString& targetJournal, const wxString& /*description*/,
                       const wxString& dateText)
{
    m_rare.set(&Rare::targetJournal, targetJournal);
    m_rare.set(&Rare::dateText, dateText);
    startAsNewEntry();
}

talArticle::talArticle() : m_recordDate(wxDateTime::Today()), m_valueDate(wxDateTime::Today())
{
    // Built before main: only the toolkit's clock is safe to read here. At start the
    // period's end and the closing date are both today, so this is the new-entry default.
}

void talArticle::setDescription(const wxString& description)
{
    talCompactText text;
    text.assign(description);
    shareDescription(std::move(text));
}

void talArticle::setDocumentDescription(std::string_view description)
{
    talCompactText text;
    text.assignDocumentText(description);
    shareDescription(std::move(text));
}

void talArticle::shareDescription(talCompactText&& text)
{
    // Every empty description points at the one shared empty text. A non-empty one gets its own
    // immutable object, which copies then share.
    m_description = text.empty() ? talSharedEmptyText() : std::make_shared<const talCompactText>(std::move(text));
}

namespace {

// The entries told to be unbalanced, while they stay so.
std::unordered_set<const talArticle*>& toldUnbalanced()
{
    // Keyed by address, so a copy of an unbalanced entry is told again as a separate entry.
    static std::unordered_set<const talArticle*> told;
    return told;
}

}  // namespace

void talTellImbalance(const talArticle& entry)
{
    // insert fails when the address is already present, and that is what stops a repeated message.
    if (!toldUnbalanced().insert(&entry).second)
        return;
    const wxDateTime& when = entry.getValueDate();
    wxLogMessage("%s", wxString::FromUTF8("Déséquilibre au ") + talShownDate(when) + " - "
                           + entry.getDescription());
}

void talToldBalanced(const talArticle& entry)
{
    // Skips the hash lookup when no entry is currently told.
    if (!toldUnbalanced().empty())
        toldUnbalanced().erase(&entry);
}

talArticle::~talArticle()
{
    // Runs for every destroyed entry, copies and temporaries included.
    talToldBalanced(*this);
    talForgetSelection(*this);
}

void talForgetSelection(const talArticle& article)
{
    if (talCurrentArticle == &article)
        talCurrentArticle = nullptr;
    talNotifyEntryDeleted(article);
}

void talResetCopiedArticle()
{
    // A new entry with id -1, today as record date and the period's end as value date.
    talCopiedArticle = talArticle(-1, wxString(), wxString(), wxString());
}

void talArticle::startAsNewEntry()
{
    // Avoids allocating Rare just to write the -1 it already reads.
    if (getId() != -1)
        m_rare.edit().id = -1;
    m_expanded = true;
    setRecordDate(talToday());
    setValueDate(defaultValueDate());
}

void talArticle::setValueDate(const wxDateTime& date)
{
    m_valueDate = date;
    // Once a date is set it no longer counts as unread, so hasUnreadValues can turn false.
    m_kept.forgetUnreadValue("valueDate");
}

void talArticle::setRecordDate(const wxDateTime& date)
{
    m_recordDate = date;
    m_kept.forgetUnreadValue("recordDate");
}

bool talArticle::hasUnreadValues() const
{
    // An entry's own unread texts are its dates.
    if (m_kept.hasUnreadValues())
        return true;
    // A line whose side could not be read also keeps the whole entry out of posting.
    for (const auto& line : m_mouvements)
        if (line->kept().unreadValue("type") != nullptr)
            return true;
    return false;
}

wxString talArticle::getReference() const
{
    return talXTranslate(m_reference.str());
}

bool talArticle::removeMouvement(talMouvement& line)
{
    const long index = m_mouvements.indexOf(&line);
    // A line held by another entry, or already removed, lands here.
    if (index < 0) {
        wxLogError("%s", "E3823 Impossible de supprime un mouvement.");
        return false;
    }
    return m_mouvements.removeAt(static_cast<std::size_t>(index));
}

double talArticle::getSolde() const
{
    double sum = 0.0;
    for (const auto& line : m_mouvements) {
        const double amount = line->amount();
        // Debit lines add and credit lines subtract: a debit of 100 and a credit of 60 give 40.
        sum += line->getType() == TAL_MVT_CREDIT ? -amount : amount;
    }
    return sum;
}

talExactSum talArticle::getExactSolde() const
{
    talExactSum sum;
    for (const auto& line : m_mouvements)
        line->addSignedAmountTo(sum);
    return sum;
}

void talArticle::getAutoBalance(talExactSum& solde)
{
    // A balanced entry gets no extra line.
    if (solde.isZero())
        return;
    // The balancing line takes the exact difference, in full, written as
    // documents store amounts when it is one they hold.
    const wxString exact = solde.magnitudeText();
    const talEnteredAmount amount = talReadEnteredAmount(exact, std::numeric_limits<int>::max());
    // A positive sum means debits exceed credits, so the new line is a credit of the magnitude: a
    // sum of +40 adds a credit of 40 on the counterpart account. The read text is used when it
    // parses as a number, otherwise the raw magnitude text.
    add(talMouvement(-1, solde.sign() > 0 ? TAL_MVT_CREDIT : TAL_MVT_DEBIT, getCounterpartAccount(),
                     amount.isNumber() ? amount.text : exact, wxString(), wxString(), wxString(), wxArrayString(),
                     wxDateTime()));
    // The added line cancels the sum, so the caller's running total restarts at zero.
    solde = talExactSum();
}

bool talArticle::search(const wxString& text) const
{
    // A case-sensitive substring test on each line's number, value and label. The entry's own
    // description and reference are not searched.
    for (const auto& line : m_mouvements) {
        if (line->number().Contains(text) || line->value().Contains(text) || line->label().Contains(text))
            return true;
    }
    return false;
}

void talArticle::contrePasser()
{
    for (auto& line : m_mouvements)
        line->contrePasser();
    // Built from the stored reference, not the translated one, so talIsReversal recognises the
    // result.
    setDescription(talReversalDescription(m_reference.str()));
}

wxString talReversalDescription(const wxString& storedReference)
{
    return "Annulation : " + storedReference;
}

bool talIsReversal(const talArticle& entry)
{
    // Once the reference is edited after reversing, the entry is no longer seen as a reversal.
    return entry.getDescription() == talReversalDescription(entry.storedReference());
}

bool talReverses(const talArticle& reversal, const talArticle& entry)
{
    if (&reversal == &entry || reversal.isDeleted() || entry.isDeleted() || !talIsReversal(reversal)
        || reversal.storedReference() != entry.storedReference())
        return false;
    const talMouvementObjContainer& lines = reversal.getMouvements();
    const talMouvementObjContainer& reversed = entry.getMouvements();
    // An empty reversal never matches, even against an empty entry.
    if (lines.empty() || lines.size() != reversed.size())
        return false;
    // Lines are compared position by position, and amounts with exact equality: 120.5 matches only
    // -120.5 on the same account and side.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].getType() != reversed[i].getType() || lines[i].number() != reversed[i].number()
            || lines[i].amount() != -reversed[i].amount())
            return false;
    return true;
}

void talArticle::reset()
{
    // Lines, description, reference and id are left as they were.
    m_validated = false;
    m_deleted = false;
    setRecordDate(talToday());
    setValueDate(talUserLimitDate);
}

void talArticle::setAttribute(const wxString& name, const wxString& value)
{
    if (name == "valueDate") {
        setDateFromString(value);
    } else if (name == "reference") {
        m_reference.assign(value);
    } else if (name == "label") {
        setDescription(value);
    } else if (name == "lettrage") {
        m_rare.set(&Rare::lettrage, value);
    } else if (name == "costDriver") {
        m_rare.set(&Rare::costDriver, value);
    } else if (name == "autoCosting") {
        m_autoCosting = talStringToBool(value);
    } else if (name == "costDriverUserType") {
        // Any other value is logged and the previous side is kept.
        if (value == "debit")
            m_costDriverUserType = TAL_MVT_DEBIT;
        else if (value == "credit")
            m_costDriverUserType = TAL_MVT_CREDIT;
        else
            wxLogError("%s", "E383 Attribut costDriverUserType invalide: " + value);
    } else {
        wxLogError("%s", "E3527 Attribut inconnu: " + name);
    }
}

bool talArticle::setDateFromString(const wxString& text)
{
    wxDateTime date;
    wxString::const_iterator end;
    // Three parsers are tried in turn: free date-time, ISO with a 'T' separator, then date only.
    // The first that succeeds sets the date.
    if (date.ParseDateTime(text, &end) || date.ParseISOCombined(text, 'T') || date.ParseDate(text, &end)) {
        setValueDate(date);
        return true;
    }
    // The entry keeps its date: silently moving it to today would book it on the wrong day.
    wxLogWarning("%s", wxString::FromUTF8("Impossible d'interprêter cette date: ") + text
                           + wxString::FromUTF8(". Veuillez configurer votre système d'information pour "
                                                "l'utilisation dun format de date standard ou demandez-nous "
                                                "conseil."));
    return false;
}

void sortArticles(talArticleArray& entries)
{
    // The dates are copied beside the pointers first, so the sort reads no entry.
    struct Keyed {
        wxLongLong_t value;
        wxLongLong_t record;
        talArticle* entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (talArticle* entry : entries)
        keyed.push_back({talDateOrderKey(entry->getValueDate()), talDateOrderKey(entry->getRecordDate()), entry});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.value != b.value ? a.value < b.value : a.record < b.record;
    });
    // Written back in place; the array keeps its size and the same pointers.
    for (std::size_t i = 0; i < keyed.size(); ++i)
        entries[i] = keyed[i].entry;
}
