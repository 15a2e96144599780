// Reads a journal's "article" elements into entries, by the journal page's rules:
// missing or malformed attributes reported with the page's messages, deleted
// entries and lines left out, entries validated by age, the balanced rule, and
// older entries (a "version" child per edit, older attribute names) converted as
// the repair of older documents converts them.
//
// A scanner reports the article's subtree element by element; the attribute
// values are kept as views (into the text when it outlives the entry, else into
// copies) until the article ends, then the entry is built.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/xml/xml.h>

#include "document/talArticle.h"
#include "document/talKeptXml.h"
#include "document/talXmlScanner.h"

class talEntryReader {
public:
    explicit talEntryReader(const wxDateTime& today) : m_today(today) {}

    // Inside an article's element.
    bool reading() const { return !m_roles.empty(); }
    // The article's own start tag, in the named journal (for the messages).
    void beginArticle(const wxString& journal, const talXmlAttribute* attributes, std::size_t count, bool stable);
    // A start tag inside the article. True when the element is to be kept as
    // written: the caller builds it (and all inside it) as an element tree and
    // hands it over with keep() when it ends. An unknown child of the entry or of
    // a line is kept so, and so is an older "version" (whose lines are read too).
    bool startElement(const char* name, std::size_t nameLength, const talXmlAttribute* attributes,
                      std::size_t count, bool stable);
    void keep(std::unique_ptr<wxXmlNode> element);
    // True when the tag that ends is the article's own: finishArticle() then gives its entry.
    bool endElement();
    // The entry read (null when it is deleted or has no line); converted says it
    // came from an older entry's latest version.
    std::unique_ptr<talArticle> finishArticle(bool& converted);

private:
    // Attributes of an "article" (or of one of its older "version" children) that reading uses.
    enum ArticleSlot { A_CODE, A_LIBELLE, A_LETTRAGE, A_DELETED, A_RECORD, A_VALUE, A_VALIDATED, A_EXPANDED,
                       A_REFERENCE, A_LABEL, A_NUMBER, A_MODIFIED, A_COUNT };
    static constexpr std::string_view kArticleNames[A_COUNT] = {"code",       "libelle",   "lettrage",  "deleted",
                                                                "recordDate", "valueDate", "validated", "expanded",
                                                                "reference",  "label",     "number",    "modified"};

    // "libelle": the line's own description (talMouvement::setDescription), which few lines have.
    enum LineSlot { L_LABEL, L_REFERENCE, L_LETTRAGE, L_ECHEANCE, L_TYPE, L_NUMBER, L_DELETED, L_VALUE, L_LIBELLE,
                    L_COUNT };
    static constexpr std::string_view kLineNames[L_COUNT] = {"label", "reference", "lettrage", "echeance", "type",
                                                             "number", "deleted",  "value",    "libelle"};

    // Attribute names are a few characters long: compared in place, not through memcmp.
    static bool isNamed(const talXmlAttribute& a, std::string_view name)
    {
        return a.nameLength == name.size() && talEqualShortBytes(a.name, name.data(), name.size());
    }

    // An attribute of another name, kept aside as written.
    struct Unknown {
        std::string_view name;
        std::string_view value;
    };

    // The values are views: into the text itself when it outlives the entry (the
    // in-place scanner), else into the owned copies (expat's strings last one callback).
    // Attributes of other names are kept aside (unknown) the same way.
    template <std::size_t N>
    struct RawAttributes {
        std::array<bool, N> has{};
        std::array<std::string_view, N> value;
        std::array<std::string, N> owned;
        std::vector<Unknown> unknown;
        std::deque<std::string> ownedUnknown;

        void reset()
        {
            has.fill(false);
            unknown.clear();
            ownedUnknown.clear();
        }
        void read(const talXmlAttribute* attributes, std::size_t count, const std::string_view (&names)[N],
                  bool stable)
        {
            reset();
            // Attributes come in the order the program writes them: try the next name first.
            std::size_t hint = 0;
            for (std::size_t k = 0; k < count; ++k) {
                const talXmlAttribute& a = attributes[k];
                bool known = false;
                for (std::size_t step = 0; step < N && !known; ++step) {
                    const std::size_t i = (hint + step) % N;
                    if (!isNamed(a, names[i]))
                        continue;
                    known = true;
                    has[i] = true;
                    if (stable) {
                        value[i] = std::string_view(a.value, a.valueLength);
                    } else {
                        owned[i].assign(a.value, a.valueLength);
                        value[i] = owned[i];
                    }
                    hint = i + 1;
                }
                if (known)
                    continue;
                Unknown& kept = unknown.emplace_back();
                kept.name = std::string_view(a.name, a.nameLength);
                kept.value = std::string_view(a.value, a.valueLength);
                if (!stable) {
                    kept.name = ownedUnknown.emplace_back(kept.name);
                    kept.value = ownedUnknown.emplace_back(kept.value);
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
    using KeptElements = std::vector<std::unique_ptr<wxXmlNode>>;

    struct RawLine {
        RawAttributes<L_COUNT> attributes;
        std::deque<RawTag> tags;
        std::size_t tagCount = 0;
        KeptElements kept;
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
            line.kept.clear();
            return line;
        }
    };

    struct RawVersion {
        RawAttributes<A_COUNT> attributes;
        RawLines lines;
    };

    enum class Role { Article, Line, Version, Attributs, Attribut, Ignored };

    std::unique_ptr<talArticle> buildEntry(RawAttributes<A_COUNT>& attributes, RawLines& lines, bool current);
    bool readLine(RawLine& raw, talArticle& entry, talExactSum& runningSum, bool current, bool& unreadSide);
    // How messages name the entry being read.
    wxString entryName(const talArticle& entry) const;
    // A date attribute of the entry: an unreadable text is kept and reported.
    wxDateTime entryDate(RawAttributes<A_COUNT>& attributes, std::size_t slot, std::vector<std::size_t>& unread);
    wxDateTime isoDay(const RawAttributes<A_COUNT>& attributes, std::size_t slot);
    bool validatedByAge(const wxDateTime& recordDate);
    wxDateTime dueDate(std::string_view text);

    std::vector<Role> m_roles;
    RawAttributes<A_COUNT> m_article;
    RawLines m_lines;
    std::deque<RawVersion> m_versions;
    std::size_t m_versionCount = 0;
    RawLine* m_line = nullptr;
    wxString m_journal;
    // Elements kept as written, and where the one being built goes.
    KeptElements m_keptArticle;
    KeptElements m_keptVersions;
    KeptElements* m_keptTarget = nullptr;

    const wxDateTime m_today;
    std::unordered_map<int, wxDateTime> m_days;
    // The last day read (an entry's two dates are mostly the same day).
    int m_lastDayKey = -1;
    wxDateTime m_lastDay;
    std::unordered_map<wxLongLong_t, bool> m_oldEnough;
    std::unordered_map<std::string, wxDateTime> m_dueDates;
};
