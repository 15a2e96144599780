#include "document/talDocumentWriter.h"

#include <unordered_map>

#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "document/talJrnData.h"

namespace {

class Writer {
public:
    Writer(const talDocumentWriter::Journals& journals, std::string& out) : m_journals(journals), m_out(out) {}

    void node(const wxXmlNode* node, int indent);
    void raw(const wxString& text) { append(text, Escape::None); }

private:
    enum class Escape { None, Text, Attribute };

    void append(const wxString& text, Escape mode);
    void appendCodePoint(unsigned long c);
    void indentation(int indent)
    {
        m_out += '\n';
        m_out.append(static_cast<std::size_t>(indent), ' ');
    }
    void attribute(const char* name, const wxString& value)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        append(value, Escape::Attribute);
        m_out += '"';
    }
    void attribute(const char* name, const char* value)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        m_out += value;
        m_out += '"';
    }
    const std::string& date(const wxDateTime& date);
    void article(const talArticle& article, int indent);
    void line(const talMouvement& line, int indent);

    const talDocumentWriter::Journals& m_journals;
    std::string& m_out;
    std::unordered_map<long long, std::string> m_dates;
};

void Writer::appendCodePoint(unsigned long c)
{
    if (c < 0x80) {
        m_out += static_cast<char>(c);
    } else if (c < 0x800) {
        m_out += static_cast<char>(0xC0 | (c >> 6));
        m_out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        m_out += static_cast<char>(0xE0 | (c >> 12));
        m_out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        m_out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        m_out += static_cast<char>(0xF0 | (c >> 18));
        m_out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        m_out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        m_out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The escapes of the toolkit's XML writer, so both give the same bytes.
void Writer::append(const wxString& text, Escape mode)
{
    const wchar_t* p = text.wc_str();
    const std::size_t n = text.length();
    // Plain ASCII runs go in whole; the rest character by character.
    std::size_t run = 0;
    auto flush = [&](std::size_t end) {
        if (end > run) {
            const std::size_t start = m_out.size();
            m_out.resize(start + (end - run));
            for (std::size_t k = run; k < end; ++k)
                m_out[start + (k - run)] = static_cast<char>(p[k]);
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned long c = static_cast<unsigned long>(p[i]);
        const bool special = c >= 0x80 || (mode != Escape::None && (c == '<' || c == '>' || c == '&' || c == '\r'))
                             || (mode == Escape::Attribute && (c == '"' || c == '\t' || c == '\n'));
        if (!special)
            continue;
        flush(i);
        run = i + 1;
        if (c >= 0x80 || mode == Escape::None) {
            appendCodePoint(c);
            continue;
        }
        // The escapes of the toolkit's XML writer, so both give the same bytes.
        switch (c) {
        case '<':
            m_out += "&lt;";
            break;
        case '>':
            m_out += "&gt;";
            break;
        case '&':
            m_out += "&amp;";
            break;
        case '\r':
            m_out += "&#xD;";
            break;
        case '"':
            m_out += "&quot;";
            break;
        case '\t':
            m_out += "&#x9;";
            break;
        default:
            m_out += "&#xA;";
            break;
        }
    }
    flush(n);
}

const std::string& Writer::date(const wxDateTime& date)
{
    static const std::string unset;
    if (!date.IsValid())
        return unset;
    const long long key = date.GetValue().GetValue();
    auto found = m_dates.find(key);
    if (found == m_dates.end())
        found = m_dates.emplace(key, talDateToString(date).utf8_string()).first;
    return found->second;
}

void Writer::line(const talMouvement& line, int indent)
{
    m_out += "<mouvement";
    attribute("label", line.label());
    attribute("reference", line.storedReference());
    attribute("lettrage", line.getLettrage());
    m_out += " echeance=\"";
    m_out += date(line.echeance());
    m_out += '"';
    attribute("type", line.getType() == TAL_MVT_DEBIT ? "debit" : "credit");
    attribute("number", line.number());
    attribute("deleted", "false");
    attribute("value", line.value());
    const wxArrayString& tags = line.attributes();
    if (tags.empty()) {
        m_out += "/>";
        return;
    }
    m_out += '>';
    indentation(indent + 2);
    m_out += "<attributs>";
    for (const wxString& tag : tags) {
        indentation(indent + 4);
        m_out += "<attribut";
        attribute("value", tag);
        m_out += "/>";
    }
    indentation(indent + 2);
    m_out += "</attributs>";
    indentation(indent);
    m_out += "</mouvement>";
}

void Writer::article(const talArticle& article, int indent)
{
    m_out += "<article";
    attribute("code", article.storedReference());
    attribute("libelle", article.getDescription());
    attribute("lettrage", article.getLettrage());
    attribute("deleted", article.isDeleted() ? "true" : "false");
    m_out += " recordDate=\"";
    m_out += date(article.getRecordDate());
    m_out += "\" valueDate=\"";
    m_out += date(article.getValueDate());
    m_out += '"';
    attribute("validated", article.isValidated() ? "true" : "false");
    attribute("expanded", article.getIsExpanded() ? "true" : "false");
    const talMouvementObjContainer& lines = article.getMouvements();
    if (lines.empty()) {
        m_out += "/>";
        return;
    }
    m_out += '>';
    for (const auto& item : lines) {
        indentation(indent + 2);
        line(*item, indent + 2);
    }
    indentation(indent);
    m_out += "</article>";
}

void Writer::node(const wxXmlNode* node, int indent)
{
    switch (node->GetType()) {
    case wxXML_CDATA_SECTION_NODE:
        m_out += "<![CDATA[";
        append(node->GetContent(), Escape::None);
        m_out += "]]>";
        break;
    case wxXML_TEXT_NODE:
        append(node->GetContent(), Escape::Text);
        break;
    case wxXML_ELEMENT_NODE: {
        m_out += '<';
        append(node->GetName(), Escape::None);
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
            m_out += ' ';
            append(a->GetName(), Escape::None);
            m_out += "=\"";
            append(a->GetValue(), Escape::Attribute);
            m_out += '"';
        }
        const auto journal = m_journals.find(node);
        bool hasEntries = false;
        if (journal != m_journals.end())
            for (const auto& entry : journal->second->getArticles())
                if (talJrnData::isWritten(*entry)) {
                    hasEntries = true;
                    break;
                }
        if (node->GetChildren() == nullptr && !hasEntries) {
            m_out += "/>";
            break;
        }
        m_out += '>';
        const wxXmlNode* previous = nullptr;
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_TEXT_NODE)
                indentation(indent + 2);
            this->node(child, indent + 2);
            previous = child;
        }
        bool lastIsText = previous != nullptr && previous->GetType() == wxXML_TEXT_NODE;
        if (hasEntries) {
            for (const auto& entry : journal->second->getArticles()) {
                if (!talJrnData::isWritten(*entry))
                    continue;
                indentation(indent + 2);
                article(*entry, indent + 2);
            }
            lastIsText = false;
        }
        if (!lastIsText)
            indentation(indent);
        m_out += "</";
        append(node->GetName(), Escape::None);
        m_out += '>';
        break;
    }
    case wxXML_COMMENT_NODE:
        m_out += "<!--";
        append(node->GetContent(), Escape::None);
        m_out += "-->";
        break;
    case wxXML_PI_NODE:
        m_out += "<?";
        append(node->GetName(), Escape::None);
        m_out += ' ';
        append(node->GetContent(), Escape::None);
        m_out += "?>";
        break;
    default:
        break;
    }
}

}  // namespace

void talDocumentWriter::write(const wxXmlDocument& document, const Journals& journals, std::string& out)
{
    out.clear();
    Writer writer(journals, out);
    out += "<?xml version=\"";
    writer.raw(document.GetVersion());
    out += "\" encoding=\"";
    writer.raw(document.GetFileEncoding());
    out += "\"?>\n";
    if (document.GetDoctype().IsValid()) {
        out += "<!DOCTYPE ";
        writer.raw(document.GetDoctype().GetFullString());
        out += ">\n";
    }
    const wxXmlNode* documentNode = document.GetDocumentNode();
    for (const wxXmlNode* node = documentNode ? documentNode->GetChildren() : nullptr; node; node = node->GetNext()) {
        writer.node(node, 0);
        out += '\n';
    }
}
