#include "document/talDocumentReader.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include <expat.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/thread.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talContainers.h"
#include "document/talModelRules.h"

namespace {

// One attribute as either parser gives it.
struct Attribute {
    const char* name;
    std::size_t nameLength;
    const char* value;
    std::size_t valueLength;
};

// Attributes of an "article" (or of one of its older "version" children) that reading uses.
enum ArticleSlot { A_CODE, A_LIBELLE, A_LETTRAGE, A_DELETED, A_RECORD, A_VALUE, A_VALIDATED, A_EXPANDED,
                   A_REFERENCE, A_LABEL, A_NUMBER, A_MODIFIED, A_COUNT };
constexpr std::string_view kArticleNames[A_COUNT] = {"code",       "libelle",   "lettrage",  "deleted",
                                                     "recordDate", "valueDate", "validated", "expanded",
                                                     "reference",  "label",     "number",    "modified"};

enum LineSlot { L_LABEL, L_REFERENCE, L_LETTRAGE, L_ECHEANCE, L_TYPE, L_NUMBER, L_DELETED, L_VALUE, L_COUNT };
constexpr std::string_view kLineNames[L_COUNT] = {"label", "reference", "lettrage", "echeance",
                                                  "type",  "number",    "deleted",  "value"};

// Attribute names are a few characters long: compared in place, not through memcmp.
bool isNamed(const Attribute& a, std::string_view name)
{
    if (a.nameLength != name.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (a.name[i] != name[i])
            return false;
    return true;
}

// The values are views: into the text itself when it outlives the entry (the fast
// route), else into the owned copies (expat's strings last one callback).
template <std::size_t N>
struct RawAttributes {
    std::array<bool, N> has{};
    std::array<std::string_view, N> value;
    std::array<std::string, N> owned;

    void reset()
    {
        has.fill(false);
    }
    void read(const Attribute* attributes, std::size_t count, const std::string_view (&names)[N], bool stable)
    {
        reset();
        // Attributes come in the order the program writes them: try the next name first.
        std::size_t hint = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const Attribute& a = attributes[k];
            for (std::size_t step = 0; step < N; ++step) {
                const std::size_t i = (hint + step) % N;
                if (!isNamed(a, names[i]))
                    continue;
                has[i] = true;
                if (stable) {
                    value[i] = std::string_view(a.value, a.valueLength);
                } else {
                    owned[i].assign(a.value, a.valueLength);
                    value[i] = owned[i];
                }
                hint = i + 1;
                break;
            }
        }
    }
    void set(std::size_t i, std::string_view text)
    {
        if (!has[i]) {
            has[i] = true;
            value[i] = text;
        }
    }
};

struct RawTag {
    bool hasValue = false;
    std::string_view value;
    std::string owned;
};

// Deques, not vectors: growing must not move the owned copies the views point into.
struct RawLine {
    RawAttributes<L_COUNT> attributes;
    std::deque<RawTag> tags;
    std::size_t tagCount = 0;
};

// Reused from entry to entry, so reading allocates only what the entries keep.
struct RawLines {
    std::deque<RawLine> lines;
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

// Both routes give valid UTF-8 (expat checks it, the fast route checks the whole
// text first), so short texts are decoded here without the toolkit's checks.
wxString toText(const char* p, std::size_t n)
{
    if (n == 0)
        return wxString();
    if (n > 256)
        return wxString::FromUTF8(p, n);
    wchar_t wide[256];
    std::size_t out = 0;
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n;) {
        const unsigned c = u[i];
        if (c < 0x80) {
            wide[out++] = static_cast<wchar_t>(c);
            ++i;
        } else if (c >= 0xC2 && c < 0xE0 && i + 1 < n) {
            wide[out++] = static_cast<wchar_t>((c & 0x1F) << 6 | (u[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < n) {
            wide[out++] = static_cast<wchar_t>((c & 0x0F) << 12 | (u[i + 1] & 0x3F) << 6 | (u[i + 2] & 0x3F));
            i += 3;
        } else if (c >= 0xF0 && c < 0xF5 && i + 3 < n) {
            wide[out++] = static_cast<wchar_t>((c & 0x07) << 18 | (u[i + 1] & 0x3F) << 12 | (u[i + 2] & 0x3F) << 6
                                               | (u[i + 3] & 0x3F));
            i += 4;
        } else {
            return wxString::FromUTF8(p, n);
        }
    }
    return wxString(wide, out);
}

wxString toText(std::string_view s)
{
    return toText(s.data(), s.size());
}

bool isWhiteOnly(const char* s, std::size_t len)
{
    for (std::size_t i = 0; i < len; ++i)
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

    // stable: the attribute values stay valid until the whole text is read.
    void startElement(const char* name, std::size_t nameLength, const Attribute* attributes, std::size_t count,
                      bool stable);
    void endElement();
    void characters(const char* s, std::size_t len);
    void startCdata();
    void endCdata();
    void comment(const char* data, std::size_t len);
    void processingInstruction(const char* target, std::size_t targetLength, const char* data, std::size_t len);
    void flushText();

private:
    void insert(wxXmlNode* child)
    {
        m_node->InsertChildAfter(child, m_lastChild);
        m_lastChild = child;
    }
    bool isJournalElement(const wxXmlNode* node) const;
    void startEntryElement(const char* name, std::size_t nameLength, const Attribute* attributes, std::size_t count,
                           bool stable);
    void finishArticle();
    std::unique_ptr<talArticle> buildEntry(RawAttributes<A_COUNT>& attributes, RawLines& lines);
    bool readLine(RawLine& raw, talArticle& entry, double& runningSum);
    wxDateTime isoDay(const RawAttributes<A_COUNT>& attributes, std::size_t slot);
    bool validatedByAge(const wxDateTime& recordDate);
    wxDateTime dueDate(std::string_view text);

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
    std::deque<RawVersion> m_versions;
    std::size_t m_versionCount = 0;
    RawLine* m_line = nullptr;
    bool m_repaired = false;

    const wxDateTime m_today;
    std::unordered_map<int, wxDateTime> m_days;
    std::unordered_map<wxLongLong_t, bool> m_oldEnough;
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

void Reader::startElement(const char* name, std::size_t nameLength, const Attribute* attributes,
                          std::size_t count, bool stable)
{
    if (!m_roles.empty()) {
        startEntryElement(name, nameLength, attributes, count, stable);
        return;
    }
    flushText();
    const std::string_view tag(name, nameLength);
    if (tag == "article" && m_journal != nullptr && m_node == m_journal->getNode()) {
        m_roles.push_back(Role::Article);
        m_article.read(attributes, count, kArticleNames, stable);
        m_lines.count = 0;
        m_versionCount = 0;
        m_line = nullptr;
        m_lastAsText = nullptr;
        return;
    }
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, toText(name, nameLength));
    for (std::size_t k = 0; k < count; ++k) {
        const Attribute& a = attributes[k];
        node->AddAttribute(toText(a.name, a.nameLength), toText(a.value, a.valueLength));
    }
    insert(node);
    m_lastAsText = nullptr;
    m_lastChild = nullptr;
    m_node = node;
    if (isJournalElement(node)) {
        m_journals.push_back(std::make_unique<talJrnData>(node, node->GetAttribute("nom")));
        m_journal = m_journals.back().get();
    }
}

void Reader::startEntryElement(const char* name, std::size_t nameLength, const Attribute* attributes,
                               std::size_t count, bool stable)
{
    const std::string_view tag(name, nameLength);
    const Role parent = m_roles.back();
    Role role = Role::Ignored;
    if (parent == Role::Article && tag == "mouvement") {
        role = Role::Line;
        m_line = &m_lines.next();
        m_line->attributes.read(attributes, count, kLineNames, stable);
    } else if (parent == Role::Article && tag == "version") {
        role = Role::Version;
        if (m_versionCount == m_versions.size())
            m_versions.emplace_back();
        RawVersion& version = m_versions[m_versionCount++];
        version.attributes.read(attributes, count, kArticleNames, stable);
        version.lines.count = 0;
    } else if (parent == Role::Version && tag == "mouvement") {
        role = Role::Line;
        m_line = &m_versions[m_versionCount - 1].lines.next();
        m_line->attributes.read(attributes, count, kLineNames, stable);
    } else if (parent == Role::Line && tag == "attributs") {
        role = Role::Attributs;
    } else if (parent == Role::Attributs && tag == "attribut" && m_line != nullptr) {
        role = Role::Attribut;
        if (m_line->tagCount == m_line->tags.size())
            m_line->tags.emplace_back();
        RawTag& rawTag = m_line->tags[m_line->tagCount++];
        rawTag.hasValue = false;
        for (std::size_t k = 0; k < count; ++k) {
            if (!isNamed(attributes[k], "value"))
                continue;
            rawTag.hasValue = true;
            if (stable) {
                rawTag.value = std::string_view(attributes[k].value, attributes[k].valueLength);
            } else {
                rawTag.owned.assign(attributes[k].value, attributes[k].valueLength);
                rawTag.value = rawTag.owned;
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

void Reader::characters(const char* s, std::size_t len)
{
    if (!m_roles.empty())
        return;
    if (m_lastAsText != nullptr) {
        m_pendingText += toText(s, len);
    } else if (!isWhiteOnly(s, len)) {
        auto* text = new wxXmlNode(wxXML_TEXT_NODE, "text", toText(s, len));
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

void Reader::comment(const char* data, std::size_t len)
{
    if (!m_roles.empty())
        return;
    flushText();
    insert(new wxXmlNode(wxXML_COMMENT_NODE, "comment", toText(data, len)));
    m_lastAsText = nullptr;
}

void Reader::processingInstruction(const char* target, std::size_t targetLength, const char* data,
                                   std::size_t len)
{
    if (!m_roles.empty())
        return;
    flushText();
    insert(new wxXmlNode(wxXML_PI_NODE, toText(target, targetLength), toText(data, len)));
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
    const std::string_view text = attributes.value[slot];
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
    const wxLongLong_t key = recordDate.GetValue().GetValue();
    const auto found = m_oldEnough.find(key);
    if (found != m_oldEnough.end())
        return found->second;
    wxDateTime later = recordDate;
    later.Add(wxDateSpan::Month());
    const bool old = later.IsEarlierThan(m_today);
    m_oldEnough.emplace(key, old);
    return old;
}

wxDateTime Reader::dueDate(std::string_view view)
{
    const std::string text(view);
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
        attributes.value[A_LIBELLE] = attributes.value[A_REFERENCE];
        attributes.has[A_REFERENCE] = false;
    }
    if (attributes.has[A_LABEL]) {
        attributes.has[A_CODE] = true;
        attributes.value[A_CODE] = attributes.value[A_LABEL];
        attributes.has[A_LABEL] = false;
    }

    // Missing or malformed attributes are reported by the program's own attribute readers.
    const wxXmlNode missing;
    auto text = [&](std::size_t slot) {
        wxString value;
        if (attributes.has[slot])
            value = toText(attributes.value[slot]);
        else
            talFastGetString(&missing, kArticleNames[slot].data(), value, wxString());
        return value;
    };
    auto flag = [&](std::size_t slot) {
        bool value = false;
        if (!attributes.has[slot]) {
            talFastGetBool(&missing, kArticleNames[slot].data(), value, wxString());
            return value;
        }
        const std::string_view raw = attributes.value[slot];
        if (raw == "true" || raw == "false")
            return raw == "true";
        wxXmlNode holder(wxXML_ELEMENT_NODE, "article");
        holder.AddAttribute(kArticleNames[slot].data(), toText(raw));
        talFastGetBool(&holder, kArticleNames[slot].data(), value, wxString());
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
    entry->getMouvements().reserve(lines.count);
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
        wxLogError("%s", wxString::FromUTF8("Données corrompues: attribut ") + kLineNames[slot].data()
                             + wxString::FromUTF8(" non trouvé sur un mouvement"));
        return wxString();
    };
    wxString label = text(L_LABEL);
    wxString reference = text(L_REFERENCE);
    wxString lettrage = text(L_LETTRAGE);
    wxDateTime echeance;
    if (!a.has[L_ECHEANCE])
        text(L_ECHEANCE);   // reports it missing
    else if (!a.value[L_ECHEANCE].empty())
        echeance = dueDate(a.value[L_ECHEANCE]);

    // A line of no known side is kept on the debit side; its amount never enters the sum.
    talMouvementType side = TAL_MVT_DEBIT;
    bool knownSide = false;
    wxString number;
    wxString value;
    if (!a.has[L_TYPE]) {
        wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°24p: Attribut type manquant sur une balise mouvement")));
    } else {
        const std::string_view type = a.value[L_TYPE];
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

void finishDocument(wxXmlNode* documentNode, const Reader& reader, wxXmlDocument& document, bool& entriesRepaired)
{
    document = wxXmlDocument();
    document.SetDocumentNode(documentNode);
    document.SetVersion(reader.version.empty() ? wxString("1.0") : reader.version);
    // Documents are always written back as UTF-8, whatever they were read from.
    document.SetFileEncoding("UTF-8");
    entriesRepaired = reader.repaired();
}

// ---------------------------------------------------------------------------
// The streaming route: expat.

struct ExpatContext {
    Reader* reader;
    std::vector<Attribute> attributes;
};

extern "C" {
static void onStart(void* user, const XML_Char* name, const XML_Char** atts)
{
    auto* context = static_cast<ExpatContext*>(user);
    context->attributes.clear();
    for (const char** a = atts; *a; a += 2)
        context->attributes.push_back({a[0], std::strlen(a[0]), a[1], std::strlen(a[1])});
    context->reader->startElement(name, std::strlen(name), context->attributes.data(), context->attributes.size(),
                                  false);
}
static void onEnd(void* user, const XML_Char*)
{
    static_cast<ExpatContext*>(user)->reader->endElement();
}
static void onText(void* user, const XML_Char* s, int len)
{
    static_cast<ExpatContext*>(user)->reader->characters(s, static_cast<std::size_t>(len));
}
static void onStartCdata(void* user)
{
    static_cast<ExpatContext*>(user)->reader->startCdata();
}
static void onEndCdata(void* user)
{
    static_cast<ExpatContext*>(user)->reader->endCdata();
}
static void onComment(void* user, const XML_Char* data)
{
    static_cast<ExpatContext*>(user)->reader->comment(data, std::strlen(data));
}
static void onPI(void* user, const XML_Char* target, const XML_Char* data)
{
    static_cast<ExpatContext*>(user)->reader->processingInstruction(target, std::strlen(target), data,
                                                                    std::strlen(data));
}
static void onDeclaration(void* user, const XML_Char* version, const XML_Char*, int)
{
    if (version != nullptr)
        static_cast<ExpatContext*>(user)->reader->version = wxString::FromUTF8(version);
}
}

bool parseWithExpat(const char* data, std::size_t size, Reader& reader)
{
    ExpatContext context{&reader, {}};
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &context);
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
    return ok;
}

// ---------------------------------------------------------------------------
// The fast route: the text parsed in place, with every check expat makes on the
// forms it reads. Whenever one fails, the streaming route reads the text again
// and words the error.

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// UTF-8 made of XML characters only: no control character but tab and line ends,
// no surrogate, no U+FFFE or U+FFFF, no overlong or truncated sequence.
bool isXmlUtf8(const char* data, std::size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    while (p < end) {
#if defined(__SSE2__)
        // Sixteen bytes at a time: as signed bytes, both the controls and the
        // bytes of multi-byte characters are below 0x20.
        if (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const int marks = _mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
            if (marks == 0) {
                p += 16;
                continue;
            }
            p += __builtin_ctz(static_cast<unsigned>(marks));
        }
#endif
        const unsigned c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            ++p;
            continue;
        }
        std::size_t n = 0;
        std::uint32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - p) < n)
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            code = code << 6 | (p[k] & 0x3F);
        }
        if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF))
            || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
            return false;
        p += n;
    }
    return true;
}

bool startsWith(const char* p, const char* end, std::string_view prefix)
{
    return static_cast<std::size_t>(end - p) >= prefix.size() && std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

const char* find(const char* p, const char* end, std::string_view what)
{
    const std::string_view text(p, static_cast<std::size_t>(end - p));
    const std::size_t at = text.find(what);
    return at == std::string_view::npos ? nullptr : p + at;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i])
            return false;
    }
    return true;
}

// Before the root element: an optional declaration that names no encoding but
// UTF-8, then comments, processing instructions and white space; after it,
// comments, processing instructions and white space. A document type or stray
// text goes to expat.
bool hasPlainProlog(const char* p, const char* end)
{
    if (startsWith(p, end, "<?xml") && end - p > 5 && isSpace(p[5])) {
        const char* close = find(p, end, "?>");
        if (close == nullptr)
            return false;
        const std::string_view declaration(p, static_cast<std::size_t>(close - p));
        const std::size_t at = declaration.find("encoding");
        if (at != std::string_view::npos) {
            std::size_t i = at + 8;
            while (i < declaration.size() && isSpace(declaration[i]))
                ++i;
            if (i >= declaration.size() || declaration[i] != '=')
                return false;
            ++i;
            while (i < declaration.size() && isSpace(declaration[i]))
                ++i;
            if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
                return false;
            const std::size_t closing = declaration.find(declaration[i], i + 1);
            if (closing == std::string_view::npos
                || !equalsIgnoringAsciiCase(declaration.substr(i + 1, closing - i - 1), "utf-8"))
                return false;
        }
        p = close + 2;
    }
    for (;;) {
        while (p < end && isSpace(*p))
            ++p;
        if (startsWith(p, end, "<!--")) {
            const char* close = find(p + 4, end, "-->");
            if (close == nullptr)
                return false;
            p = close + 3;
        } else if (startsWith(p, end, "<?")) {
            // A declaration anywhere but at the very start is an error expat words.
            if (startsWith(p, end, "<?xml") && end - p > 5 && (isSpace(p[5]) || p[5] == '?'))
                return false;
            const char* close = find(p + 2, end, "?>");
            if (close == nullptr)
                return false;
            p = close + 2;
        } else {
            return end - p > 1 && p[0] == '<' && p[1] != '!' && p[1] != '/' && p[1] != '?' && !isSpace(p[1]);
        }
    }
}

bool hasPlainEpilog(const char* begin, const char* end)
{
    for (;;) {
        while (end > begin && isSpace(end[-1]))
            --end;
        const std::string_view text(begin, static_cast<std::size_t>(end - begin));
        std::size_t open = std::string_view::npos;
        if (text.size() >= 3 && text.substr(text.size() - 3) == "-->")
            open = text.rfind("<!--", text.size() - 3);
        else if (text.size() >= 2 && text.substr(text.size() - 2) == "?>")
            open = text.rfind("<?", text.size() - 2);
        else
            return !text.empty() && text.back() == '>';
        if (open == std::string_view::npos)
            return false;
        end = begin + open;
    }
}

bool isXmlChar(std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

std::size_t encodeUtf8(std::uint32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// The reference at p ("&...;", one of the five predefined entities or a character
// reference to an XML character): its UTF-8 bytes go to out (at most 4, never more
// than the reference's own length) and p moves past it. 0 when it is not one.
std::size_t decodeReference(const char*& p, char* out)
{
    const char* q = p + 1;
    const char* semicolon = q;
    while (*semicolon != '\0' && *semicolon != ';' && semicolon - q < 12)
        ++semicolon;
    if (*semicolon != ';')
        return 0;
    const std::string_view name(q, static_cast<std::size_t>(semicolon - q));
    char c = 0;
    if (name == "lt")
        c = '<';
    else if (name == "gt")
        c = '>';
    else if (name == "amp")
        c = '&';
    else if (name == "apos")
        c = '\'';
    else if (name == "quot")
        c = '"';
    if (c != 0) {
        out[0] = c;
        p = semicolon + 1;
        return 1;
    }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    const bool hex = name[1] == 'x';
    std::size_t i = hex ? 2 : 1;
    if (i >= name.size())
        return 0;
    std::uint32_t code = 0;
    for (; i < name.size(); ++i) {
        const char d = name[i];
        std::uint32_t digit = 0;
        if (d >= '0' && d <= '9')
            digit = static_cast<std::uint32_t>(d - '0');
        else if (hex && d >= 'a' && d <= 'f')
            digit = static_cast<std::uint32_t>(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F')
            digit = static_cast<std::uint32_t>(d - 'A' + 10);
        else
            return 0;
        code = code * (hex ? 16 : 10) + digit;
        if (code > 0x10FFFF)
            return 0;
    }
    if (!isXmlChar(code))
        return 0;
    p = semicolon + 1;
    return encodeUtf8(code, out);
}

// The bytes that end a plain run of an attribute value.
struct AttributeStops {
    bool stop[256] = {};
    constexpr AttributeStops()
    {
        for (char c : {'\0', '&', '<', '\t', '\n', '\r'})
            stop[static_cast<unsigned char>(c)] = true;
    }
};
constexpr AttributeStops kAttributeStops;

// An attribute value as expat gives it, decoded in place: references replaced,
// tabs and line ends read as spaces. False when expat would refuse it.
bool decodeAttribute(char* value, std::size_t& length)
{
    char* p = value;
    while (!kAttributeStops.stop[static_cast<unsigned char>(*p)])
        ++p;
    if (*p == '\0') {
        length = static_cast<std::size_t>(p - value);
        return true;
    }
    char* out = p;
    const char* in = p;
    while (*in != '\0') {
        const char c = *in;
        if (c == '<') {
            return false;
        } else if (c == '&') {
            char bytes[4];
            const std::size_t n = decodeReference(in, bytes);
            if (n == 0)
                return false;
            std::memcpy(out, bytes, n);
            out += n;
        } else if (c == '\t' || c == '\n' || c == '\r') {
            *out++ = ' ';
            in += (c == '\r' && in[1] == '\n') ? 2 : 1;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
    length = static_cast<std::size_t>(out - value);
    return true;
}

// Line ends as expat reports them in comments and instructions.
std::size_t normaliseLineEnds(char* text)
{
    // Untouched when there is nothing to change (an empty value may be read-only).
    const char* first = std::strchr(text, '\r');
    if (first == nullptr)
        return std::strlen(text);
    char* out = text + (first - text);
    for (const char* in = first; *in != '\0';) {
        if (*in == '\r') {
            *out++ = '\n';
            in += in[1] == '\n' ? 2 : 1;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
    return static_cast<std::size_t>(out - text);
}

// The bytes a name may start with (1) and go on with (2); every byte of a
// multi-byte character counts (expat's finer rules for those are not applied).
struct NameBytes {
    unsigned char kind[256] = {};
    constexpr NameBytes()
    {
        for (int c = 0; c < 256; ++c) {
            const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
            const bool inside = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
            kind[c] = static_cast<unsigned char>(start ? 1 : inside ? 2 : 0);
        }
    }
};
constexpr NameBytes kNameBytes;

bool isNameStart(unsigned char c)
{
    return kNameBytes.kind[c] == 1;
}

bool isNameChar(unsigned char c)
{
    return kNameBytes.kind[c] != 0;
}

// The fast route's parser: one pass over the text, in place, for the XML the
// program writes and its usual variants (elements, attributes in either quotes,
// references, text, comments, instructions, data sections, a declaration at the
// start). Whatever else it meets, or anything not well-formed, makes it give up
// (false) and the streaming route read the text instead.
class Tokenizer {
public:
    Tokenizer(char* begin, char* end, Reader& reader) : m_p(begin), m_end(end), m_reader(reader) {}

    bool document();

private:
    bool at(std::string_view what) const
    {
        return static_cast<std::size_t>(m_end - m_p) >= what.size() && std::memcmp(m_p, what.data(), what.size()) == 0;
    }
    void skipSpaces()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }
    // A name at the cursor (empty when there is none).
    std::string_view name()
    {
        const char* start = m_p;
        if (m_p < m_end && isNameStart(static_cast<unsigned char>(*m_p))) {
            ++m_p;
            while (m_p < m_end && isNameChar(static_cast<unsigned char>(*m_p)))
                ++m_p;
        }
        return std::string_view(start, static_cast<std::size_t>(m_p - start));
    }
    bool declaration();
    bool content();
    bool startTag();
    bool endTag();
    bool comment();
    bool instruction();
    bool dataSection();
    bool text(char* begin, char* end);
    // A quoted value at the cursor, zero-terminated in place; false when there is none.
    bool quoted(char*& value);
    // "= value" after an attribute's name, white space allowed around the sign.
    bool assigned(char*& value);

    char* m_p;
    char* m_end;
    Reader& m_reader;
    std::vector<Attribute> m_attributes;
    std::vector<std::string_view> m_open;
};

bool Tokenizer::quoted(char*& value)
{
    if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
        return false;
    const char quote = *m_p++;
    value = m_p;
    char* close = static_cast<char*>(std::memchr(m_p, quote, static_cast<std::size_t>(m_end - m_p)));
    if (close == nullptr)
        return false;
    *close = '\0';
    m_p = close + 1;
    return true;
}

bool Tokenizer::assigned(char*& value)
{
    skipSpaces();
    if (m_p >= m_end || *m_p != '=')
        return false;
    ++m_p;
    skipSpaces();
    return quoted(value);
}

bool Tokenizer::document()
{
    if (at("<?xml") && m_end - m_p > 5 && isSpace(m_p[5]) && !declaration())
        return false;
    bool rootSeen = false;
    for (;;) {
        skipSpaces();
        if (m_p >= m_end)
            return rootSeen;
        if (at("<!--")) {
            if (!comment())
                return false;
        } else if (at("<?")) {
            if (!instruction())
                return false;
        } else if (!rootSeen && *m_p == '<') {
            rootSeen = true;
            if (!startTag() || !content())
                return false;
        } else {
            return false;   // text, a second root, a document type
        }
    }
}

// version="1.n" [encoding="..."] [standalone="yes|no"], in that order.
bool Tokenizer::declaration()
{
    m_p += 5;
    const std::string_view names[] = {"version", "encoding", "standalone"};
    std::size_t next = 0;
    bool hasVersion = false;
    for (;;) {
        const bool spaced = m_p < m_end && isSpace(*m_p);
        skipSpaces();
        if (at("?>")) {
            m_p += 2;
            return hasVersion;
        }
        if (!spaced)
            return false;
        const std::string_view key = name();
        while (next < 3 && names[next] != key)
            ++next;
        if (next == 3)
            return false;
        char* value = nullptr;
        if (!assigned(value))
            return false;
        const std::string_view text(value);
        if (next == 0) {
            if (text.size() < 3 || text.substr(0, 2) != "1." || text.find_first_not_of("0123456789", 2) != std::string_view::npos)
                return false;
            m_reader.version = toText(text);
            hasVersion = true;
        } else if (next == 2 && text != "yes" && text != "no") {
            return false;
        }
        ++next;
    }
}

// From after a start tag to the end of the document's root element.
bool Tokenizer::content()
{
    while (!m_open.empty()) {
        char* run = m_p;
        char* stop = static_cast<char*>(std::memchr(m_p, '<', static_cast<std::size_t>(m_end - m_p)));
        if (stop == nullptr)
            return false;
        if (stop > run && !text(run, stop))
            return false;
        m_p = stop;
        bool ok = false;
        if (m_p[1] == '/')
            ok = endTag();
        else if (at("<!--"))
            ok = comment();
        else if (at("<![CDATA["))
            ok = dataSection();
        else if (m_p[1] == '?')
            ok = instruction();
        else
            ok = startTag();
        if (!ok)
            return false;
    }
    return true;
}

bool Tokenizer::startTag()
{
    ++m_p;
    const std::string_view tag = name();
    if (tag.empty())
        return false;
    m_attributes.clear();
    for (;;) {
        const bool spaced = m_p < m_end && isSpace(*m_p);
        skipSpaces();
        if (m_p >= m_end)
            return false;
        if (*m_p == '>' || at("/>"))
            break;
        if (!spaced)
            return false;
        const std::string_view key = name();
        if (key.empty())
            return false;
        char* value = nullptr;
        std::size_t length = 0;
        if (!assigned(value) || !decodeAttribute(value, length))
            return false;
        for (const Attribute& other : m_attributes)
            if (other.nameLength == key.size() && std::memcmp(other.name, key.data(), key.size()) == 0)
                return false;
        m_attributes.push_back({key.data(), key.size(), value, length});
    }
    const bool empty = *m_p == '/';
    m_p += empty ? 2 : 1;
    m_reader.startElement(tag.data(), tag.size(), m_attributes.data(), m_attributes.size(), true);
    if (empty)
        m_reader.endElement();
    else
        m_open.push_back(tag);
    return true;
}

bool Tokenizer::endTag()
{
    m_p += 2;
    const std::string_view tag = name();
    skipSpaces();
    if (m_open.empty() || tag != m_open.back() || m_p >= m_end || *m_p != '>')
        return false;
    ++m_p;
    m_open.pop_back();
    m_reader.endElement();
    return true;
}

bool Tokenizer::comment()
{
    char* data = m_p + 4;
    const char* dashes = find(data, m_end, "--");
    if (dashes == nullptr || dashes + 2 >= m_end || dashes[2] != '>')
        return false;   // "--" inside, or a comment that does not end
    char* close = data + (dashes - data);
    *close = '\0';
    m_p = close + 3;
    const std::size_t length = normaliseLineEnds(data);
    if (length > 0 && data[length - 1] == '-')
        return false;
    m_reader.comment(data, length);
    return true;
}

bool Tokenizer::instruction()
{
    m_p += 2;
    const std::string_view target = name();
    if (target.empty() || equalsIgnoringAsciiCase(target, "xml"))
        return false;
    if (!at("?>") && (m_p >= m_end || !isSpace(*m_p)))
        return false;
    skipSpaces();
    char* data = m_p;
    const char* close = find(data, m_end, "?>");
    if (close == nullptr)
        return false;
    char* stop = data + (close - data);
    *stop = '\0';
    m_p = stop + 2;
    const std::size_t length = normaliseLineEnds(data);
    m_reader.processingInstruction(target.data(), target.size(), data, length);
    return true;
}

bool Tokenizer::dataSection()
{
    char* data = m_p + 9;
    const char* close = find(data, m_end, "]]>");
    if (close == nullptr)
        return false;
    char* stop = data + (close - data);
    *stop = '\0';
    m_p = stop + 3;
    const std::size_t length = normaliseLineEnds(data);
    m_reader.startCdata();
    if (length > 0)
        m_reader.characters(data, length);
    m_reader.endCdata();
    return true;
}

// Character data in the pieces expat reports it in (a run of characters, each line
// end, each reference), since the reader drops leading white-space pieces as the
// toolkit's loader does.
bool Tokenizer::text(char* begin, char* end)
{
    const char* p = begin;
    while (p < end) {
        if (*p == '\n' || *p == '\r') {
            m_reader.characters("\n", 1);
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        } else if (*p == '&') {
            char bytes[4];
            const std::size_t n = decodeReference(p, bytes);
            if (n == 0 || p > end)
                return false;
            m_reader.characters(bytes, n);
        } else {
            const char* run = p;
            while (p < end && *p != '\n' && *p != '\r' && *p != '&') {
                if (*p == ']' && end - p >= 3 && p[1] == ']' && p[2] == '>')
                    return false;
                ++p;
            }
            m_reader.characters(run, static_cast<std::size_t>(p - run));
        }
    }
    return true;
}

// Holds back what is logged while the fast route reads: its messages (damaged
// entries) are told when it succeeds, and dropped when the streaming route reads
// the text again and tells them itself.
class HeldLog : public wxLog {
public:
    HeldLog() : m_main(wxThread::IsMain())
    {
        m_previous = m_main ? wxLog::SetActiveTarget(this) : wxLog::SetThreadActiveTarget(this);
    }
    ~HeldLog() override { restore(); }
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

    void release()
    {
        restore();
        for (const Record& record : m_records)
            wxLog::OnLog(record.level, record.text, record.info);
        m_records.clear();
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override
    {
        m_records.push_back({level, msg, info});
    }

private:
    struct Record {
        wxLogLevel level;
        wxString text;
        wxLogRecordInfo info;
    };
    void restore()
    {
        if (m_restored)
            return;
        m_restored = true;
        if (m_main)
            wxLog::SetActiveTarget(m_previous);
        else
            wxLog::SetThreadActiveTarget(m_previous);
    }

    bool m_main;
    bool m_restored = false;
    wxLog* m_previous = nullptr;
    std::vector<Record> m_records;
};

// The fast route: false (nothing kept, nothing told) when the text must go through expat.
bool parseFastRoute(talTextBuffer& text, wxXmlDocument& document, talDocumentReader::Journals& journals,
                    bool& entriesRepaired)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (startsWith(begin, end, "\xEF\xBB\xBF"))
        begin += 3;
    if (!isXmlUtf8(begin, static_cast<std::size_t>(end - begin)) || !hasPlainProlog(begin, end)
        || !hasPlainEpilog(begin, end))
        return false;

    auto* documentNode = new wxXmlNode(wxXML_DOCUMENT_NODE, wxString());
    bool ok = false;
    HeldLog held;
    {
        Reader reader(documentNode, journals);
        Tokenizer tokenizer(text.data() + (begin - text.data()), text.data() + text.size(), reader);
        ok = tokenizer.document();
        if (ok) {
            reader.flushText();
            finishDocument(documentNode, reader, document, entriesRepaired);
        }
    }
    if (!ok) {
        journals.clear();
        delete documentNode;
        return false;
    }
    held.release();
    return true;
}

bool parseStreamingInto(const char* data, std::size_t size, wxXmlDocument& document,
                        talDocumentReader::Journals& journals, bool& entriesRepaired)
{
    auto* documentNode = new wxXmlNode(wxXML_DOCUMENT_NODE, wxString());
    Reader reader(documentNode, journals);
    const bool ok = parseWithExpat(data, size, reader);
    if (!ok || documentNode->GetChildren() == nullptr) {
        delete documentNode;
        journals.clear();
        document = wxXmlDocument();
        return false;
    }
    finishDocument(documentNode, reader, document, entriesRepaired);
    return true;
}

// Room for the entries and their posting, about four and a half times the text
// (the container readers took six times, the text included: that room is kept).
void prepareHeap(std::size_t textSize)
{
    talReserveHeap(textSize / 2 * 9);
}

}  // namespace

bool talDocumentReader::parseStreaming(const char* data, std::size_t size, wxXmlDocument& document,
                                       Journals& journals, bool& entriesRepaired)
{
    journals.clear();
    entriesRepaired = false;
    return parseStreamingInto(data, size, document, journals, entriesRepaired);
}

bool talDocumentReader::parseFast(talTextBuffer& text, wxXmlDocument& document, Journals& journals,
                                  bool& entriesRepaired)
{
    journals.clear();
    entriesRepaired = false;
    return parseFastRoute(text, document, journals, entriesRepaired);
}

bool talDocumentReader::parseText(talTextBuffer& text, const Reread& reread, wxXmlDocument& document,
                                  Journals& journals, bool& entriesRepaired)
{
    journals.clear();
    entriesRepaired = false;
    prepareHeap(text.size());
    if (parseFastRoute(text, document, journals, entriesRepaired))
        return true;
    // The fast route may have written into the text: expat reads it as it was.
    if (!reread || !reread(text)) {
        wxLogError(_("XML parsing error: '%s' at line %d"), "not well-formed (invalid token)", 1);
        document = wxXmlDocument();
        return false;
    }
    return parseStreamingInto(text.data(), text.size(), document, journals, entriesRepaired);
}

bool talDocumentReader::parse(const char* data, std::size_t size, wxXmlDocument& document, Journals& journals,
                              bool& entriesRepaired)
{
    talTextBuffer text(size);
    if (!text.isOk())
        return parseStreaming(data, size, document, journals, entriesRepaired);
    auto copy = [data, size](talTextBuffer& buffer) {
        if (size > 0)
            std::memcpy(buffer.data(), data, size);
        buffer.setSize(size);
        return true;
    };
    copy(text);
    return parseText(text, copy, document, journals, entriesRepaired);
}
