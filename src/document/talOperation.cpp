/*
 * Turns filter lists into a talFilter and keeps posted operations in a compact form. A talFilter
 * sorts its list into date bounds, a kind ("flux" or "stock"), required tags and excluded
 * ("!"-prefixed) tags, and talOperation::matches tests an operation against it through matchesDate
 * and matchesTags. A talOperation keeps its value text either inline, for short plain amounts, or
 * in an owned string, and caches the amount when the text is a plain amount. sortOperations orders
 * operation pointers by date, then by record date.
 */
#include "document/talOperation.h"

#include <cstring>

#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talTranslate.h"
#include "document/talModelRules.h"

namespace {

const wxString kMinDate = "min-date:";
const wxString kMaxDate = "max-date:";
const wxString kFlux = "flux:";

bool isDateOrKindItem(const wxString& item)
{
    // These are the items the talFilter constructor skips when it collects tags, so a tag can
    // never begin with one of these prefixes.
    return item.StartsWith(kMinDate) || item.StartsWith(kMaxDate) || item.StartsWith(kFlux);
}

// An unset bound (an unreadable date) is earlier than every date.
bool isLater(const wxDateTime& date, const wxDateTime& bound)
{
    return talCompareDates(date, bound) > 0;
}

bool isEarlier(const wxDateTime& date, const wxDateTime& bound)
{
    return talCompareDates(date, bound) < 0;
}

}  // namespace

// When an item is repeated, the last one wins and the count only feeds the message. The flags are
// only ever set to true, never reset.
void analyzeAttributes(const wxArrayString& filters, bool& hasMin, bool& hasMax, wxString& kind, wxDateTime& min,
                       wxDateTime& max)
{
    long minCount = 0;
    long maxCount = 0;
    long fluxCount = 0;
    for (const wxString& item : filters) {
        if (item.StartsWith(kMinDate)) {
            hasMin = true;
            min = talStringToDate(item.AfterFirst(':'));
            ++minCount;
        } else if (item.StartsWith(kMaxDate)) {
            hasMax = true;
            max = talStringToDate(item.AfterFirst(':'));
            ++maxCount;
        } else if (item.StartsWith(kFlux)) {
            // Any value talStringToBool reads as true gives "flux", anything else "stock"; a later
            // flux: item overrides an earlier one.
            kind = talStringToBool(item.AfterFirst(':')) ? "flux" : "stock";
            ++fluxCount;
        }
    }
    if (minCount > 1)
        wxLogMessage(wxString::FromUTF8("E382C L'attribut min-date: est spécifié %ld fois."), minCount);
    if (maxCount > 1)
        wxLogMessage(wxString::FromUTF8("E382D L'attribut max-date: est spécifié %ld fois."), maxCount);
    if (fluxCount > 1)
        wxLogMessage(wxString::FromUTF8("E382E L'attribut flux: est spécifié %ld fois."), fluxCount);
}

talFilter::talFilter(const wxArrayString& items)
{
    // An empty list leaves m_empty true, so matches accepts every operation without looking at
    // dates or tags.
    if (items.empty())
        return;
    m_empty = false;
    analyzeAttributes(items, m_hasMin, m_hasMax, m_kind, m_min, m_max);
    for (const wxString& item : items) {
        if (isDateOrKindItem(item))
            continue;
        // "!abc" excludes the tag "abc"; every other item is a tag that must be present.
        if (item.StartsWith("!"))
            m_excluded.push_back(item.Mid(1));
        else
            m_required.push_back(item);
    }
}

bool talFilter::matchesDate(const wxDateTime& date) const
{
    // The comparisons are strict, so both bounds are inclusive: with max 31 Dec, a date on 31 Dec
    // passes. Stock ignores the min bound, and an empty kind ignores both bounds even when they
    // are set.
    if (m_kind == "flux")
        return !(m_hasMin && isEarlier(date, m_min)) && !(m_hasMax && isLater(date, m_max));
    if (m_kind == "stock")
        return !(m_hasMax && isLater(date, m_max));
    return true;
}

bool talFilter::matchesTags(const wxArrayString& tags) const
{
    // Exclusions are tested first and compared case-sensitively, so one excluded tag rejects the
    // operation whatever the required tags are.
    for (const wxString& tag : m_excluded)
        if (tags.Index(tag, true) != wxNOT_FOUND)
            return false;
    for (const wxString& tag : m_required)
        if (tags.Index(tag, true) == wxNOT_FOUND)
            return false;
    return true;
}

// An empty attribute list becomes a null pointer, which means no tags.
talOperation::talOperation(talMouvementType mouvementType, const wxDateTime& date, const wxString& label,
                           const wxString& value, const wxDateTime& recordDate, const wxArrayString& attributes)
    : talOperation(mouvementType, date, std::make_shared<const talCompactText>(label),
                   std::make_shared<const wxString>(value),
                   recordDate, attributes.empty() ? nullptr : std::make_shared<const wxArrayString>(attributes))
{
}

talOperation::talOperation(talMouvementType mouvementType, const wxDateTime& date,
                           std::shared_ptr<const talCompactText> label, std::shared_ptr<const wxString> value,
                           const wxDateTime& recordDate, std::shared_ptr<const wxArrayString> attributes)
    : m_mouvementType(mouvementType),
      m_date(date),
      m_recordDate(recordDate),
      m_label(std::move(label)),
      m_attributes(attributes && !attributes->empty() ? &talInternTags(*attributes) : nullptr)
{
    // A null value is stored as an empty string. m_value is always set here, so m_inlineLength
    // stays kNoInline and addAmountTo takes the double path.
    m_value.set(value ? *value : wxString());
    // Plain C amounts are read once here; any other text goes through the general
    // reader at each query, which reports it there as it always did.
    m_amountKnown = talReadPlainAmount(*m_value, m_amount);
}

talOperation::talOperation(talMouvementType mouvementType, const wxDateTime& date,
                           std::shared_ptr<const talCompactText> label, const talCompactText& plainValue,
                           const wxDateTime& recordDate, std::shared_ptr<const wxArrayString> attributes,
                           double plainAmount)
    : m_mouvementType(mouvementType),
      m_amountKnown(true),
      m_date(date),
      m_recordDate(recordDate),
      m_amount(plainAmount),
      m_label(std::move(label)),
      m_attributes(attributes && !attributes->empty() ? &talInternTags(*attributes) : nullptr)
{
    // A plain amount's text is ASCII: kept inline when short enough.
    const std::string_view text = plainValue.view();
    // Up to 14 bytes are kept inline, without a terminating nul, so the length carries the size.
    // For example "-1234567.89" (11 characters) stays inline, while a 15-character text goes to
    // m_value.
    if (text.size() <= kInlineValue) {
        std::memcpy(m_inlineValue, text.data(), text.size());
        m_inlineLength = static_cast<unsigned char>(text.size());
    } else {
        m_value.set(plainValue.str());
    }
}

const wxString& talOperation::value() const
{
    // The string is built once from the inline bytes and kept, so later calls return the same
    // reference.
    if (!m_value)
        m_value.set(wxString::FromAscii(m_inlineValue, m_inlineLength == kNoInline ? 0 : m_inlineLength));
    return *m_value;
}

const wxArrayString& talOperation::getAttributes() const
{
    // A static empty array lets the method return a reference when there are no tags.
    static const wxArrayString none;
    return m_attributes ? *m_attributes : none;
}

wxString talOperation::getLabel() const
{
    return m_label ? talXTranslate(m_label->str()) : wxString();
}

double talOperation::amount() const
{
    return m_amountKnown ? m_amount : talReadAmount(value());
}

void talOperation::addAmountTo(talExactSum& sum, bool negate) const
{
    // The inline text is handed over with its double so the sum can add the written decimal
    // digits. Otherwise only the double is added, negated when asked.
    if (m_inlineLength != kNoInline) {
        sum.add(std::string_view(m_inlineValue, m_inlineLength), m_amount, negate);
        return;
    }
    const double a = amount();
    sum.add(negate ? -a : a);
}

int sortOperations(talOperation** a, talOperation** b)
{
    // The record date breaks ties between operations with the same date; the result is
    // qsort-style, negative when a comes first.
    const int byDate = talCompareDates((*a)->getDate(), (*b)->getDate());
    return byDate != 0 ? byDate : talCompareDates((*a)->getRecordDate(), (*b)->getRecordDate());
}
