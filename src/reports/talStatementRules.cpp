/*
 * Reads an accounting system's statement rules from five XML sections into one talStatementRules
 * value, logging every fault and keeping it in that value's errors list. A Reader carries the
 * rules and the set of line names already read in the current section. readReferences first
 * gathers every element name of the references section, then walks its tables in order: it reads
 * each element through readElement and only afterwards records its name, so a reference resolves
 * only to a line above it. The closing controls (controle, lecture, attente, ouverte) are checked
 * against every name of the section instead. talReadStatementRules then reads each annex section
 * through readAnnex, which forgets the names seen before.
 */
#include "reports/talStatementRules.h"

#include <unordered_set>

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace {

using RefSet = std::unordered_set<wxString, wxStringHash, wxStringEqual>;

// Text and comment nodes never match, whatever their name.
bool isElement(const wxXmlNode* node, const char* name)
{
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

// Reads the rules and records every fault, logged as it is found.
class Reader {
public:
    // Keeps a reference to the rules, so they must outlive the Reader; every fault goes into their
    // errors list.
    explicit Reader(talStatementRules& rules) : m_rules(rules) {}

    // Logs and appends in one step, so the errors list holds the faults in the order of the log.
    void fault(const wxString& text)
    {
        wxLogError("%s", text);
        m_rules.errors.Add(text);
    }

    // Names the rule and its element, and the rule's line in the rules file when known.
    static wxString where(const wxString& rule, const wxString& elementRef, const wxXmlNode* node)
    {
        wxString text = wxString::FromUTF8(" (règle ") + rule + wxString::FromUTF8(" de l'élément ")
                        + (elementRef.empty() ? wxString::FromUTF8("sans référence") : elementRef);
        if (node != nullptr && node->GetLineNumber() > 0)
            text << ", ligne " << node->GetLineNumber() << wxString::FromUTF8(" des règles");
        return text + ")";
    }

    // An account-number prefix the rule needs: false (reported) when the
    // attribute is missing or empty. An empty prefix would take every account.
    bool requiredPrefix(const wxXmlNode* node, const wxString& attribute, const wxString& elementRef, wxString& prefix)
    {
        // An absent attribute is reported here; a present one goes to the emptiness check shared
        // with optionalPrefix.
        if (!node->GetAttribute(attribute, &prefix)) {
            fault("E257c L'attribut " + attribute + " est introuvable" + where(node->GetName(), elementRef, node));
            return false;
        }
        return checkedPrefix(node, attribute, elementRef, prefix);
    }

    // An optional prefix attribute: false when absent; present but empty is reported.
    bool optionalPrefix(const wxXmlNode* node, const wxString& attribute, const wxString& elementRef, wxString& prefix)
    {
        // Absence alone gives false with no fault, so callers can try one attribute after another.
        return node->GetAttribute(attribute, &prefix) && checkedPrefix(node, attribute, elementRef, prefix);
    }

    // The name of a line a rule reads goes into lines when a line of that name
    // is above it; otherwise the rule is reported and reads nothing.
    void resolveInto(wxArrayString& lines, const wxString& ref, const wxString& missingPrefix,
                     const wxString& rule, const wxString& elementRef, const wxXmlNode* node, const RefSet& allRefs)
    {
        // m_named holds only the names recorded through named(), which runs after a rule is read,
        // so a line can reach neither itself nor a later line.
        if (m_named.count(ref) != 0) {
            lines.Add(ref);
            return;
        }
        wxString text = missingPrefix + ref + where(rule, elementRef, node);
        // allRefs holds every name of the section, which tells a forward reference apart from a
        // name that exists nowhere.
        if (allRefs.count(ref) != 0)
            text += wxString::FromUTF8(": cette ligne n'est calculée que plus bas");
        fault(text);
    }

    // A line now exists under that name.
    void named(const wxString& ref) { m_named.insert(ref); }
    // Run at the start of each annex section, so its lines cannot resolve to names of the
    // references section or of another annex.
    void newSection() { m_named.clear(); }

private:
    bool checkedPrefix(const wxXmlNode* node, const wxString& attribute, const wxString& elementRef,
                       const wxString& prefix)
    {
        if (!prefix.empty())
            return true;
        fault("E257c L'attribut " + attribute + " est vide" + where(node->GetName(), elementRef, node));
        return false;
    }

    talStatementRules& m_rules;
    RefSet m_named;
};

// Opens every message for an unresolved line in the references section and in its closing
// controls.
const wxString kMissingReference = wxString::FromUTF8("Erreur 601: Référence manquante: ");

// "true" sets, "false" clears, anything else is reported and changes nothing.
void readResultFlag(Reader& reader, const wxXmlNode* node, bool& flag)
{
    wxString value;
    // An absent attribute leaves the flag unchanged, which lets a table's value carry into its
    // elements.
    if (!node->GetAttribute("fromResultTable", &value))
        return;
    if (value == "true")
        flag = true;
    else if (value == "false")
        flag = false;
    else
        reader.fault("E6778 attribut fromResultTable invalide " + value);
}

// A missing type_solde gives TAL_SOLDE_ZERO with no fault; an unknown value is reported and gives
// the same.
talSoldeType readSide(Reader& reader, const wxXmlNode* node)
{
    wxString value;
    if (!node->GetAttribute("type_solde", &value))
        return TAL_SOLDE_ZERO;
    if (value == "debiteur")
        return TAL_SOLDE_DEBIT;
    if (value == "crediteur")
        return TAL_SOLDE_CREDIT;
    reader.fault(wxGetTranslation("Type de solde inconnu"));
    return TAL_SOLDE_ZERO;
}

// noncash=".." against=".." (settled=".." as=".."): a prefix and a list of
// counterpart prefixes separated by blanks, one pair each; without both the
// node is reported and read without them.
void readPairs(Reader& reader, const wxXmlNode* node, const wxString& elementRef, const char* account,
               const char* against, std::vector<std::pair<wxString, wxString>>& pairs)
{
    // The account attribute is optional and its absence ends the read silently; once it is
    // present, the counterpart list is required. Example: noncash="40" against="52 57" adds the
    // pairs (40, 52) and (40, 57).
    wxString prefix;
    wxString counterparts;
    if (!reader.optionalPrefix(node, account, elementRef, prefix)
        || !reader.requiredPrefix(node, against, elementRef, counterparts))
        return;
    // '\0' as the escape character disables escaping; runs of blanks give empty items, which the
    // loop skips.
    const wxArrayString list = wxSplit(counterparts, ' ', '\0');
    std::size_t read = 0;
    for (const wxString& counterpart : list)
        if (!counterpart.empty()) {
            pairs.emplace_back(prefix, counterpart);
            ++read;
        }
    // Reached when the attribute holds only blanks: it passes the emptiness check but yields no
    // item.
    if (read == 0)
        reader.fault("E257c L'attribut " + wxString(against) + " est vide"
                     + Reader::where(node->GetName(), elementRef, node));
}

void readFlux(Reader& reader, const wxXmlNode* flux, talStatementRule& rule)
{
    // A flux without a type is skipped with no fault; an unknown type is reported and none of its
    // children are read.
    wxString type;
    if (!flux->GetAttribute("type", &type))
        return;
    if (type != "actif" && type != "passif") {
        reader.fault(wxGetTranslation(wxString::FromUTF8("Erreur n°24m: Tafire, Type de flux inconnu")));
        return;
    }
    // Only the presence of these attributes counts, not their value. With both, each prefix goes
    // into both lists; with neither, the brut prefixes are checked but kept nowhere.
    const bool emplois = flux->HasAttribute("emplois");
    const bool ressources = flux->HasAttribute("ressources");
    for (const wxXmlNode* brut = flux->GetChildren(); brut; brut = brut->GetNext()) {
        wxString prefix;
        if (!isElement(brut, "brut") || !reader.requiredPrefix(brut, "num", rule.ref, prefix))
            continue;
        if (emplois)
            rule.fluxEmplois.Add(prefix);
        if (ressources)
            rule.fluxRessources.Add(prefix);
    }
}

// Fills one rule from an element. Every reference it names is resolved against the lines above it,
// and a child of an unknown tag is skipped without a fault.
void readElement(Reader& reader, const wxXmlNode* element, talStatementRule& rule, const RefSet& allRefs)
{
    // The reference first: every message names it.
    if (!element->GetAttribute("ref", &rule.ref))
        reader.fault(wxString::FromUTF8("Erreur n°24jb: Données corrompues"));
    // Only a debit or credit table makes "control" a control line; in a funds-flow table it is an
    // ordinary line.
    rule.control = !rule.tafire && rule.ref == "control";
    const wxString& self = rule.ref;
    // The child's tag name serves as the rule name in the messages, so a fault says which kind of
    // child named the missing line.
    const auto resolve = [&](wxArrayString& lines, const wxString& ref, const wxXmlNode* node) {
        reader.resolveInto(lines, ref, kMissingReference, node->GetName(), self, node, allRefs);
    };

    wxString report;
    // report resolves like every other reference: it must name a line above.
    if (element->GetAttribute("report", &report))
        reader.resolveInto(rule.report, report, kMissingReference, "report", self, element, allRefs);

    for (const wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        wxString value;
        wxString prefix;
        // The side is read before the prefix, so a bad type_solde is reported even when num is
        // missing.
        if (name == "brut" || name == "amort" || name == "minus_amort") {
            const talSoldeType side = readSide(reader, child);
            if (reader.requiredPrefix(child, "num", self, prefix))
                (name == "brut" ? rule.brut : name == "amort" ? rule.amort : rule.minusAmort).add(prefix, side);
        } else if (name == "minus") {
            const talSoldeType side = readSide(reader, child);
            // One minus node may carry num, ref, flux and cash attributes together; each one
            // present adds to its own list independently.
            if (reader.optionalPrefix(child, "num", self, prefix))
                rule.minusNum.add(prefix, side);
            if (child->GetAttribute("ref", &value))
                resolve(rule.minus, value, child);
            if (reader.optionalPrefix(child, "flux_debit", self, prefix))
                rule.minusFluxDebit.Add(prefix);
            if (reader.optionalPrefix(child, "flux_credit", self, prefix))
                rule.minusFluxCredit.Add(prefix);
            if (reader.optionalPrefix(child, "cash_debit", self, prefix))
                rule.minusCashDebit.Add(prefix);
            if (reader.optionalPrefix(child, "cash_credit", self, prefix))
                rule.minusCashCredit.Add(prefix);
            readPairs(reader, child, self, "noncash", "against", rule.minusNonCash);
            readPairs(reader, child, self, "settled", "as", rule.minusSettled);
        } else if (name == "sum") {
            if (child->GetAttribute("ref", &value))
                resolve(rule.sum, value, child);
            if (reader.optionalPrefix(child, "flux_debit", self, prefix))
                rule.sumFluxDebit.Add(prefix);
            if (reader.optionalPrefix(child, "flux_credit", self, prefix))
                rule.sumFluxCredit.Add(prefix);
            if (reader.optionalPrefix(child, "cash_debit", self, prefix))
                rule.sumCashDebit.Add(prefix);
            if (reader.optionalPrefix(child, "cash_credit", self, prefix))
                rule.sumCashCredit.Add(prefix);
            readPairs(reader, child, self, "noncash", "against", rule.sumNonCash);
            readPairs(reader, child, self, "settled", "as", rule.sumSettled);
        } else if (name == "sum_old") {
            const talSoldeType side = readSide(reader, child);
            if (reader.optionalPrefix(child, "num", self, prefix))
                rule.sumOldNum.add(prefix, side);
            // "ref" names accounts by prefix and, in a funds-flow table, a line as well.
            if (reader.optionalPrefix(child, "ref", self, prefix)) {
                // In every table the ref prefix is kept as an account prefix; only a funds-flow
                // table also resolves it as a line.
                rule.sumOldRef.add(prefix, side);
                if (rule.tafire)
                    resolve(rule.sumOldLines, prefix, child);
            }
        } else if (name == "opening" || name == "minus_opening") {
            const talSoldeType side = readSide(reader, child);
            if (reader.requiredPrefix(child, "num", self, prefix))
                (name == "opening" ? rule.opening : rule.minusOpening).add(prefix, side);
        } else if (name == "var") {
            if (child->GetAttribute("ref", &value))
                resolve(rule.var, value, child);
        } else if (name == "ratio") {
            if (child->GetAttribute("ref1", &value))
                resolve(rule.ratio1, value, child);
            if (child->GetAttribute("ref2", &value))
                resolve(rule.ratio2, value, child);
        } else if (name == "net" || name == "minus_net" || name == "real_net" || name == "minus_real_net"
                   || name == "real_net_old" || name == "minus_real_net_old") {
            // Flows of other lines: only a funds-flow table reads them.
            if (!rule.tafire || !child->GetAttribute("ref", &value))
                continue;
            // Each tag selects its own list; the final branch takes minus_real_net_old, the only
            // name left by the condition above.
            wxArrayString& lines = name == "net"              ? rule.net
                                      : name == "minus_net"      ? rule.minusNet
                                      : name == "real_net"       ? rule.realNet
                                      : name == "minus_real_net" ? rule.minusRealNet
                                      : name == "real_net_old"   ? rule.realNetOld
                                                                 : rule.minusRealNetOld;
            resolve(lines, value, child);
        } else if (name == "flux") {
            readFlux(reader, child, rule);
        } else if (name == "retreive") {
            // Children without a target are skipped, as are unknown targets. Each dividende only
            // raises the count, while a CAFG target resolves the fixed name "CAFG" and so needs a
            // line of that name above.
            for (const wxXmlNode* target = child->GetChildren(); target; target = target->GetNext()) {
                if (!target->GetAttribute("target", &value))
                    continue;
                if (isElement(target, "emplois") && value == "dividende")
                    ++rule.dividendes;
                else if (isElement(target, "ressources") && value == "CAFG")
                    resolve(rule.cafg, "CAFG", target);
            }
        }
    }
}

// The blank-separated items of an attribute.
wxArrayString itemsOf(const wxXmlNode* node, const char* attribute)
{
    // A missing attribute reads as an empty string and gives an empty list.
    wxArrayString items;
    for (const wxString& item : wxSplit(node->GetAttribute(attribute), ' ', '\0'))
        if (!item.empty())
            items.Add(item);
    return items;
}

// A closing control, after the tables (it names lines of any of them).
void readControl(Reader& reader, const wxXmlNode* node, talStatementRules& rules, const RefSet& allRefs)
{
    // The tag decides the kind; "lecture", matching none of these three, takes the last branch.
    const bool equality = node->GetName() == "controle";
    const bool awaiting = node->GetName() == "attente";
    const bool open = node->GetName() == "ouverte";
    const wxString where = Reader::where(node->GetName(), wxString(), node);
    // Controls are read against every line of the section, whatever its table or position. Unknown
    // names are reported and dropped, so the count checks below see only known lines.
    const auto known = [&](const wxArrayString& lines) {
        wxArrayString found;
        for (const wxString& line : lines) {
            if (allRefs.count(line) == 0)
                reader.fault(kMissingReference + line + where);
            else
                found.Add(line);
        }
        return found;
    };
    if (open) {
        const wxArrayString line = known(itemsOf(node, "ligne"));
        const wxArrayString prefixes = itemsOf(node, "comptes");
        // Example: ligne="FE GE" gives two known names and is rejected, as is any reading without
        // comptes.
        if (line.size() != 1 || prefixes.empty()) {
            reader.fault(wxString::FromUTF8("E257d Une lecture ouverte nomme une ligne et des comptes") + where);
            return;
        }
        talOpenReading reading;
        reading.line = line[0];
        reading.prefixes = prefixes;
        reading.label = node->GetAttribute("libelle");
        const wxString direction = node->GetAttribute("sens");
        // A missing or other sens gives 0: paid less received.
        reading.direction = direction == "payes" ? 1 : direction == "recus" ? 2 : 0;
        reading.table = node->GetAttribute("tableau");
        rules.openReadings.push_back(reading);
        return;
    }
    if (awaiting) {
        // Both names must be known: an unknown one is reported twice, once by known and once by
        // the count check.
        const wxArrayString lines = known(itemsOf(node, "resultat")), sheet = known(itemsOf(node, "bilan"));
        if (lines.size() != 1 || sheet.size() != 1) {
            reader.fault(wxString::FromUTF8("E257d Un résultat en attente d'affectation nomme la ligne du résultat et "
                                            "celle du bilan") +
                         where);
            return;
        }
        // comptes, benefice and perte are not checked and may be empty.
        rules.awaiting.push_back(
            {lines[0], sheet[0], itemsOf(node, "comptes"), itemsOf(node, "benefice"), itemsOf(node, "perte")});
        return;
    }
    // controle names its two lines in "egal"; lecture lists its lines in "lignes".
    const wxArrayString lines = known(itemsOf(node, equality ? "egal" : "lignes"));
    if (equality) {
        const wxArrayString less = known(itemsOf(node, "moins"));
        // moins is checked before this count, so its unknown names are reported even when the
        // control is rejected.
        if (lines.size() != 2) {
            reader.fault(wxString::FromUTF8("E257d Un contrôle compare deux lignes") + where);
            return;
        }
        rules.equalities.push_back({lines[0], lines[1], less, node->GetAttribute("libelle")});
        return;
    }
    talReadingControl reading;
    reading.lines = lines;
    reading.prefixes = itemsOf(node, "comptes");
    reading.excepted = itemsOf(node, "sauf");
    reading.apart = itemsOf(node, "hors");
    reading.label = node->GetAttribute("libelle");
    // The lines are counted after unknown names are dropped, so a reading whose lines are all
    // unknown is rejected here too.
    if (reading.lines.empty() || reading.prefixes.empty()) {
        reader.fault(wxString::FromUTF8("E257d Un contrôle de lecture nomme des lignes et des comptes") + where);
        return;
    }
    rules.readings.push_back(std::move(reading));
}

void readReferences(Reader& reader, wxXmlNode* references, talStatementRules& rules)
{
    // Every name of the section, to tell a line that comes later from one that does not exist.
    RefSet allRefs;
    // First pass over every table, so later tables' names count for forward-reference messages and
    // for the controls.
    for (const wxXmlNode* table = references->GetChildren(); table; table = table->GetNext())
        if (isElement(table, "table"))
            for (const wxXmlNode* element = table->GetChildren(); element; element = element->GetNext())
                if (isElement(element, "element") && element->HasAttribute("ref"))
                    allRefs.insert(element->GetAttribute("ref"));

    for (const wxXmlNode* tableNode = references->GetChildren(); tableNode; tableNode = tableNode->GetNext()) {
        // Controls may sit between the tables; they are read where they stand, but they see every
        // name of the section.
        if (isElement(tableNode, "controle") || isElement(tableNode, "lecture") || isElement(tableNode, "attente") ||
            isElement(tableNode, "ouverte")) {
            readControl(reader, tableNode, rules, allRefs);
            continue;
        }
        if (!isElement(tableNode, "table"))
            continue;
        wxString type;
        // A missing or unknown type is reported, and the table is then read as a debit table.
        talReferenceType side = TAL_REFERENCE_DEBIT;
        bool tafire = false;
        if (!tableNode->GetAttribute("type", &type))
            reader.fault(wxString::FromUTF8("Erreur n°24ja: Données corrompues"));
        else if (type == "credit")
            side = TAL_REFERENCE_CREDIT;
        else if (type == "tafire")
            tafire = true;
        else if (type != "debit")
            reader.fault(wxString::FromUTF8("Erreur n°24ia: Table non reconnu ") + type);
        bool fromResultTable = false;
        // Without the attribute, a table starts with the flag false.
        readResultFlag(reader, tableNode, fromResultTable);

        for (const wxXmlNode* element = tableNode->GetChildren(); element; element = element->GetNext()) {
            if (!isElement(element, "element"))
                continue;
            // The element's flag holds for it and for the rest of the table.
            readResultFlag(reader, element, fromResultTable);
            talStatementRule rule;
            rule.side = side;
            rule.tafire = tafire;
            rule.fromResultTable = fromResultTable;
            readElement(reader, element, rule, allRefs);
            // Recorded only after readElement, so the rule's own references cannot resolve to
            // itself.
            reader.named(rule.ref);
            rules.lines.push_back(std::move(rule));
        }
    }
}

// How one annex section reads: the messages it gives and the kinds of its accounts.
struct AnnexKind {
    // Shown before the unresolved reference and stored in UTF-8; readAnnexElement converts it with
    // FromUTF8.
    const char* missingReference;  // followed by the reference
    const char* unexpectedChild;
    bool hasMinus;
    // The kind of a "compt" (0..4), -1 to leave it out; may report.
    int (*accountKind)(Reader&, const wxXmlNode*, const wxString& elementRef);
};

// Fixed assets and depreciation put every compt under kind 0, whatever its type attribute.
int singleKind(Reader&, const wxXmlNode*, const wxString&) { return 0; }

// A missing or unrecognised type gives 0, the operating kind; the value indexes the seven account
// lists of a talAnnexRule.
int provisionKind(Reader&, const wxXmlNode* compt, const wxString&)
{
    const wxString type = compt->GetAttribute("type");
    return type == "fin"           ? 1
           : type == "hao"         ? 2
           : type == "reprise_fin" ? 3
           : type == "reprise_hao" ? 4
           : type == "dotation_fin" ? 5
           : type == "dotation_hao" ? 6
                                    : 0;
}

// brut, amort and prix give 0, 1 and 2; vnc is left out without a fault, and any other value is
// reported and left out.
int disposalKind(Reader& reader, const wxXmlNode* compt, const wxString&)
{
    wxString type;
    if (!compt->GetAttribute("type", &type))
        reader.fault(" E257c L'attribut type est introuvable");
    if (type == "brut")
        return 0;
    if (type == "amort")
        return 1;
    if (type == "prix")
        return 2;
    if (type != "vnc")
        reader.fault("E262 Attribut type non valide: " + type);
    return -1;
}

// One child of an annex section: a line of it (an element that is not "element" gives an empty line).
talAnnexRule readAnnexElement(Reader& reader, const wxXmlNode* node, const AnnexKind& kind, const RefSet& allRefs)
{
    talAnnexRule line;
    // readAnnex has already skipped non-element nodes, so only elements of another tag reach this.
    // Their empty line is still added to the section.
    if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "element") {
        reader.fault("E266 Noeud element attendu obtenu: " + node->GetName());
        return line;
    }
    if (!node->GetAttribute("ref", &line.ref))
        reader.fault(" E257c L'attribut ref est introuvable");
    const wxString missing = wxString::FromUTF8(kind.missingReference);
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        wxString value;
        if (name == "compt") {
            // The prefix and the kind are both evaluated before they are combined, so faults in
            // both are reported.
            const bool hasPrefix = reader.requiredPrefix(child, "num", line.ref, value);
            const int k = kind.accountKind(reader, child, line.ref);
            if (hasPrefix && k >= 0)
                line.accounts[k].Add(value);
        } else if (name == "sum" || (kind.hasMinus && name == "minus")) {
            if (!child->GetAttribute("ref", &value))
                reader.fault(" E257c L'attribut ref est introuvable");
            else
                reader.resolveInto(name == "sum" ? line.sum : line.minus, value, missing, name, line.ref, child,
                                   allRefs);
        } else {
            // Any other tag is reported with the section's own message.
            reader.fault(kind.unexpectedChild);
        }
    }
    return line;
}

void readAnnex(Reader& reader, wxXmlNode* section, const AnnexKind& kind, std::vector<talAnnexRule>& lines)
{
    // Lines of this section resolve only to earlier lines of the same section.
    reader.newSection();
    RefSet allRefs;
    // Per-section set of names, used only to word the message for a forward reference.
    for (const wxXmlNode* node = section->GetChildren(); node; node = node->GetNext())
        if (isElement(node, "element") && node->HasAttribute("ref"))
            allRefs.insert(node->GetAttribute("ref"));

    for (const wxXmlNode* node = section->GetChildren(); node; node = node->GetNext()) {
        // Comments and text are not lines of the annex.
        if (node->GetType() != wxXML_ELEMENT_NODE)
            continue;
        talAnnexRule line = readAnnexElement(reader, node, kind, allRefs);
        reader.named(line.ref);
        lines.push_back(std::move(line));
    }
}

// Each annex kind ties together its messages, whether minus is allowed, and how a compt is sorted.
const AnnexKind kImmoKind = {"Référence Immo manquante ", "E383 Noeud compt ou sum attendu", false, singleKind};
const AnnexKind kAmortKind = {"Référence Amort manquante ", "E383 Noeud compt ou sum attendu", false, singleKind};
const AnnexKind kProvKind = {"Référence provision manquante ", "E383 Noeud compt ou sum attendu", false,
                             provisionKind};
const AnnexKind kPmvcKind = {"Référence PMVC manquante ", "E383 Noeud compt ou sum ou minus attendu", true,
                             disposalKind};

}  // namespace

// A null section is reported and the other sections are still read; hasReferences is set only when
// the references section exists.
talStatementRules talReadStatementRules(wxXmlNode* references, wxXmlNode* immobilisations,
                                        wxXmlNode* amortissements, wxXmlNode* provisions, wxXmlNode* pmvalues)
{
    talStatementRules rules;
    Reader reader(rules);
    if (references != nullptr) {
        rules.hasReferences = true;
        readReferences(reader, references, rules);
    } else {
        reader.fault(wxString::FromUTF8("Erreur n°2782a Impossible d'accéder à la base de donnée des bilans"));
    }

    // The order of this table sets the order in which annexes are read and their faults are
    // logged: disposals come before depreciation.
    const struct {
        wxXmlNode* node;
        const AnnexKind& kind;
        std::vector<talAnnexRule>& lines;
        const char* missingSection;
    } annexes[] = {
        {immobilisations, kImmoKind, rules.immobilisations, "Erreur n°2782b au noeud des immobilisations"},
        {pmvalues, kPmvcKind, rules.pmvalues, "Erreur n°2782e au noeud des plus et moins-values de cession"},
        {amortissements, kAmortKind, rules.amortissements, "Erreur n°2782c au noeud des amortissements"},
        {provisions, kProvKind, rules.provisions, "Erreur n°2782d au noeud des provisions"},
    };
    for (const auto& annex : annexes) {
        if (annex.node != nullptr)
            readAnnex(reader, annex.node, annex.kind, annex.lines);
        else
            reader.fault(wxGetTranslation(wxString::FromUTF8(annex.missingSection)));
    }
    // Returned even when faults were found; callers can see them in the errors list.
    return rules;
}

