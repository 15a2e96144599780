// A posted line as its account sees it, and the filter lists every balance query takes.
#pragma once

#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talModelRules.h"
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
    // operation is then copied without copying a text. Null tags mean none; the
    // label is held as the entry holds its description (talCompactText).
    talOperation(talMouvementType mouvementType, const wxDateTime& date, std::shared_ptr<const talCompactText> label,
                 std::shared_ptr<const wxString> value, const wxDateTime& recordDate,
                 std::shared_ptr<const wxArrayString> attributes);
    // The same when the caller has read the value already: a plain C-notation text
    // (talReadPlainAmount) and its amount. A short one is kept in the operation
    // itself and becomes a string only when asked for (posting makes hundreds of
    // thousands of operations, few of which are ever shown).
    talOperation(talMouvementType mouvementType, const wxDateTime& date, std::shared_ptr<const talCompactText> label,
                 const talCompactText& plainValue, const wxDateTime& recordDate,
                 std::shared_ptr<const wxArrayString> attributes, double plainAmount);

    talMouvementType getMouvementType() const { return m_mouvementType; }
    const wxDateTime& getDate() const { return m_date; }
    const wxDateTime& getRecordDate() const { return m_recordDate; }
    // The label through the translation table.
    wxString getLabel() const;
    const wxArrayString& getAttributes() const;
    // For the balance queries: the test with a parsed filter list, and the amount as a number.
    bool matches(const talFilter& filter) const
    {
        return filter.isEmpty() || (filter.matchesDate(m_date) && filter.matchesTags(getAttributes()));
    }
    double amount() const;
    // Adds the amount to the sum as the decimal it was written as (negate: as a
    // negative amount); a short plain text is taken digit by digit.
    void addAmountTo(talExactSum& sum, bool negate) const;
    const wxString& value() const;

private:
    // Posting makes millions of operations: every byte here counts (80 bytes).
    static constexpr std::size_t kInlineValue = 14;

    // A string owned alone and copied with the operation (rare: a value that is
    // not a short plain amount, or one that was asked for as a string).
    class OwnedText {
    public:
        OwnedText() = default;
        OwnedText(const OwnedText& other) : m_text(other.m_text ? std::make_unique<const wxString>(*other.m_text) : nullptr) {}
        OwnedText(OwnedText&&) noexcept = default;
        OwnedText& operator=(const OwnedText& other)
        {
            if (this != &other)
                m_text = other.m_text ? std::make_unique<const wxString>(*other.m_text) : nullptr;
            return *this;
        }
        OwnedText& operator=(OwnedText&&) noexcept = default;
        explicit operator bool() const { return m_text != nullptr; }
        const wxString& operator*() const { return *m_text; }
        void set(const wxString& text) { m_text = std::make_unique<const wxString>(text); }

    private:
        std::unique_ptr<const wxString> m_text;
    };

    talMouvementType m_mouvementType;
    bool m_amountKnown = false;
    // Length of the value kept inline in m_inlineValue, or kNoInline.
    static constexpr unsigned char kNoInline = 0xFF;
    unsigned char m_inlineLength = kNoInline;
    char m_inlineValue[kInlineValue];
    wxDateTime m_date;
    wxDateTime m_recordDate;
    double m_amount = 0.0;
    std::shared_ptr<const talCompactText> m_label;
    // Made from the inline text on first use when there is one.
    mutable OwnedText m_value;
    // One shared copy per distinct list (talInternTags); null when none.
    const wxArrayString* m_attributes = nullptr;
};

// Non-owning pointers into an account's operations.
using talOperationArray = std::vector<talOperation*>;

// By date, then record date, earlier first; 0 when both are equal.
int sortOperations(talOperation** a, talOperation** b);

// Reads the date and kind items of a filter list. Only ever sets the two flags: the
// caller starts them false, the kind empty and the dates unset.
void analyzeAttributes(const wxArrayString& filters, bool& hasMin, bool& hasMax, wxString& kind, wxDateTime& min,
                       wxDateTime& max);
