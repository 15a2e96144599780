/*
 * Reads a journal's entries from XML that arrives one element at a time, turning each "article"
 * element into a talArticle. beginArticle resets the per-entry state and pushes the article's
 * role. startElement gives each child a role from its parent's role and its tag, storing
 * attributes of lines, versions and tags in reused slots; it returns true when it picks a list
 * (m_keptTarget) for an unknown element or a version, and keep then appends that element to the
 * list. endElement pops roles and reports the article's end, and finishArticle then builds the
 * entry through buildEntry and readLine. Per-reader caches of days, due dates and ages spare
 * repeated parsing across entries.
 */
#include "document/talEntryReader.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talContainers.h"
#include "document/talModelRules.h"

namespace {

wxString toText(std::string_view s)
{
    return talXmlText(s.data(), s.size());
}

// A text of the document quoted in a message: whole when short, else its first
// characters and "…" (a damaged value may be megabytes long).
wxString quoted(std::string_view s)
{
    // The limit counts bytes, not characters, so a text of 80 bytes is shown whole even if it
    // holds fewer than 80 characters.
    constexpr std::size_t kShown = 80;
    if (s.size() <= kShown)
        return toText(s);
    // Backs up over UTF-8 continuation bytes (10xxxxxx) so the cut never splits a character: if
    // byte 80 is the second byte of "é", cut becomes 79 and the whole "é" is dropped.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut;
    return toText(s.substr(0, cut)) + wxString::FromUTF8("…");
}

// The side a text names: exactly "debit" or "credit", or one of them in other
// letter cases or with accents ("Crédit", "DÉBIT"). -1 for any other text.
int sideOf(std::string_view text)
{
    // Exact lower-case words, the form the program writes, are matched without building a folded
    // copy.
    if (text == "debit")
        return TAL_MVT_DEBIT;
    if (text == "credit")
        return TAL_MVT_CREDIT;
    std::string plain;
    // Folding stops at eight bytes: "debit" and "credit" are shorter, so a longer text still
    // fails, and a huge damaged value is not copied whole. "Crédit" folds to c, r, e, d, i, t and
    // reads as credit.
    for (std::size_t i = 0; i < text.size() && plain.size() < 8; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'A' && c <= 'Z') {
            plain += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < text.size()) {
            // é è ê ë and their capitals
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            // Any other two-byte letter starting 0xC3 (such as "à" or "ç") ends the reading at
            // once as no side.
            if (!((next >= 0xA8 && next <= 0xAB) || (next >= 0x88 && next <= 0x8B)))
                return -1;
            plain += 'e';
            ++i;
        } else {
            // Other bytes go through unchanged, so any letter outside A–Z and the accented e's
            // leaves plain different from both words.
            plain += static_cast<char>(c);
        }
    }
    if (plain == "debit")
        return TAL_MVT_DEBIT;
    if (plain == "credit")
        return TAL_MVT_CREDIT;
    return -1;
}

// Searches depth first for a "mouvement" element anywhere below an element, so finishArticle can
// warn that an unknown element hides lines that are not read.
bool holdsLines(const wxXmlNode* element)
{
    if (element->GetType() != wxXML_ELEMENT_NODE)
        return false;
    if (element->GetName() == "mouvement")
        return true;
    for (const wxXmlNode* child = element->GetChildren(); child != nullptr; child = child->GetNext())
        if (holdsLines(child))
            return true;
    return false;
}

}  // namespace

// Slots of lines and versions are reused by setting their counts to zero rather than freeing them;
// the Article role pushed here is the bottom of the role stack that endElement empties at the
// article's end.
void talEntryReader::beginArticle(const wxString& journal, const talXmlAttribute* attributes, std::size_t count,
                                  bool stable)
{
    m_roles.push_back(Role::Article);
    m_article.read(attributes, count, kArticleNames, stable);
    m_lines.count = 0;
    m_versionCount = 0;
    m_line = nullptr;
    m_journal = journal;
    m_keptArticle.clear();
    m_keptVersions.clear();
    m_keptTarget = nullptr;
}

// Appends the element to the list startElement chose and clears the choice; without a choice the
// element is destroyed with its unique_ptr.
void talEntryReader::keep(std::unique_ptr<wxXmlNode> element)
{
    if (m_keptTarget != nullptr)
        m_keptTarget->push_back(std::move(element));
    m_keptTarget = nullptr;
}

bool talEntryReader::startElement(const char* name, std::size_t nameLength, const talXmlAttribute* attributes,
                                  std::size_t count, bool stable)
{
    const std::string_view tag(name, nameLength);
    const Role parent = m_roles.back();
    Role role = Role::Ignored;
    KeptElements* keptTarget = nullptr;
    // A line directly under the article belongs to the current form, in m_lines.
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
        keptTarget = &m_keptVersions;
    } else if (parent == Role::Version && tag == "mouvement") {
        role = Role::Line;
        // m_versionCount - 1 is the version just opened, so its lines go into that version's own
        // list.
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
            // A stable attribute buffer outlives the parse, so the view points into it; otherwise
            // the text is copied into owned and the view points there. A repeated "value"
            // attribute leaves the last one.
            if (stable) {
                rawTag.value = std::string_view(attributes[k].value, attributes[k].valueLength);
            } else {
                rawTag.owned.assign(attributes[k].value, attributes[k].valueLength);
                rawTag.value = rawTag.owned;
            }
        }
    } else if (parent == Role::Article) {
        keptTarget = &m_keptArticle;
    } else if (parent == Role::Line && m_line != nullptr) {
        keptTarget = &m_line->kept;
    }
    // The role is pushed even for ignored elements, so each endElement pops the role of its own
    // element.
    m_roles.push_back(role);
    // Inside an element being kept, everything belongs to it.
    if (keptTarget == nullptr || m_keptTarget != nullptr)
        return false;
    m_keptTarget = keptTarget;
    return true;
}

// The stack empties only when the article's own role is popped, so true marks the end of the
// entry.
bool talEntryReader::endElement()
{
    const Role role = m_roles.back();
    m_roles.pop_back();
    if (role == Role::Line)
        m_line = nullptr;
    return m_roles.empty();
}

std::unique_ptr<talArticle> talEntryReader::finishArticle(bool& converted)
{
    // An older entry keeps its latest version, completed as the repair of older
    // documents completes it, and goes after the journal's current entries.
    converted = false;
    RawVersion* kept = nullptr;
    long best = 0;
    // Keeps the version with the greatest readable number above zero, the first one on ties;
    // versions numbered 2, 5 and 3 keep 5.
    for (std::size_t v = 0; v < m_versionCount; ++v) {
        RawVersion& version = m_versions[v];
        long number = 0;
        if (talReadVersionNumber(version.attributes.has[A_NUMBER], toText(version.attributes.value[A_NUMBER]), number)
            && number > best) {
            best = number;
            kept = &version;
        }
    }
    // Lines at the article level win over any version, and an entry without a readable version is
    // read in the current form as well.
    if (kept == nullptr || m_lines.count > 0) {
        // The current form. Versions beside lines (or none readable) are kept as written.
        std::unique_ptr<talArticle> entry = buildEntry(m_article, m_lines, true);
        if (entry == nullptr)
            return entry;
        bool linesLost = false;
        for (auto& element : m_keptArticle) {
            // Once one element is found to hold lines the search stops, and every element is still
            // handed to the entry's kept XML.
            linesLost = linesLost || holdsLines(element.get());
            entry->kept().addChild(element.release());
        }
        if (linesLost)
            wxLogError(wxString::FromUTF8("%s : un élément inconnu contient des lignes, qui ne sont pas lues ; il est "
                                          "gardé tel quel."),
                       entryName(*entry));
        if (!m_keptVersions.empty()) {
            // The warning is given only when a readable version stands beside lines; unreadable
            // versions are kept without a message.
            if (kept != nullptr)
                wxLogError(wxString::FromUTF8("%s : elle a à la fois des lignes et des versions anciennes ; ses lignes "
                                              "sont lues, ses versions gardées telles quelles."),
                           entryName(*entry));
            for (auto& element : m_keptVersions)
                entry->kept().addChild(element.release());
        }
        return entry;
    }
    // The chosen version becomes the entry: its number and modification mark are dropped, it is
    // folded, and it and its lines lose lettering, labels, references and due dates, while every
    // line is marked not deleted.
    converted = true;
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
    // Built with current false, so the version's unknown attributes and kept elements are not
    // carried over.
    return buildEntry(attributes, kept->lines, false);
}

// The first ten characters as an ISO day, at midnight; unset when they are not one.
wxDateTime talEntryReader::isoDay(const RawAttributes<A_COUNT>& attributes, std::size_t slot)
{
    const std::string_view text = attributes.value[slot];
    // Ten bytes guarantee that every index read below (0 to 9) lies in the text.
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
    // The fast path takes only "YYYY-MM-DD"; a missing dash or a non-digit gives -1 and sends the
    // text to the toolkit's parser instead.
    const int month = p[4] == '-' ? digits(5, 2) : -1;
    const int day = p[7] == '-' ? digits(8, 2) : -1;
    if (year < 0 || month < 1 || month > 12 || day < 1) {
        // Not the form the program writes: the toolkit's ISO reader decides.
        wxDateTime date;
        if (date.ParseISODate(talXmlText(p, 10)))
            return date.GetDateOnly();
        return wxDateTime();
    }
    // 13 February 2024 gives key 20240213; the last key is checked first because consecutive
    // entries often share a day.
    const int key = year * 10000 + month * 100 + day;
    if (key == m_lastDayKey)
        return m_lastDay;
    auto found = m_days.find(key);
    if (found == m_days.end()) {
        const auto wxMonth = static_cast<wxDateTime::Month>(month - 1);
        wxDateTime date;
        // Days past the month's end are caught here: "2024-02-30" is cached as an unset date, and
        // entryDate then lists it as unread.
        if (day <= wxDateTime::GetNumberOfDays(wxMonth, year))
            date = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxMonth, year);
        found = m_days.emplace(key, date).first;
    }
    m_lastDayKey = key;
    m_lastDay = found->second;
    return m_lastDay;
}

// Record date plus one calendar month strictly earlier than today.
bool talEntryReader::validatedByAge(const wxDateTime& recordDate)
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

wxDateTime talEntryReader::dueDate(std::string_view view)
{
    // Only successful parses are cached, so an unreadable due date repeated on many lines is
    // reported on each.
    const std::string text(view);
    const auto found = m_dueDates.find(text);
    if (found != m_dueDates.end())
        return found->second;
    wxDateTime date;
    wxString::const_iterator end;
    // With end given, ParseFormat accepts a text that begins with a date in talDateFormat and
    // leaves what follows unread.
    if (!date.ParseFormat(toText(text), talDateFormat, &end)) {
        wxLogError("%s", "E456A Impossible de convertir une date: " + quoted(text));
        return wxDateTime();
    }
    m_dueDates.emplace(text, date);
    return date;
}

// The entry as the journal page reads its element (only for a message: never per entry read).
wxString talEntryReader::entryName(const talArticle& entry) const
{
    return wxString::FromUTF8("L'écriture \"") + quoted(entry.compactReference().view()) + "\" ("
           + quoted(entry.compactDescription().view()) + wxString::FromUTF8(") du journal \"") + m_journal + "\"";
}

wxDateTime talEntryReader::entryDate(RawAttributes<A_COUNT>& attributes, std::size_t slot,
                                     std::vector<std::size_t>& unread)
{
    // An absent or empty attribute gives an unset date without being listed; only a non-empty text
    // that does not read is listed as unread.
    if (!attributes.has[slot])
        return wxDateTime();
    const wxDateTime date = isoDay(attributes, slot);
    if (!date.IsValid() && !attributes.value[slot].empty())
        unread.push_back(slot);
    return date;
}

// current: an entry of the current form, which keeps what it holds that the
// program does not use; an older one is converted as the repair converts it.
std::unique_ptr<talArticle> talEntryReader::buildEntry(RawAttributes<A_COUNT>& attributes, RawLines& lines,
                                                       bool current)
{
    // Older attribute names: the description was in "reference", the reference in "label".
    if (attributes.has[A_REFERENCE]) {
        // The older names are moved before reading, so an old "reference" overwrites any new
        // description and an old "label" overwrites any new reference.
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
    // The texts stay UTF-8 views until the entry takes them (talArticle::setDocumentTexts).
    const wxXmlNode missing;
    // The empty node makes the program's readers take their missing-attribute path, reporting it
    // and giving their default; missingTexts holds the resulting UTF-8 so the returned view stays
    // valid while the entry is built.
    std::array<std::string, A_COUNT> missingTexts;
    auto text = [&](std::size_t slot) -> std::string_view {
        if (attributes.has[slot])
            return attributes.value[slot];
        wxString value;
        talFastGetString(&missing, kArticleNames[slot].data(), value, wxString());
        talCompactText::appendUtf8(value, missingTexts[slot]);
        return missingTexts[slot];
    };
    auto flag = [&](std::size_t slot) {
        bool value = false;
        if (!attributes.has[slot]) {
            talFastGetBool(&missing, kArticleNames[slot].data(), value, wxString());
            return value;
        }
        const std::string_view raw = attributes.value[slot];
        // Spellings other than "true" and "false" are passed to talFastGetBool on a temporary
        // element, so they are decided and reported as for an element of the document.
        if (raw == "true" || raw == "false")
            return raw == "true";
        wxXmlNode holder(wxXML_ELEMENT_NODE, "article");
        holder.AddAttribute(kArticleNames[slot].data(), toText(raw));
        talFastGetBool(&holder, kArticleNames[slot].data(), value, wxString());
        return value;
    };

    const std::string_view reference = text(A_CODE);
    const std::string_view description = text(A_LIBELLE);
    const std::string_view lettrage = text(A_LETTRAGE);
    // A deleted entry is dropped before its lines are read.
    if (flag(A_DELETED))
        return nullptr;

    if (!attributes.has[A_VALUE])
        wxLogError("%s", wxString::FromUTF8("Erreur n°24d: Données corrompues"));
    if (!attributes.has[A_RECORD])
        wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°24f: Attribut recordDate manquant pour un article")));
    std::vector<std::size_t> unreadDates;
    const wxDateTime valueDate = entryDate(attributes, A_VALUE, unreadDates);
    const wxDateTime recordDate = entryDate(attributes, A_RECORD, unreadDates);
    bool validated = flag(A_VALIDATED);
    const bool expanded = flag(A_EXPANDED);
    // An entry with a reference whose record date is more than a month old counts as validated
    // whatever its flag says.
    if (recordDate.IsValid() && !reference.empty() && validatedByAge(recordDate))
        validated = true;

    const talMouvementObjContainer noLines;
    auto entry = std::make_unique<talArticle>(-1, valueDate, recordDate, wxString(), wxString(), wxString(),
                                              wxString(), TAL_MVT_DEBIT, noLines, false, validated, false, true,
                                              false, expanded);
    entry->setDocumentTexts(description, reference, lettrage);
    if (current) {
        // An entry of the current form with the older form's "number" or
        // "modified" keeps them too.
        for (const std::size_t slot : {A_NUMBER, A_MODIFIED})
            if (attributes.has[slot])
                attributes.unknown.push_back({kArticleNames[slot], attributes.value[slot]});
        for (const Unknown& a : attributes.unknown)
            entry->kept().addUnknownAttribute(a.name, a.value);
    }
    talExactSum runningSum;
    bool unreadSide = false;
    entry->getMouvements().reserve(lines.count);
    for (std::size_t l = 0; l < lines.count; ++l)
        readLine(lines.lines[l], *entry, runningSum, current, unreadSide);
    // An unbalanced entry loses validation even when its age set it above; lines of no known side
    // never entered the sum.
    if (!talIsBalancedSum(runningSum))
        entry->setValidated(false);
    // An entry whose lines were all deleted, or that had none, is dropped like a deleted one.
    if (!entry->hasMouvement())
        return nullptr;
    // What cannot be read is kept as written, and the entry is not posted.
    if (unreadDates.empty() && !unreadSide)
        return entry;
    const wxString name = entryName(*entry);
    for (const std::size_t slot : unreadDates) {
        entry->kept().setUnreadValue(kArticleNames[slot], attributes.value[slot]);
        wxLogError(wxString::FromUTF8("%s : sa date %s \"%s\" n'est pas une date ; l'écriture est gardée telle "
                                      "quelle et n'est pas comptabilisée."),
                   name, slot == A_VALUE ? wxString::FromUTF8("de valeur") : wxString("d'enregistrement"),
                   quoted(attributes.value[slot]));
    }
    if (unreadSide)
        wxLogError(wxString::FromUTF8("%s : le sens d'une de ses lignes n'est ni debit ni credit ; l'écriture est "
                                      "gardée telle quelle et n'est pas comptabilisée."),
                   name);
    return entry;
}

bool talEntryReader::readLine(RawLine& raw, talArticle& entry, talExactSum& runningSum, bool current, bool& unreadSide)
{
    const RawAttributes<L_COUNT>& a = raw.attributes;
    // A missing deleted mark is reported and the line read; "true" in any ASCII case skips it; any
    // other text is reported and the line read.
    if (!a.has[L_DELETED])
        wxLogError("%s", wxString::FromUTF8("Erreur n°24l: Données corrompues"));
    else if (talEqualsIgnoringAsciiCase(a.value[L_DELETED], "true"))
        return false;
    else if (!talEqualsIgnoringAsciiCase(a.value[L_DELETED], "false"))
        wxLogError("%s", wxString::FromUTF8("Erreur n°24h4: Données corrompues"));

    // The texts stay UTF-8 views until the line takes them (talMouvement::setDocumentTexts).
    auto text = [&](std::size_t slot) {
        if (a.has[slot])
            return a.value[slot];
        wxLogError("%s", wxString::FromUTF8("Données corrompues: attribut ") + kLineNames[slot].data()
                             + wxString::FromUTF8(" non trouvé sur un mouvement"));
        return std::string_view();
    };
    const std::string_view label = text(L_LABEL);
    const std::string_view reference = text(L_REFERENCE);
    const std::string_view lettrage = text(L_LETTRAGE);
    wxDateTime echeance;
    bool unreadDueDate = false;
    // A missing due date is reported through text; an empty one means no due date; one that does
    // not read leaves it unset and is kept raw below.
    if (!a.has[L_ECHEANCE]) {
        text(L_ECHEANCE);   // reports it missing
    } else if (!a.value[L_ECHEANCE].empty()) {
        echeance = dueDate(a.value[L_ECHEANCE]);
        unreadDueDate = !echeance.IsValid();
    }

    // A line of no known side is kept on the debit side; its amount never enters the sum.
    talMouvementType side = TAL_MVT_DEBIT;
    bool knownSide = false;
    std::string_view number;
    std::string_view value;
    // A plain amount is read once, for the sum and for the line.
    bool plain = true;
    double plainAmount = 0.0;
    if (!a.has[L_TYPE]) {
        wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°24p: Attribut type manquant sur une balise mouvement")));
    } else {
        const int read = sideOf(a.value[L_TYPE]);
        if (read >= 0) {
            side = static_cast<talMouvementType>(read);
            knownSide = true;
        } else {
            unreadSide = true;
        }
        if (!a.has[L_NUMBER]) {
            wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°24o: Attribut number manquant pour un mouvement")));
        } else {
            number = a.value[L_NUMBER];
            if (!a.has[L_VALUE]) {
                wxLogError("%s", wxString::FromUTF8("Erreur n°24n: Données corrompues"));
            } else {
                value = a.value[L_VALUE];
                plain = talReadPlainAmount(value.data(), value.size(), plainAmount);
                const double amount = plain ? plainAmount : talReadAmount(value.data(), value.size());
                // Only a line of known side enters the balance check, as a credit when its side is
                // not debit.
                if (knownSide)
                    runningSum.add(std::string_view(value.data(), value.size()), amount, side != TAL_MVT_DEBIT);
            }
        }
    }

    wxArrayString tags;
    // A tag without a value is reported and skipped, so the line keeps fewer tags than the element
    // held.
    for (std::size_t t = 0; t < raw.tagCount; ++t) {
        if (raw.tags[t].hasValue)
            tags.Add(toText(raw.tags[t].value));
        else
            wxLogError("%s", wxGetTranslation("E637 Attribut value manquant pour un attribut"));
    }
    auto line = std::make_unique<talMouvement>(side, tags, echeance);
    if (plain)
        line->setDocumentTexts(number, value, label, reference, lettrage, plainAmount);
    else
        line->setDocumentTexts(number, value, label, reference, lettrage);
    if (a.has[L_LIBELLE] && !a.value[L_LIBELLE].empty())
        line->setDescription(toText(a.value[L_LIBELLE]));
    // What the line holds that cannot be read or is not used is kept as written.
    talKeptXml& kept = line->kept();
    // The unreadable type text is kept under "type" so the line is written back as found, although
    // it sits on the debit side.
    if (a.has[L_TYPE] && !knownSide)
        kept.setUnreadValue("type", a.value[L_TYPE]);
    if (unreadDueDate)
        kept.setUnreadValue("echeance", a.value[L_ECHEANCE]);
    if (current) {
        for (const Unknown& attribute : a.unknown)
            kept.addUnknownAttribute(attribute.name, attribute.value);
        for (auto& element : raw.kept)
            kept.addChild(element.release());
    }
    // Elements of a converted line are destroyed here, and the list is emptied so the reused line
    // slot starts clean for the next entry.
    raw.kept.clear();
    entry.getMouvements().adopt(std::move(line));
    return true;
}
