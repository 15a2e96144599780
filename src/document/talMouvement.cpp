/*
 * Holds one line of an entry: its type, its account number as an interned text, its amount text
 * and labels, with the rarely set id, due date, attributes and description kept in an Extra block
 * allocated only when one of them is set. The amount text is read once, when set, into a cached
 * double if it is plain C notation; otherwise amount() reads the text through the general reader
 * each time. Signed values and exact sums count debits as positive and credits as negative.
 * Destroying a line clears it as the current selection and reports its deletion through
 * talNotifyLineDeleted.
 */
#include "document/talMouvement.h"

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talEntryWatcher.h"
#include "document/talModelRules.h"

talMouvement::talMouvement(long id, talMouvementType type, const wxString& number, const wxString& value,
                           const wxString& label, const wxString& reference, const wxString& lettrage,
                           const wxArrayString& attributes, const wxDateTime& echeance)
    : m_type(type),
      m_number(&talInternText(number)),
      m_value(value),
      m_label(label),
      m_reference(reference),
      m_lettrage(lettrage)
{
    if (id != -1)
        extra().id = id;
    if (echeance.IsValid())
        extra().echeance = echeance;
    if (!attributes.empty())
        extra().attributes = attributes;
    // Caches the amount now, so that summing the line later need not read its text again.
    readAmount();
}

talMouvement::talMouvement(talMouvementType type, const wxArrayString& attributes, const wxDateTime& echeance)
    : m_type(type), m_number(&talEmptyText())
{
    if (echeance.IsValid())
        extra().echeance = echeance;
    if (!attributes.empty())
        extra().attributes = attributes;
}

talMouvement::Extra& talMouvement::extra()
{
    // Created on first write only, so a line with no id, due date, attributes or description
    // carries no Extra.
    if (!m_extra)
        m_extra = std::make_unique<Extra>();
    return *m_extra;
}

const wxDateTime& talMouvement::echeance() const
{
    // A line without Extra answers with one shared unset date that is never freed, so the returned
    // reference stays valid however long the caller keeps it.
    static const wxDateTime* const none = new wxDateTime;
    return m_extra ? m_extra->echeance : *none;
}

talMouvement::talMouvement(const talMouvement& other)
    : m_type(other.m_type),
      m_plainAmount(other.m_plainAmount),
      m_amount(other.m_amount),
      m_number(other.m_number),
      m_value(other.m_value),
      m_label(other.m_label),
      m_reference(other.m_reference),
      m_lettrage(other.m_lettrage),
      m_extra(other.m_extra ? std::make_unique<Extra>(*other.m_extra) : nullptr),
      m_kept(other.m_kept)
{
}

const std::shared_ptr<const talCompactText>& talMouvement::sharedDescription() const
{
    static const std::shared_ptr<const talCompactText>* const none = new std::shared_ptr<const talCompactText>;
    return m_extra ? m_extra->description : *none;
}

void talMouvement::setDescription(const wxString& text)
{
    // An empty description only drops one already set; it never allocates Extra.
    if (text.empty()) {
        if (m_extra)
            m_extra->description.reset();
        return;
    }
    extra().description = std::make_shared<const talCompactText>(text);
}

const wxArrayString& talMouvement::attributes() const
{
    static const wxArrayString* const none = new wxArrayString;
    return m_extra ? m_extra->attributes : *none;
}

void talMouvement::setDocumentTexts(std::string_view number, std::string_view value, std::string_view label,
                                    std::string_view reference, std::string_view lettrage)
{
    // The 0.0 is overwritten at once: readAmount sets both the flag and the cached value from the
    // stored text.
    setDocumentTexts(number, value, label, reference, lettrage, 0.0);
    readAmount();
}

void talMouvement::setDocumentTexts(std::string_view number, std::string_view value, std::string_view label,
                                    std::string_view reference, std::string_view lettrage, double plainAmount)
{
    m_number = &talInternDocumentText(number);
    m_value.assignDocumentText(value);
    m_label.assignDocumentText(label);
    m_reference.assignDocumentText(reference);
    m_lettrage.assignDocumentText(lettrage);
    // Callers of this overload pass the amount already read from the plain text, and the flag
    // takes it as the text's value.
    m_plainAmount = true;
    m_amount = plainAmount;
}

void talMouvement::readAmount()
{
    const std::string_view text = m_value.view();
    // When false, amount() reads the text through talReadAmount on every call; an empty text reads
    // as 0 and counts as plain.
    m_plainAmount = talReadPlainAmount(text.data(), text.size(), m_amount);
}

double talMouvement::amount() const
{
    return m_plainAmount ? m_amount : talReadAmount(m_value.str());
}

talMouvement::~talMouvement()
{
    // Runs on every destruction, so talCurrentMvt never keeps pointing at a line that is gone.
    talForgetSelection(*this);
}

void talForgetSelection(const talMouvement& line)
{
    if (talCurrentMvt == &line)
        talCurrentMvt = nullptr;
    talNotifyLineDeleted(line);
}

wxString talMouvement::getReference() const
{
    return talXTranslate(m_reference.str());
}

double talMouvement::getValueAsDouble() const
{
    switch (m_type) {
    case TAL_MVT_DEBIT:
        return amount();
    case TAL_MVT_CREDIT:
        return -amount();
    }
    // Any type but debit or credit logs an error and counts as zero.
    wxLogError("%s", wxString::FromUTF8(
                         "Erreur de conversion n°4677a: Impossible de convertir un montant, son type est inconnu"));
    return 0.0;
}

void talMouvement::addSignedAmountTo(talExactSum& sum) const
{
    // A plain debit or credit is summed from its digits, so "0.1" counts as exactly one tenth; a
    // credit is negated inside the sum. Other lines go through the signed double.
    if (m_plainAmount && (m_type == TAL_MVT_DEBIT || m_type == TAL_MVT_CREDIT))
        sum.add(m_value.view(), m_amount, m_type == TAL_MVT_CREDIT);
    else
        sum.add(getValueAsDouble());
}

void talMouvement::contrePasser()
{
    // The negated amount is written back as text, so the line keeps storing its amount as a text.
    setValue(talDoubleToString(-amount()));
}

void talMouvement::setAttribute(const wxString& name, const wxString& value)
{
    if (name == "number") {
        setNumber(value);
    } else if (name == "value") {
        setValue(value);
    } else if (name == "label") {
        m_label.assign(value);
    } else if (name == "reference") {
        m_reference.assign(value);
    } else if (name == "lettrage") {
        m_lettrage.assign(value);
    } else if (name == "echeance") {
        wxDateTime date;
        wxString::const_iterator end;
        if (date.ParseFormat(value, talDateFormat, &end)) {
            extra().echeance = date;
            m_kept.forgetUnreadValue("echeance");
        } else
            wxLogError("%s", "E456 Impossible de convertir une date: " + value);
    } else if (name == "type") {
        // Only these two words are accepted; anything else logs and leaves the type as it was.
        if (value == "debit" || value == "credit") {
            m_type = value == "debit" ? TAL_MVT_DEBIT : TAL_MVT_CREDIT;
            m_kept.forgetUnreadValue("type");
        } else {
            wxLogError("%s", "Type de mouvement inconnu " + value);
        }
    } else {
        wxLogError("%s", wxString::FromUTF8("E426 Attribut non prévu: ") + name);
    }
}
