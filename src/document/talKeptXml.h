// What reading an entry or a line met and the program does not use, kept so that
// saving writes it back and nothing in a document changes unless the user
// changed it:
// - attributes of unknown names, in the order read;
// - texts of known attributes that could not be read (an impossible date, a side
//   that is neither debit nor credit), written back as they were while the
//   program holds no value of its own for them;
// - child elements of unknown names, as element trees.
// Entries and lines carry none of this in the usual case (one null pointer).
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <wx/string.h>

class wxXmlNode;

class talKeptXml {
public:
    using Attribute = std::pair<wxString, wxString>;

    talKeptXml();
    talKeptXml(const talKeptXml& other);
    talKeptXml& operator=(const talKeptXml& other);
    talKeptXml(talKeptXml&& other) noexcept;
    ~talKeptXml();

    bool empty() const { return m_data == nullptr; }

    const std::vector<Attribute>& unknownAttributes() const;
    // Names and values as a document holds them (UTF-8, read as the document reader reads them).
    void addUnknownAttribute(std::string_view name, std::string_view value);

    // The text of a known attribute that could not be read, or null.
    const wxString* unreadValue(std::string_view name) const { return m_data ? findUnreadValue(name) : nullptr; }
    bool hasUnreadValues() const;
    void setUnreadValue(std::string_view name, std::string_view value);
    // The program now holds a value of its own for the attribute.
    void forgetUnreadValue(std::string_view name);

    // Unknown child elements, in the order read (null when none).
    const wxXmlNode* firstChild() const;
    // Takes the element (detached, owned from now on).
    void addChild(wxXmlNode* element);

private:
    const wxString* findUnreadValue(std::string_view name) const;
    struct Data;
    Data& data();
    void dropWhenEmpty();

    std::unique_ptr<Data> m_data;
};
