/*
 * Turns the engine's last run into reporting data in two forms that share one set of writers. The
 * tree form is one node per kind, holding an "element" per line with a printed value per column.
 * The key form is a table of "__ref.column__" keys whose values replace those placeholders in a
 * text. The column tables fix each attribute name and its print method, so both forms use the same
 * names. talExportReporting calls generate itself and gathers the five nodes it returns under a
 * root that carries enterprise and period attributes. talExportReportingKind and
 * talFillReportingKeys only read the lines of the last run.
 */
#include "reports/talReportingData.h"

#include <algorithm>
#include <unordered_map>

#include <wx/hashmap.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talWorkingPeriod.h"
#include "reports/talReferenceManager.h"

wxString genRefKey(const wxString& ref, const wxString& attribute)
{
    // Keys are lower-cased: ref "BZ" with attribute "brut" gives "__bz.brut__".
    return ("__" + ref + "." + attribute + "__").Lower();
}

void exportRef(const wxString& ref, const wxString& attribute, const wxString& value, wxXmlNode* element)
{
    // An empty ref or a null element adds nothing.
    if (!ref.empty() && element)
        element->AddAttribute(attribute, value);
}

namespace {

// A value as a key of a text receives it: C notation, "0" for nothing.
wxString keyValue(const wxString& printed)
{
    // For example, "1234,5" becomes "1234.5".
    wxString value = printed.empty() ? wxString("0") : printed;
    value.Replace(",", ".");
    return value;
}

// Where the writers put each value: an element per line (tree form), or the
// key of each value (text form).
class Sink {
public:
    virtual ~Sink() = default;
    virtual void beginKind(const char* nodeName) = 0;
    virtual void beginLine(const wxString& ref) = 0;
    virtual void value(const wxString& attribute, const wxString& printed) = 0;
    virtual const wxArrayString& options() const = 0;
};

class TreeSink : public Sink {
public:
    // Each kind starts a new node, and m_last is reset so that the kind's first line goes in
    // through AddChild.
    void beginKind(const char* nodeName) override
    {
        m_nodes.push_back(std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, nodeName));
        m_last = nullptr;
    }
    void beginLine(const wxString& ref) override
    {
        m_ref = ref;
        auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, "element");
        element->AddAttribute("ref", ref);
        // After the element before it: the children keep the order of the lines.
        if (m_last != nullptr)
            m_nodes.back()->InsertChildAfter(element, m_last);
        else
            m_nodes.back()->AddChild(element);
        m_last = element;
    }
    void value(const wxString& attribute, const wxString& printed) override
    {
        // exportRef drops the values of a line whose ref is empty.
        exportRef(m_ref, attribute, printed, m_last);
    }
    const wxArrayString& options() const override { return m_options; }
    std::vector<std::unique_ptr<wxXmlNode>> take() { return std::move(m_nodes); }

private:
    wxArrayString m_options;  // the locale's marks and grouping
    std::vector<std::unique_ptr<wxXmlNode>> m_nodes;
    wxXmlNode* m_last = nullptr;
    wxString m_ref;
};

class KeySink : public Sink {
public:
    // Every print call receives the option "omit_group_sep".
    KeySink() { m_options.Add("omit_group_sep"); }
    void beginKind(const char*) override {}
    void beginLine(const wxString& ref) override { m_ref = ref; }
    void value(const wxString& attribute, const wxString& printed) override
    {
        // A line with an empty ref gives no keys.
        if (m_ref.empty())
            return;
        const wxString key = genRefKey(m_ref, attribute);
        // m_longest bounds the span that fill tries from each "__".
        m_longest = std::max(m_longest, key.length());
        // The first line of a name gives the values.
        m_values.emplace(key, keyValue(printed));
    }
    const wxArrayString& options() const override { return m_options; }

    // One pass over the text: at each "__", the shortest key that starts there.
    void fill(wxString& text) const
    {
        if (m_values.empty())
            return;
        wxString out;
        std::size_t copied = 0;
        std::size_t start = text.find("__");
        while (start != wxString::npos) {
            // When no key starts at this "__", the search resumes one character on, so a "__" that
            // overlaps it, as in "___", can still begin a key.
            std::size_t next = start + 1;
            // Candidate ends are the following "__" in order, until the span would be longer than
            // the longest key: in "__bz.brut__", start 0 and end 9 give a span of 11.
            for (std::size_t end = text.find("__", start + 2);
                 end != wxString::npos && end + 2 - start <= m_longest; end = text.find("__", end + 1)) {
                const auto found = m_values.find(text.substr(start, end + 2 - start));
                // Not a key, so the next "__" is tried as the end.
                if (found == m_values.end())
                    continue;
                // Copies the text since the last replacement and then the value; the scan resumes
                // after the key, so a "__" inside a value is never read as a key.
                out.append(text, copied, start - copied);
                out += found->second;
                copied = next = end + 2;
                break;
            }
            start = text.find("__", next);
        }
        // When no key matched, the text is left as it was.
        if (copied == 0)
            return;
        out.append(text, copied, wxString::npos);
        text.swap(out);
    }

private:
    wxArrayString m_options;
    wxString m_ref;
    std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual> m_values;
    std::size_t m_longest = 0;
};

// Statement lines: the print operation, the year, and whether a thousands form
// ("_killo") follows the plain one.
struct ReferenceColumn {
    const char* name;
    wxString (talReference::*scaled)(int, const wxArrayString&, bool) const;
    wxString (talReference::*plain)(int, const wxArrayString&) const;
    int year;
};

// Each entry sets exactly one of scaled or plain, and its year is passed to the print method;
// "old", for example, prints the net of year 1.
const ReferenceColumn kReferenceColumns[] = {
    {"brut", &talReference::printVal, nullptr, 0},
    {"amort", &talReference::printAmort, nullptr, 0},
    {"net", &talReference::printNet, nullptr, 0},
    {"net_opposite", &talReference::printNetOpposite, nullptr, 0},
    {"old", &talReference::printNet, nullptr, 1},
    {"old_opposite", &talReference::printNetOpposite, nullptr, 1},
    {"old2", &talReference::printNet, nullptr, 2},
    {"old2_opposite", &talReference::printNetOpposite, nullptr, 2},
    {"variation", nullptr, &talReference::printVariation, 0},
    {"variationAbsolue", &talReference::printVariationAbsolue, nullptr, 0},
    {"var1", &talReference::printVar1, nullptr, 0},
    {"var2", &talReference::printVar2, nullptr, 0},
    {"emplois", &talReference::printEmplois, nullptr, 0},
    {"ressources", &talReference::printRessources, nullptr, 0},
    {"variationRatio", nullptr, &talReference::printVariationRatio, 0},
    {"variationFlux", nullptr, &talReference::printVariationFlux, 0},
    {"fluxNet", &talReference::printFluxNet, nullptr, 0},
    {"fluxNetAsResource", &talReference::printFluxNetAsResource, nullptr, 0},
    {"oldTafireAsResource", &talReference::printTafireAsResource, nullptr, 1},
    {"oldTafire", &talReference::printTafire, nullptr, 1},
    {"ratio", nullptr, &talReference::printRatio, 0},
    {"oldRatio", nullptr, &talReference::printRatio, 1},
};

void writeReferences(const std::vector<talReference>& lines, Sink& sink)
{
    sink.beginKind("references");
    const wxArrayString& options = sink.options();
    for (const talReference& line : lines) {
        sink.beginLine(line.getRef());
        for (const ReferenceColumn& column : kReferenceColumns) {
            // A plain column gives one value; a scaled column gives two, such as "brut" and
            // "brut_killo", the second printed with true.
            if (column.plain != nullptr) {
                sink.value(column.name, (line.*column.plain)(column.year, options));
                continue;
            }
            sink.value(column.name, (line.*column.scaled)(column.year, options, false));
            sink.value(wxString(column.name) + "_killo", (line.*column.scaled)(column.year, options, true));
        }
    }
}

// An annex column: the attribute name and the line's print method, which takes only the options.
template <class Line>
struct AnnexColumn {
    const char* name;
    wxString (Line::*print)(const wxArrayString&) const;
};

template <class Line, std::size_t N>
void writeAnnex(const char* nodeName, const std::vector<Line>& lines, const AnnexColumn<Line> (&columns)[N], Sink& sink)
{
    sink.beginKind(nodeName);
    for (const Line& line : lines) {
        sink.beginLine(line.getRef());
        for (const AnnexColumn<Line>& column : columns)
            sink.value(column.name, (line.*column.print)(sink.options()));
    }
}

const AnnexColumn<talAnnexeImmoLine> kImmoColumns[] = {
    {"brut_ouverture", &talAnnexeImmoLine::printBrutOuverture},
    {"augmentation1", &talAnnexeImmoLine::printAugmentation1},
    {"augmentation2", &talAnnexeImmoLine::printAugmentation2},
    {"augmentation3", &talAnnexeImmoLine::printAugmentation3},
    {"diminution1", &talAnnexeImmoLine::printDiminution1},
    {"diminution2", &talAnnexeImmoLine::printDiminution2},
    {"brut_cloture", &talAnnexeImmoLine::printBrutCloture},
};

const AnnexColumn<talAnnexeAmortLine> kAmortColumns[] = {
    {"ouverture", &talAnnexeAmortLine::printOuverture},
    {"dotation", &talAnnexeAmortLine::printDotation},
    {"reprise", &talAnnexeAmortLine::printReprise},
    {"cloture", &talAnnexeAmortLine::printCloture},
};

const AnnexColumn<talAnnexePMVCLine> kPMVCColumns[] = {
    {"brut", &talAnnexePMVCLine::printBrut},  {"amort", &talAnnexePMVCLine::printAmort},
    {"vnc", &talAnnexePMVCLine::printVNC},    {"prix", &talAnnexePMVCLine::printPrix},
    {"pmvalue", &talAnnexePMVCLine::printPMValue},
};

const AnnexColumn<talAnnexeProvLine> kProvColumns[] = {
    {"ouverture", &talAnnexeProvLine::printOuverture},
    {"dotation_exp", &talAnnexeProvLine::printDotationExp},
    {"dotation_fin", &talAnnexeProvLine::printDotationFin},
    {"dotation_hao", &talAnnexeProvLine::printDotationHao},
    {"reprise_exp", &talAnnexeProvLine::printRepriseExp},
    {"reprise_fin", &talAnnexeProvLine::printRepriseFin},
    {"reprise_hao", &talAnnexeProvLine::printRepriseHao},
    {"cloture", &talAnnexeProvLine::printCloture},
};

// The kind chooses the node name, the engine's line list and the column table.
void writeKind(const talReferenceManager& engine, talReportingKind kind, Sink& sink)
{
    switch (kind) {
    case talReportingKind::references: writeReferences(engine.getReferences(), sink); break;
    case talReportingKind::immobilisations:
        writeAnnex("immobilisations", engine.getImmoLines(), kImmoColumns, sink);
        break;
    case talReportingKind::amortissements:
        writeAnnex("amortissements", engine.getAmortLines(), kAmortColumns, sink);
        break;
    case talReportingKind::cessions: writeAnnex("cessions", engine.getPMVCLines(), kPMVCColumns, sink); break;
    case talReportingKind::provisions: writeAnnex("provisions", engine.getProvLines(), kProvColumns, sink); break;
    }
}

// The order in which the keys are filled: if a statement line and a cession line share a name, the
// keys of their common columns ("brut", "amort") take the statement line's values, since the first
// value of a key is kept.
const talReportingKind kKinds[] = {talReportingKind::references, talReportingKind::immobilisations,
                                   talReportingKind::amortissements, talReportingKind::cessions,
                                   talReportingKind::provisions};

void writeAll(const talReferenceManager& engine, Sink& sink)
{
    for (talReportingKind kind : kKinds)
        writeKind(engine, kind, sink);
}

wxString dateText(const wxDateTime& date)
{
    // The date in the locale's form (%x), or empty when it is unset.
    return date.IsValid() ? date.Format("%x") : wxString();
}

}  // namespace

wxXmlNode* talExportReportingKind(const talReferenceManager& engine, talReportingKind kind)
{
    TreeSink sink;
    writeKind(engine, kind, sink);
    // writeKind begins exactly one node, so front() is that kind's node, handed over to the
    // caller.
    return sink.take().front().release();
}

std::unique_ptr<wxXmlNode> talExportReporting(talReferenceManager& engine)
{
    auto root = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "xbrl-data");
    root->AddAttribute("enterprise", talTheEnterpriseName);
    root->AddAttribute("date", dateText(talUserLimitDate));
    // The N-1 column is headed with its year in a book's first year too.
    const std::size_t years = talExoYears.empty() ? 0 : std::max<std::size_t>(talExoYears.size(), 2);
    for (std::size_t i = 0; i < years; ++i)
        root->AddAttribute(i == 0 ? wxString("year_n") : wxString::Format("year_n_%zu", i), talFiscalYear(i));
    root->AddAttribute("appName", talAppName);
    root->AddAttribute("talTheEnterpriseName", talTheEnterpriseName);
    root->AddAttribute("talTheEnterpriseAddress", talTheEnterpriseAddress);
    root->AddAttribute("talTheEnterpriseID", talTheEnterpriseID);
    root->AddAttribute("talUserStartDate", dateText(talUserStartDate));
    root->AddAttribute("talUserLimitDate", dateText(talUserLimitDate));
    // The span from start to limit in days (%D), or empty when either date is unset.
    root->AddAttribute("length", talUserStartDate.IsValid() && talUserLimitDate.IsValid()
                                     ? (talUserLimitDate - talUserStartDate).Format("%D")
                                     : wxString());
    wxXmlNode* last = nullptr;
    // generate(true) recomputes the lines and returns the five kinds in order; each is released
    // into the root after the one before, which keeps their order.
    for (std::unique_ptr<wxXmlNode>& node : engine.generate(true)) {
        wxXmlNode* child = node.release();
        if (last != nullptr)
            root->InsertChildAfter(child, last);
        else
            root->AddChild(child);
        last = child;
    }
    return root;
}

void talFillReportingKeys(const talReferenceManager& engine, wxString& text)
{
    // Reads only the last run, so the lines are those of the latest generate.
    KeySink sink;
    writeAll(engine, sink);
    sink.fill(text);
}
