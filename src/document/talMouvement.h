// One line of an entry: one amount on one side of one account.
#pragma once

#include <cstdint>
#include <string_view>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talKeptXml.h"
#include "document/talObjContainer.h"

class wxXmlNode;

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
    talMouvement(const talMouvement&) = default;
    talMouvement& operator=(const talMouvement&) = default;
    talMouvement(talMouvement&&) noexcept = default;
    talMouvement& operator=(talMouvement&&) noexcept = default;
    ~talMouvement();

    talMouvementType getType() const { return m_type; }
    wxString getNumber() const { return m_number; }
    wxString getValue() const { return m_value; }
    wxString getLabel() const { return m_label; }
    // The reference through the translation table; the stored text stays untouched.
    wxString getReference() const;
    const wxString& getLettrage() const { return m_lettrage; }
    wxDateTime getEcheance() const { return m_echeance; }
    wxArrayString getAttributes() const { return m_attributes; }
    long getId() const { return m_id; }

    // Read-only views for the hot paths (posting, saving) that need no copy.
    const wxString& number() const { return m_number; }
    const wxString& value() const { return m_value; }
    const wxString& label() const { return m_label; }
    const wxString& storedReference() const { return m_reference; }
    const wxDateTime& echeance() const { return m_echeance; }
    const wxArrayString& attributes() const { return m_attributes; }

    void setNumber(const wxString& number) { m_number = number; }
    void setValue(const wxString& value)
    {
        m_value = value;
        readAmount();
    }
    void addAttribute(const wxString& tag) { m_attributes.Add(tag); }
    // Takes the texts by swapping them in: this toolkit's strings cannot be moved,
    // and a document reader builds hundreds of thousands of lines.
    void takeTexts(wxString& number, wxString& value, wxString& label, wxString& reference, wxString& lettrage)
    {
        m_number.swap(number);
        m_value.swap(value);
        m_label.swap(label);
        m_reference.swap(reference);
        m_lettrage.swap(lettrage);
        readAmount();
    }

    // The amount as talReadAmount reads the text, without the sign of the side.
    // Read once when the text is set: a plain C-notation text (what documents
    // hold) is kept as a number; any other text is read again each time, as the
    // general reader reads it and reports it.
    double amount() const;
    bool hasPlainAmount() const { return m_plainAmount; }

    // The amount, positive on a debit line and negated on a credit line.
    double getValueAsDouble() const;
    // The amount becomes its negation ("%.15g"); the side stays.
    void contrePasser();
    // Sets one field by its document attribute name.
    void setAttribute(const wxString& name, const wxString& value);
    // A new "mouvement" element owned by the caller; tags go under "attributs".
    wxXmlNode* getXmlNode() const;

    // What the document held for the line that the program does not use.
    const talKeptXml& kept() const { return m_kept; }
    talKeptXml& kept() { return m_kept; }
    // The side as written: "debit", "credit", or the text that could not be read.
    wxString typeText() const;

private:
    void readAmount();

    talMouvementType m_type;
    // The number of m_value when it is plain C notation (m_plainAmount).
    bool m_plainAmount = true;
    double m_amount = 0.0;
    wxString m_number;
    wxString m_value;
    wxString m_label;
    wxString m_reference;
    wxString m_lettrage;
    wxDateTime m_echeance;
    wxArrayString m_attributes;
    long m_id;
    talKeptXml m_kept;
};

// A date as written into a document: the date's text, the unreadable text kept
// for the attribute when the date is unset, else empty.
wxString talKeptDateText(const wxDateTime& date, const talKeptXml& kept, std::string_view attribute);

using talMouvementObjContainer = talObjContainer<talMouvement>;

// The one path by which a deleted line leaves the journal editor: clears
// talCurrentMvt when it points at the line and tells the entry watchers.
void talForgetSelection(const talMouvement& line);
