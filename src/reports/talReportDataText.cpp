/*
 * Writes report data either into an element tree of the toolkit or straight into UTF-8 text,
 * through one sink interface, so one producer feeds both forms. writeElement walks an existing
 * node depth-first and calls open, then attribute for each attribute, then itself for each child,
 * then close. The tree sink keeps a stack of open elements, each with its last child, so it can
 * append a sibling without walking the child list. The text writer keeps a stack of names, each
 * with a flag telling whether its start tag was already ended by '>'; close uses that flag to
 * choose between "/>" and a separate end tag.
 */
#include "reports/talReportDataText.h"

#include <cstdint>
#include <string_view>

#include <wx/xml/xml.h>

namespace {

// Encodes one wchar_t unit as one to four bytes, chosen by its value range; for example U+00E9 is
// below 0x800, so it gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, wchar_t c)
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Encodes unit by unit without escaping; it is used for element and attribute names.
void appendText(std::string& out, const wxString& text)
{
    for (const wchar_t c : std::wstring_view(text.wc_str(), text.length()))
        appendUtf8(out, c);
}

// The toolkit's escapes for an attribute value.
void appendAttributeValue(std::string& out, const wxString& value)
{
    for (const wchar_t c : std::wstring_view(value.wc_str(), value.length())) {
        switch (c) {
        case L'<':
            out += "&lt;";
            break;
        case L'>':
            out += "&gt;";
            break;
        case L'&':
            out += "&amp;";
            break;
        case L'"':
            out += "&quot;";
            break;
        // Tab, newline and carriage return go out as character references, so a reader's
        // normalisation of attribute values does not turn them into blanks.
        case L'\t':
            out += "&#x9;";
            break;
        case L'\n':
            out += "&#xA;";
            break;
        case L'\r':
            out += "&#xD;";
            break;
        default:
            appendUtf8(out, c);
        }
    }
}

// Attributes go out before any child, as the sink requires, and the recursion is as deep as the
// tree.
void writeElement(const wxXmlNode* node, talReportDataSink& sink)
{
    sink.open(node->GetName());
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
        sink.attribute(a->GetName(), a->GetValue());
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        writeElement(child, sink);
    sink.close();
}

}  // namespace

talReportDataTree::~talReportDataTree()
{
    delete m_root;
}

void talReportDataTree::open(const wxString& name)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    // An element opened while nothing is open becomes the root, and any root still held is freed
    // first.
    if (m_open.empty()) {
        delete m_root;
        m_root = node;
    } else {
        // wxXmlNode::AddChild walks the whole list each time: a ledger's accounts have thousands of children.
        Open& parent = m_open.back();
        parent.node->InsertChildAfter(node, parent.lastChild);
        parent.lastChild = node;
    }
    // A new element has no child yet, so its first child is inserted with a null anchor.
    m_open.push_back({node, nullptr});
}

void talReportDataTree::attribute(const wxString& name, const wxString& value)
{
    // An attribute that arrives while no element is open is dropped.
    if (!m_open.empty())
        m_open.back().node->AddAttribute(name, value);
}

void talReportDataTree::close()
{
    if (!m_open.empty())
        m_open.pop_back();
}

// Hands the root to the caller and forgets the open stack, so the destructor no longer deletes it.
wxXmlNode* talReportDataTree::release()
{
    wxXmlNode* root = m_root;
    m_root = nullptr;
    m_open.clear();
    return root;
}

// A top-level element starts on a new line. A nested one first ends its parent's start tag with
// '>' if it is the parent's first child, then indents two blanks per open ancestor: under one open
// element that is 2 blanks.
void talReportDataWriter::open(const wxString& name)
{
    if (m_open.empty()) {
        m_out += '\n';
    } else {
        if (!m_open.back().hasChildren)
            m_out += '>';
        m_open.back().hasChildren = true;
        m_out += '\n';
        m_out.append(2 * m_open.size(), ' ');
    }
    m_out += '<';
    appendText(m_out, name);
    m_open.push_back({name, false});
}

// The attribute is appended right after the start tag, which is still open, so it is only correct
// before the element's first child opens.
void talReportDataWriter::attribute(const wxString& name, const wxString& value)
{
    m_out += ' ';
    appendText(m_out, name);
    m_out += "=\"";
    appendAttributeValue(m_out, value);
    m_out += '"';
}

void talReportDataWriter::close()
{
    if (m_open.empty())
        return;
    // The element is copied because pop_back destroys the stack entry.
    const Open element = m_open.back();
    m_open.pop_back();
    if (!element.hasChildren) {
        m_out += "/>";
    } else {
        // The end tag is indented after the pop, so it lines up with its own start tag.
        m_out += '\n';
        m_out.append(2 * m_open.size(), ' ');
        m_out += "</";
        appendText(m_out, element.name);
        m_out += '>';
    }
    if (m_open.empty())
        m_out += '\n';
}

void talAppendReportData(const wxXmlNode* element, std::string& out)
{
    // A null element writes nothing.
    if (!element)
        return;
    talReportDataWriter writer(out);
    writeElement(element, writer);
}
