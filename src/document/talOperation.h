// A posted line as its account sees it, and the filter lists every balance query takes.
#pragma once

#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talMouvement.h"

// A filter list parsed once: "min-date:", "max-date:", "flux:" and the tag items.
// Queries parse their list once and test every operation against the result.
class talFilter {
public:
    explicit talFilter(const wxArrayString& items);

    // The date rule alone, on an operation's (or an opening balance's) date.
    bool matchesDate(const wxDateTime& date) const;
    // The tag items alone.
    bool matchesTags(const wxArrayString& tags) const;
    bool isEmpty() const { return m_empty; }

    bool hasMin() const { return m_hasMin; }
    bool hasMax() const { return m_hasMax; }
    const wxString& kind() const { return m_kind; }
    const wxDateTime& minDate() const { return m_min; }
    const wxDateTime& maxDate() const { return m_max; }

private:
    bool m_empty = true;
    bool m_hasMin = false;
    bool m_hasMax = false;
    wxString m_kind;
    wxDateTime m_min;
    wxDateTime m_max;
    std::vector<wxString> m_required;
    std::vector<wxString> m_excluded;
};

class talOperation {
public:
    talOperation(talMouvementType mouvementType, const wxDateTime& date, const wxString& label,
                 const wxString& value, const wxDateTime& recordDate, const wxArrayString& attributes);
    // Posting shares the texts of one line among the operations it posts into
    // several year containers, and the label among the lines of an entry: an
    // operation is then copied without copying a text. Null tags mean none.
    talOperation(talMouvementType mouvementType, const wxDateTime& date, std::shared_ptr<const wxString> label,
                 std::shared_ptr<const wxString> value, const wxDateTime& recordDate,
                 std::shared_ptr<const wxArrayString> attributes);
    // The same when the caller has read the value already: a plain C-notation text
    // (talReadPlainAmount) and its amount. A short one is kept in the operation
    // itself and becomes a string only when asked for (posting makes hundreds of
    // thousands of operations, few of which are ever shown).
    talOperation(talMouvementType mouvementType, const wxDateTime& date, std::shared_ptr<const wxString> label,
                 const wxString& plainValue, const wxDateTime& recordDate,
                 std::shared_ptr<const wxArrayString> attributes, double plainAmount);

    talMouvementType getMouvementType() const { return m_mouvementType; }
    const wxDateTime& getDate() const { return m_date; }
    const wxDateTime& getRecordDate() const { return m_recordDate; }
    // The label through the translation table.
    wxString getLabel() const;
    const wxArrayString& getAttributes() const;
    // The amount text when the operation passes the filter list, else the empty text.
    wxString getValue(const wxArrayString& filters) const;
    bool matcheAttributes(const wxArrayString& filters) const;

    // For the balance queries: the test with a parsed list, and the amount as a number.
    bool matches(const talFilter& filter) const
    {
        return filter.isEmpty() || (filter.matchesDate(m_date) && filter.matchesTags(getAttributes()));
    }
    double amount() const;
    const wxString& value() const;

private:
    static constexpr std::size_t kInlineValue = 22;

    talMouvementType m_mouvementType;
    bool m_amountKnown = false;
    // Length of the value kept inline in m_inlineValue, or kNoInline.
    static constexpr unsigned char kNoInline = 0xFF;
    unsigned char m_inlineLength = kNoInline;
    char m_inlineValue[kInlineValue];
    wxDateTime m_date;
    wxDateTime m_recordDate;
    double m_amount = 0.0;
    std::shared_ptr<const wxString> m_label;
    // Made from the inline text on first use when there is one.
    mutable std::shared_ptr<const wxString> m_value;
    std::shared_ptr<const wxArrayString> m_attributes;
};

// Non-owning pointers into an account's operations.
using talOperationArray = std::vector<talOperation*>;

// By date, then record date, earlier first; 0 when both are equal.
int sortOperations(talOperation** a, talOperation** b);

// Reads the date and kind items of a filter list. Only ever sets the two flags: the
// caller starts them false, the kind empty and the dates unset.
void analyzeAttributes(const wxArrayString& filters, bool& hasMin, bool& hasMax, wxString& kind, wxDateTime& min,
                       wxDateTime& max);
