// One line of an entry: one amount on one side of one account.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talCompactText.h"
#include "document/talKeptXml.h"
#include "document/talModelRules.h"
#include "document/talObjContainer.h"


// Side of a line, of an entry's cost driver and of a posted operation.
enum talMouvementType : std::int32_t {
    TAL_MVT_DEBIT = 0,
    TAL_MVT_CREDIT = 1
};

class talMouvement {
public:
    talMouvement(long id, talMouvementType type, const wxString& number, const wxString& value,
                 const wxString& label, const wxString& reference, const wxString& lettrage,
                 const wxArrayString& attributes, const wxDateTime& echeance);
    // A line whose texts a reader sets next (setDocumentTexts): no text converted for nothing.
    talMouvement(talMouvementType type, const wxArrayString& attributes, const wxDateTime& echeance);
    // Lines are copied (an entry adds a copy of each) and moved, never assigned.
    talMouvement(const talMouvement& other);
    talMouvement(talMouvement&&) noexcept = default;
    talMouvement& operator=(const talMouvement&) = delete;
    ~talMouvement();

    talMouvementType getType() const { return m_type; }
    wxString getNumber() const { return *m_number; }
    wxString getValue() const { return m_value.str(); }
    wxString getLabel() const { return m_label.str(); }
    // The reference through the translation table; the stored text stays untouched.
    wxString getReference() const;
    wxString getLettrage() const { return m_lettrage.str(); }
    wxArrayString getAttributes() const { return attributes(); }
    long getId() const { return m_extra ? m_extra->id : -1; }

    // Read-only views for the hot paths (posting, saving). The account number is
    // shared by every line of the account (talInternText); the other texts are
    // held compactly (talCompactText) and made into strings when asked for.
    const wxString& number() const { return *m_number; }
    wxString value() const { return m_value.str(); }
    wxString label() const { return m_label.str(); }
    wxString storedReference() const { return m_reference.str(); }
    const wxDateTime& echeance() const;
    const wxArrayString& attributes() const;
    bool hasAttributes() const { return m_extra && !m_extra->attributes.empty(); }
    // The line's own description: what its row of an imported file said when
    // that differs from its entry's (a piece whose rows describe each its own
    // bill); none (null, empty) for every other line. Stored as "libelle".
    bool hasDescription() const { return m_extra && m_extra->description; }
    wxString description() const { return hasDescription() ? m_extra->description->str() : wxString(); }
    const std::shared_ptr<const talCompactText>& sharedDescription() const;
    // An empty text takes the description away.
    void setDescription(const wxString& text);
    // The texts as the document writer writes them (UTF-8).
    const talCompactText& compactValue() const { return m_value; }
    const talCompactText& compactLabel() const { return m_label; }
    const talCompactText& compactReference() const { return m_reference; }
    const talCompactText& compactLettrage() const { return m_lettrage; }

    void setNumber(const wxString& number) { m_number = &talInternText(number); }
    void setValue(const wxString& value)
    {
        m_value.assign(value);
        readAmount();
    }
    // Sets the texts from a document's UTF-8, as talXmlText reads them: the reader
    // builds hundreds of thousands of lines and makes no string for them.
    void setDocumentTexts(std::string_view number, std::string_view value, std::string_view label,
                          std::string_view reference, std::string_view lettrage);
    // The same when the caller has read the value as a plain amount already
    // (talReadPlainAmount gave true and that amount).
    void setDocumentTexts(std::string_view number, std::string_view value, std::string_view label,
                          std::string_view reference, std::string_view lettrage, double plainAmount);

    // The amount as talReadAmount reads the text, without the sign of the side.
    // Read once when the text is set: a plain C-notation text (what documents
    // hold) is kept as a number; any other text is read again each time, as the
    // general reader reads it and reports it.
    double amount() const;
    bool hasPlainAmount() const { return m_plainAmount; }

    // The amount, positive on a debit line and negated on a credit line.
    double getValueAsDouble() const;
    // The same added to an exact sum: a plain amount digit by digit from its text.
    void addSignedAmountTo(talExactSum& sum) const;
    // The amount becomes its negation ("%.15g"); the side stays.
    void contrePasser();
    // Sets one field by its document attribute name.
    void setAttribute(const wxString& name, const wxString& value);

    // What the document held for the line that the program does not use.
    const talKeptXml& kept() const { return m_kept; }
    talKeptXml& kept() { return m_kept; }

private:
    void readAmount();

    talMouvementType m_type;
    // The number of m_value when it is plain C notation (m_plainAmount).
    bool m_plainAmount = true;
    double m_amount = 0.0;
    const wxString* m_number;
    talCompactText m_value;
    talCompactText m_label;
    talCompactText m_reference;
    talCompactText m_lettrage;
    // What most lines do not have: an id other than -1, a due date, tags.
    struct Extra {
        long id = -1;
        wxDateTime echeance;
        wxArrayString attributes;
        std::shared_ptr<const talCompactText> description;
    };
    Extra& extra();
    std::unique_ptr<Extra> m_extra;
    talKeptXml m_kept;
};

using talMouvementObjContainer = talObjContainer<talMouvement>;

// The one path by which a deleted line leaves the journal editor: clears
// talCurrentMvt when it points at the line and tells the entry watchers.
void talForgetSelection(const talMouvement& line);
