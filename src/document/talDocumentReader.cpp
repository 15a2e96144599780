#include "document/talDocumentReader.h"

#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>

#include <expat.h>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talContainers.h"
#include "document/talModelRules.h"

namespace {

// Attributes of an "article" (or of one of its older "version" children) that reading uses.
enum ArticleSlot { A_CODE, A_LIBELLE, A_LETTRAGE, A_DELETED, A_RECORD, A_VALUE, A_VALIDATED, A_EXPANDED,
                   A_REFERENCE, A_LABEL, A_NUMBER, A_MODIFIED, A_COUNT };
const char* const kArticleNames[A_COUNT] = {"code", "libelle", "lettrage", "deleted", "recordDate", "valueDate",
                                            "validated", "expanded", "reference", "label", "number", "modified"};

enum LineSlot { L_LABEL, L_REFERENCE, L_LETTRAGE, L_ECHEANCE, L_TYPE, L_NUMBER, L_DELETED, L_VALUE, L_COUNT };
const char* const kLineNames[L_COUNT] = {"label", "reference", "lettrage", "echeance", "type", "number", "deleted",
                                         "value"};

template <std::size_t N>
struct RawAttributes {
    std::array<bool, N> has{};
    std::array<std::string, N> value;

    void reset()
    {
        has.fill(false);
    }
    template <typename Names>
    void read(const char** atts, const Names& names)
    {
        reset();
        for (const char** a = atts; *a; a += 2) {
            for (std::size_t i = 0; i < N; ++i) {
                if (std::strcmp(a[0], names[i]) == 0) {
                    has[i] = true;
                    value[i].assign(a[1]);
                    break;
                }
            }
        }
    }
    void set(std::size_t i, const char* text)
    {
        if (!has[i]) {
            has[i] = true;
            value[i].assign(text);
        }
    }
};

struct RawTag {
    bool hasValue = false;
    std::string value;
};

struct RawLine {
    RawAttributes<L_COUNT> attributes;
    std::vector<RawTag> tags;
    std::size_t tagCount = 0;
};

// Reused from entry to entry, so reading allocates only what the entries keep.
struct RawLines {
    std::vector<RawLine> lines;
    std::size_t count = 0;

    RawLine& next()
    {
        if (count == lines.size())
            lines.emplace_back();
        RawLine& line = lines[count++];
        line.attributes.reset();
        line.tagCount = 0;
        return line;
    }
};

struct RawVersion {
    RawAttributes<A_COUNT> attributes;
    RawLines lines;
};

enum class Role { Article, Line, Version, Attributs, Attribut, Ignored };

wxString toText(const char* p, std::size_t n)
{
    if (n == 0)
        return wxString();
    if (n <= 256) {
        wchar_t wide[256];
        std::size_t i = 0;
        for (; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(p[i]);
            if (c >= 0x80)
                break;
            wide[i] = static_cast<wchar_t>(c);
        }
        if (i == n)
            return wxString(wide, n);
    }
    return wxString::FromUTF8(p, n);
}

wxString toText(const std::string& s)
{
    return toText(s.data(), s.size());
}

bool isWhiteOnly(const char* s, int len)
{
    for (int i = 0; i < len; ++i)
        if (s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r')
            return false;
    return true;
}

bool isElement(const wxXmlNode* node, const char* name)
{
    return node != nullptr && node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

class Reader {
public:
    Reader(wxXmlNode* documentNode, talDocumentReader::Journals& journals)
        : m_documentNode(documentNode), m_node(documentNode), m_journals(journals), m_today(talToday())
    {
    }

    bool repaired() const { return m_repaired; }
    wxString version;

    void startElement(const char* name, const char** atts);
    void endElement();
    void characters(const char* s, int len);
    void startCdata();
    void endCdata();
    void comment(const char* data);
    void processingInstruction(const char* target, const char* data);
    void flushText();

private:
    void insert(wxXmlNode* child)
    {
        m_node->InsertChildAfter(child, m_lastChild);
        m_lastChild = child;
    }
    bool isJournalElement(const wxXmlNode* node) const;
    void startEntryElement(const char* name, const char** atts);
    void finishArticle();
    std::unique_ptr<talArticle> buildEntry(RawAttributes<A_COUNT>& attributes, RawLines& lines);
    bool readLine(RawLine& raw, talArticle& entry, double& runningSum);
    wxDateTime isoDay(const RawAttributes<A_COUNT>& attributes, std::size_t slot);
    bool validatedByAge(const wxDateTime& recordDate);
    wxDateTime dueDate(const std::string& text);

    // The DOM being built, as wxXmlDocument::Load keeps it.
    wxXmlNode* m_documentNode;
    wxXmlNode* m_node;
    wxXmlNode* m_lastChild = nullptr;
    wxXmlNode* m_lastAsText = nullptr;
    wxString m_pendingText;

    // Journals and the entry being read.
    talDocumentReader::Journals& m_journals;
    talJrnData* m_journal = nullptr;
    std::vector<std::unique_ptr<talArticle>> m_converted;
    std::vector<Role> m_roles;
    RawAttributes<A_COUNT> m_article;
    RawLines m_lines;
    std::vector<RawVersion> m_versions;
    std::size_t m_versionCount = 0;
    RawLine* m_line = nullptr;
    bool m_repaired = false;

    const wxDateTime m_today;
    std::unordered_map<int, wxDateTime> m_days;
    std::unordered_map<int, bool> m_oldEnough;
    std::unordered_map<std::string, wxDateTime> m_dueDates;
};

bool Reader::isJournalElement(const wxXmlNode* node) const
{
    if (!isElement(node, "journal_auxiliaire"))
        return false;
    const wxXmlNode* book = node->GetParent();
    if (!isElement(book, "livre_journal"))
        return false;
    const wxXmlNode* exercice = book->GetParent();
    if (!isElement(exercice, "exercice"))
        return false;
    const wxXmlNode* root = exercice->GetParent();
    return isElement(root, "talliro") && root->GetParent() == m_documentNode;
}

void Reader::flushText()
{
    if (m_lastAsText != nullptr && !m_pendingText.empty()) {
        m_lastAsText->SetContent(m_lastAsText->GetContent() + m_pendingText);
        m_pendingText.clear();
    }
}

void Reader::startElement(const char* name, const char** atts)
{
    if (!m_roles.empty()) {
        startEntryElement(name, atts);
        return;
    }
    flushText();
    if (std::strcmp(name, "article") == 0 && m_journal != nullptr && m_node == m_journal->getNode()) {
        m_roles.push_back(Role::Article);
        m_article.read(atts, kArticleNames);
        m_lines.count = 0;
        m_versionCount = 0;
        m_line = nullptr;
        m_lastAsText = nullptr;
        return;
    }
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, toText(name, std::strlen(name)));
    for (const char** a = atts; *a; a += 2)
        node->AddAttribute(toText(a[0], std::strlen(a[0])), toText(a[1], std::strlen(a[1])));
    insert(node);
    m_lastAsText = nullptr;
    m_lastChild = nullptr;
    m_node = node;
    if (isJournalElement(node)) {
        m_journals.push_back(std::make_unique<talJrnData>(node, node->GetAttribute("nom")));
        m_journal = m_journals.back().get();
    }
}

void Reader::startEntryElement(const char* name, const char** atts)
{
    const Role parent = m_roles.back();
    Role role = Role::Ignored;
    if (parent == Role::Article && std::strcmp(name, "mouvement") == 0) {
        role = Role::Line;
        m_line = &m_lines.next();
        m_line->attributes.read(atts, kLineNames);
    } else if (parent == Role::Article && std::strcmp(name, "version") == 0) {
        role = Role::Version;
        if (m_versionCount == m_versions.size())
            m_versions.emplace_back();
        RawVersion& version = m_versions[m_versionCount++];
        version.attributes.read(atts, kArticleNames);
        version.lines.count = 0;
    } else if (parent == Role::Version && std::strcmp(name, "mouvement") == 0) {
        role = Role::Line;
        m_line = &m_versions[m_versionCount - 1].lines.next();
        m_line->attributes.read(atts, kLineNames);
    } else if (parent == Role::Line && std::strcmp(name, "attributs") == 0) {
        role = Role::Attributs;
    } else if (parent == Role::Attributs && std::strcmp(name, "attribut") == 0 && m_line != nullptr) {
        role = Role::Attribut;
        if (m_line->tagCount == m_line->tags.size())
            m_line->tags.emplace_back();
        RawTag& tag = m_line->tags[m_line->tagCount++];
        tag.hasValue = false;
        for (const char** a = atts; *a; a += 2) {
            if (std::strcmp(a[0], "value") == 0) {
                tag.hasValue = true;
                tag.value.assign(a[1]);
            }
        }
    }
    m_roles.push_back(role);
}

void Reader::endElement()
{
    if (!m_roles.empty()) {
        const Role role = m_roles.back();
        m_roles.pop_back();
        if (role == Role::Line)
            m_line = nullptr;
        if (m_roles.empty())
            finishArticle();
        return;
    }
    flushText();
    if (m_journal != nullptr && m_node == m_journal->getNode()) {
        // Converted older entries follow the journal's current ones, in their order.
        for (auto& entry : m_converted)
            m_journal->getArticles().adopt(std::move(entry));
        m_converted.clear();
        m_journal = nullptr;
    }
    m_lastChild = m_node;
    m_node = m_node->GetParent();
    m_lastAsText = nullptr;
}

void Reader::characters(const char* s, int len)
{
    if (!m_roles.empty())
        return;
    if (m_lastAsText != nullptr) {
        m_pendingText += toText(s, static_cast<std::size_t>(len));
    } else if (!isWhiteOnly(s, len)) {
        auto* text = new wxXmlNode(wxXML_TEXT_NODE, "text", toText(s, static_cast<std::size_t>(len)));
        insert(text);
        m_lastAsText = text;
    }
}

void Reader::startCdata()
{
    if (!m_roles.empty())
        return;
    flushText();
    auto* cdata = new wxXmlNode(wxXML_CDATA_SECTION_NODE, "cdata", wxString());
    insert(cdata);
    m_lastAsText = cdata;
}

void Reader::endCdata()
{
    if (!m_roles.empty())
        return;
    flushText();
    m_lastAsText = nullptr;
}

void Reader::comment(const char* data)
{
    if (!m_roles.empty())
        return;
    flushText();
    insert(new wxXmlNode(wxXML_COMMENT_NODE, "comment", toText(data, std::strlen(data))));
    m_lastAsText = nullptr;
}

void Reader::processingInstruction(const char* target, const char* data)
{
    if (!m_roles.empty())
        return;
    flushText();
    insert(new wxXmlNode(wxXML_PI_NODE, toText(target, std::strlen(target)), toText(data, std::strlen(data))));
    m_lastAsText = nullptr;
}

void Reader::finishArticle()
{
    // An older entry keeps its latest version, completed as the repair of older
    // documents completes it, and goes after the journal's current entries.
    RawVersion* kept = nullptr;
    long best = 0;
    for (std::size_t v = 0; v < m_versionCount; ++v) {
        RawVersion& version = m_versions[v];
        long number = 0;
        if (talReadVersionNumber(version.attributes.has[A_NUMBER], toText(version.attributes.value[A_NUMBER]), number)
            && number > best) {
            best = number;
            kept = &version;
        }
    }
    if (kept == nullptr) {
        if (auto entry = buildEntry(m_article, m_lines))
            m_journal->getArticles().adopt(std::move(entry));
        return;
    }
    m_repaired = true;
    RawAttributes<A_COUNT>& attributes = kept->attributes;
    attributes.has[A_NUMBER] = false;
    attributes.has[A_MODIFIED] = false;
    attributes.set(A_EXPANDED, "false");
    attributes.set(A_LETTRAGE, "");
    for (std::size_t l = 0; l < kept->lines.count; ++l) {
        RawAttributes<L_COUNT>& line = kept->lines.lines[l].attributes;
        line.set(L_DELETED, "false");
        line.set(L_LABEL, "");
        line.set(L_REFERENCE, "");
        line.set(L_LETTRAGE, "");
        line.set(L_ECHEANCE, "");
    }
    if (auto entry = buildEntry(attributes, kept->lines))
        m_converted.push_back(std::move(entry));
}

// The first ten characters as an ISO day, at midnight; unset when they are not one.
wxDateTime Reader::isoDay(const RawAttributes<A_COUNT>& attributes, std::size_t slot)
{
    const std::string& text = attributes.value[slot];
    if (text.size() < 10)
        return wxDateTime();
    const char* p = text.data();
    auto digits = [p](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return -1;
            value = value * 10 + (p[i] - '0');
        }
        return value;
    };
    const int year = digits(0, 4);
    const int month = p[4] == '-' ? digits(5, 2) : -1;
    const int day = p[7] == '-' ? digits(8, 2) : -1;
    if (year < 0 || month < 1 || month > 12 || day < 1) {
        // Not the form the program writes: the toolkit's ISO reader decides.
        wxDateTime date;
        if (date.ParseISODate(toText(p, 10)))
            return date.GetDateOnly();
        return wxDateTime();
    }
    const int key = year * 10000 + month * 100 + day;
    const auto found = m_days.find(key);
    if (found != m_days.end())
        return found->second;
    const auto wxMonth = static_cast<wxDateTime::Month>(month - 1);
    wxDateTime date;
    if (day <= wxDateTime::GetNumberOfDays(wxMonth, year))
        date = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxMonth, year);
    m_days.emplace(key, date);
    return date;
}

// Record date plus one calendar month strictly earlier than today.
bool Reader::validatedByAge(const wxDateTime& recordDate)
{
    const int key = recordDate.GetYear() * 10000 + recordDate.GetMonth() * 100 + recordDate.GetDay();
    const auto found = m_oldEnough.find(key);
    if (found != m_oldEnough.end())
        return found->second;
    wxDateTime later = recordDate;
    later.Add(wxDateSpan::Month());
    const bool old = later.IsEarlierThan(m_today);
    m_oldEnough.emplace(key, old);
    return old;
}

wxDateTime Reader::dueDate(const std::string& text)
{
    const auto found = m_dueDates.find(text);
    if (found != m_dueDates.end())
        return found->second;
    wxDateTime date;
    wxString::const_iterator end;
    const wxString wide = toText(text);
    if (!date.ParseFormat(wide, talDateFormat, &end)) {
        wxLogError("%s", "E456A Impossible de convertir une date: " + wide);
        return wxDateTime();
    }
    m_dueDates.emplace(text, date);
    return date;
}

// The entry as the journal page reads its element.
std::unique_ptr<talArticle> Reader::buildEntry(RawAttributes<A_COUNT>& attributes, RawLines& lines)
{
    // Older attribute names: the description was in "reference", the reference in "label".
    if (attributes.has[A_REFERENCE]) {
        attributes.has[A_LIBELLE] = true;
        attributes.value[A_LIBELLE].swap(attributes.value[A_REFERENCE]);
        attributes.has[A_REFERENCE] = false;
    }
    if (attributes.has[A_LABEL]) {
        attributes.has[A_CODE] = true;
        attributes.value[A_CODE].swap(attributes.value[A_LABEL]);
        attributes.has[A_LABEL] = false;
    }

    // Missing or malformed attributes are reported by the program's own attribute readers.
    const wxXmlNode missing;
    auto text = [&](std::size_t slot) {
        wxString value;
        if (attributes.has[slot])
            value = toText(attributes.value[slot]);
        else
            talFastGetString(&missing, kArticleNames[slot], value, wxString());
        return value;
    };
    auto flag = [&](std::size_t slot) {
        bool value = false;
        if (!attributes.has[slot]) {
            talFastGetBool(&missing, kArticleNames[slot], value, wxString());
            return value;
        }
        const std::string& raw = attributes.value[slot];
        if (raw == "true" || raw == "false")
            return raw == "true";
        wxXmlNode holder(wxXML_ELEMENT_NODE, "article");
        holder.AddAttribute(kArticleNames[slot], toText(raw));
        talFastGetBool(&holder, kArticleNames[slot], value, wxString());
        return value;
    };

    wxString reference = text(A_CODE);
    wxString description = text(A_LIBELLE);
    wxString lettrage = text(A_LETTRAGE);
    if (flag(A_DELETED))
        return nullptr;

    if (!attributes.has[A_VALUE])
        wxLogError("%s", wxString::FromUTF8("Erreur n°24d: Données corrompues"));
    if (!attributes.has[A_RECORD])
        wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°24f: Attribut recordDate manquant pour un article")));
    const wxDateTime valueDate = attributes.has[A_VALUE] ? isoDay(attributes, A_VALUE) : wxDateTime();
    const wxDateTime recordDate = attributes.has[A_RECORD] ? isoDay(attributes, A_RECORD) : wxDateTime();
    bool validated = flag(A_VALIDATED);
    const bool expanded = flag(A_EXPANDED);
    if (recordDate.IsValid() && !reference.empty() && validatedByAge(recordDate))
        validated = true;

    const talMouvementObjContainer noLines;
    auto entry = std::make_unique<talArticle>(-1, valueDate, recordDate, wxString(), wxString(), wxString(),
                                              wxString(), TAL_MVT_DEBIT, noLines, false, validated, false, true,
                                              false, expanded);
    entry->takeTexts(description, reference, lettrage);
    double runningSum = 0.0;
    for (std::size_t l = 0; l < lines.count; ++l)
        readLine(lines.lines[l], *entry, runningSum);
    if (!talIsBalancedSum(runningSum))
        entry->setValidated(false);
    if (!entry->hasMouvement())
        return nullptr;
    return entry;
}

bool Reader::readLine(RawLine& raw, talArticle& entry, double& runningSum)
{
    const RawAttributes<L_COUNT>& a = raw.attributes;
    if (!a.has[L_DELETED])
        wxLogError("%s", wxString::FromUTF8("Erreur n°24l: Données corrompues"));
    else if (a.value[L_DELETED] == "true")
        return false;
    else if (a.value[L_DELETED] != "false")
        wxLogError("%s", wxString::FromUTF8("Erreur n°24h4: Données corrompues"));

    auto text = [&](std::size_t slot) {
        if (a.has[slot])
            return toText(a.value[slot]);
        wxLogError("%s", wxString::FromUTF8("Données corrompues: attribut ") + kLineNames[slot]
                             + wxString::FromUTF8(" non trouvé sur un mouvement"));
        return wxString();
    };
    wxString label = text(L_LABEL);
    wxString reference = text(L_REFERENCE);
    wxString lettrage = text(L_LETTRAGE);
    const wxString echeanceText = text(L_ECHEANCE);
    wxDateTime echeance;
    if (!echeanceText.empty())
        echeance = dueDate(a.value[L_ECHEANCE]);

    // A line of no known side is kept on the debit side; its amount never enters the sum.
    talMouvementType side = TAL_MVT_DEBIT;
    bool knownSide = false;
    wxString number;
    wxString value;
    if (!a.has[L_TYPE]) {
        wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°24p: Attribut type manquant sur une balise mouvement")));
    } else {
        const std::string& type = a.value[L_TYPE];
        if (type == "debit" || type == "credit") {
            side = type == "debit" ? TAL_MVT_DEBIT : TAL_MVT_CREDIT;
            knownSide = true;
        } else {
            wxLogError("%s", wxString::FromUTF8("Erreur n°24m: Données corrompues"));
        }
        if (!a.has[L_NUMBER]) {
            wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°24o: Attribut number manquant pour un mouvement")));
        } else {
            number = toText(a.value[L_NUMBER]);
            if (!a.has[L_VALUE]) {
                wxLogError("%s", wxString::FromUTF8("Erreur n°24n: Données corrompues"));
            } else {
                value = toText(a.value[L_VALUE]);
                const double amount = talReadAmount(a.value[L_VALUE].data(), a.value[L_VALUE].size());
                if (!knownSide)
                    wxLogError("%s", wxString::FromUTF8("Erreur n°24m: Données corrompues"));
                else
                    runningSum += side == TAL_MVT_DEBIT ? amount : -amount;
            }
        }
    }

    wxArrayString tags;
    for (std::size_t t = 0; t < raw.tagCount; ++t) {
        if (raw.tags[t].hasValue)
            tags.Add(toText(raw.tags[t].value));
        else
            wxLogError("%s", wxGetTranslation("E637 Attribut value manquant pour un attribut"));
    }
    auto line = std::make_unique<talMouvement>(-1, side, wxString(), wxString(), wxString(), wxString(), wxString(),
                                               tags, echeance);
    line->takeTexts(number, value, label, reference, lettrage);
    entry.getMouvements().adopt(std::move(line));
    return true;
}

extern "C" {
static void onStart(void* user, const XML_Char* name, const XML_Char** atts)
{
    static_cast<Reader*>(user)->startElement(name, atts);
}
static void onEnd(void* user, const XML_Char*)
{
    static_cast<Reader*>(user)->endElement();
}
static void onText(void* user, const XML_Char* s, int len)
{
    static_cast<Reader*>(user)->characters(s, len);
}
static void onStartCdata(void* user)
{
    static_cast<Reader*>(user)->startCdata();
}
static void onEndCdata(void* user)
{
    static_cast<Reader*>(user)->endCdata();
}
static void onComment(void* user, const XML_Char* data)
{
    static_cast<Reader*>(user)->comment(data);
}
static void onPI(void* user, const XML_Char* target, const XML_Char* data)
{
    static_cast<Reader*>(user)->processingInstruction(target, data);
}
static void onDeclaration(void* user, const XML_Char* version, const XML_Char*, int)
{
    if (version != nullptr)
        static_cast<Reader*>(user)->version = wxString::FromUTF8(version);
}
}

}  // namespace

bool talDocumentReader::parse(const char* data, std::size_t size, wxXmlDocument& document, Journals& journals,
                              bool& entriesRepaired)
{
    journals.clear();
    entriesRepaired = false;
    auto* documentNode = new wxXmlNode(wxXML_DOCUMENT_NODE, wxString());
    Reader reader(documentNode, journals);

    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetCdataSectionHandler(parser, onStartCdata, onEndCdata);
    XML_SetCommentHandler(parser, onComment);
    XML_SetProcessingInstructionHandler(parser, onPI);
    XML_SetXmlDeclHandler(parser, onDeclaration);

    bool ok = true;
    std::size_t offset = 0;
    const std::size_t chunk = std::size_t(1) << 30;
    do {
        const std::size_t n = std::min(chunk, size - offset);
        const bool last = offset + n == size;
        if (XML_Parse(parser, data + offset, static_cast<int>(n), last ? 1 : 0) != XML_STATUS_OK) {
            wxLogError(_("XML parsing error: '%s' at line %d"), XML_ErrorString(XML_GetErrorCode(parser)),
                       static_cast<int>(XML_GetCurrentLineNumber(parser)));
            ok = false;
            break;
        }
        offset += n;
    } while (offset < size);
    XML_ParserFree(parser);
    reader.flushText();

    if (!ok || documentNode->GetChildren() == nullptr) {
        delete documentNode;
        journals.clear();
        document = wxXmlDocument();
        return false;
    }
    document = wxXmlDocument();
    document.SetDocumentNode(documentNode);
    document.SetVersion(reader.version.empty() ? wxString("1.0") : reader.version);
    // Documents are always written back as UTF-8, whatever they were read from.
    document.SetFileEncoding("UTF-8");
    entriesRepaired = reader.repaired();
    return true;
}
