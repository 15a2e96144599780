/*
 * Holds what reading an entry or line could not use in one block, allocated on the first addition.
 * Forgetting the last unread value frees the block again, so most objects carry only a null
 * pointer. Unknown child elements hang under a holder element in reading order, and a copy
 * duplicates the whole block.
 */
#include "document/talKeptXml.h"

#include <wx/xml/xml.h>

#include "document/talXmlScanner.h"

struct talKeptXml::Data {
    std::vector<Attribute> unknown;
    std::vector<Attribute> unread;
    // Holds the kept elements as its children.
    wxXmlNode children{wxXML_ELEMENT_NODE, "kept"};

    Data() = default;
    // The holder element is copied with wxXmlNode's copy constructor, so the copy gets its own
    // kept children.
    Data(const Data& other) : unknown(other.unknown), unread(other.unread), children(other.children) {}
};

talKeptXml::talKeptXml(const talKeptXml& other)
    : m_data(other.m_data != nullptr ? std::make_unique<Data>(*other.m_data) : nullptr)
{
}

talKeptXml& talKeptXml::operator=(const talKeptXml& other)
{
    if (this != &other)
        m_data = other.m_data != nullptr ? std::make_unique<Data>(*other.m_data) : nullptr;
    return *this;
}

talKeptXml::talKeptXml() = default;
talKeptXml::talKeptXml(talKeptXml&& other) noexcept = default;
talKeptXml::~talKeptXml() = default;

// Every adding path goes through here, so the block exists only once something is kept.
talKeptXml::Data& talKeptXml::data()
{
    if (m_data == nullptr)
        m_data = std::make_unique<Data>();
    return *m_data;
}

// Called only from forgetUnreadValue; the adding paths never drop the block.
void talKeptXml::dropWhenEmpty()
{
    if (m_data != nullptr && m_data->unknown.empty() && m_data->unread.empty()
        && m_data->children.GetChildren() == nullptr)
        m_data.reset();
}

const std::vector<talKeptXml::Attribute>& talKeptXml::unknownAttributes() const
{
    // A static empty vector, so a reference can be returned even when nothing is kept.
    static const std::vector<Attribute> none;
    return m_data != nullptr ? m_data->unknown : none;
}

// The texts are decoded where they are kept (a value may be long: no copy of it is made).
void talKeptXml::addUnknownAttribute(std::string_view name, std::string_view value)
{
    Attribute& added = data().unknown.emplace_back();
    talAppendXmlText(added.first, name.data(), name.size());
    talAppendXmlText(added.second, value.data(), value.size());
}

const wxString* talKeptXml::findUnreadValue(std::string_view name) const
{
    for (const Attribute& a : m_data->unread)
        if (a.first.utf8_string() == name)
            return &a.second;
    return nullptr;
}

bool talKeptXml::hasUnreadValues() const
{
    return m_data != nullptr && !m_data->unread.empty();
}

// A name already kept has its value replaced in place; a new name is appended at the end. Setting
// "date" twice leaves a single pair.
void talKeptXml::setUnreadValue(std::string_view name, std::string_view value)
{
    Attribute* kept = nullptr;
    for (Attribute& a : data().unread) {
        if (a.first.utf8_string() == name) {
            kept = &a;
            break;
        }
    }
    if (kept == nullptr) {
        kept = &m_data->unread.emplace_back();
        talAppendXmlText(kept->first, name.data(), name.size());
    }
    // Needed because talAppendXmlText appends to the text it is given.
    kept->second.clear();
    talAppendXmlText(kept->second, value.data(), value.size());
}

void talKeptXml::forgetUnreadValue(std::string_view name)
{
    if (m_data == nullptr)
        return;
    auto& unread = m_data->unread;
    for (auto it = unread.begin(); it != unread.end(); ++it) {
        if (it->first.utf8_string() == name) {
            unread.erase(it);
            break;
        }
    }
    dropWhenEmpty();
}

const wxXmlNode* talKeptXml::firstChild() const
{
    return m_data != nullptr ? m_data->children.GetChildren() : nullptr;
}

void talKeptXml::addChild(wxXmlNode* element)
{
    wxXmlNode& holder = data().children;
    wxXmlNode* last = holder.GetChildren();
    // Walks to the last child on each call so the elements keep their reading order; with no child
    // yet, last is null and the element becomes the first.
    while (last != nullptr && last->GetNext() != nullptr)
        last = last->GetNext();
    holder.InsertChildAfter(element, last);
}
