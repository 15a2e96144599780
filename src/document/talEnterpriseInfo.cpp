/*
 * Keeps the enterprise's identification in program-wide values, writes it onto the document's
 * "exercice" element, and builds the question asked before the printed precision is lowered. Each
 * setter stores its value and then calls onSetEnterpriseAttribute, which runs the hook given to
 * talSetEnterpriseChangedHook, if one was given. talApplyEnterpriseInfo and
 * talChangesEnterpriseInfo both pass the texts through talXmlSafeText, so applying values reported
 * as unchanged stores the same text. talAmountsFinerThan reads the lines of written entries and
 * the debit and credit balances, counting each amount through decimalsOf;
 * talPrecisionLoweringQuestion words the result.
 */
#include "document/talEnterpriseInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "core/talXmlChars.h"
#include "document/talDocumentLoading.h"
#include "document/talFileFormat.h"
#include "document/talJrnData.h"
#include "document/talModelRules.h"

talEnterpriseInfo talCurrentEnterpriseInfo()
{
    return {talTheEnterpriseName, talTheEnterpriseAddress, talTheEnterpriseID, talPrecisionDecimale};
}

namespace {

talDocumentChangedHook& changedHook()
{
    // A function-local static, so the hook is null until a caller sets one; while it is null, a
    // change marks nothing.
    static talDocumentChangedHook hook = nullptr;
    return hook;
}

}  // namespace

void talSetEnterpriseChangedHook(talDocumentChangedHook hook)
{
    changedHook() = hook;
}

// The attribute's name and value are not used: every change does the same thing, calling the hook
// when one is set, and always answers true.
bool onSetEnterpriseAttribute(const wxString&, const wxString&)
{
    if (changedHook())
        changedHook()();
    return true;
}

bool setEnterpriseName(const wxString& name)
{
    talTheEnterpriseName = name;
    return onSetEnterpriseAttribute("designation_entreprise", name);
}

bool setEnterpriseAddress(const wxString& address)
{
    talTheEnterpriseAddress = address;
    return onSetEnterpriseAttribute("addresse", address);
}

bool setEnterpriseId(const wxString& id)
{
    talTheEnterpriseID = id;
    return onSetEnterpriseAttribute("numero_identification", id);
}

bool setPrecisionDecimale(int precision)
{
    talPrecisionDecimale = precision;
    return onSetEnterpriseAttribute("precision_decimale", wxString::Format("%d", talPrecisionDecimale));
}

void talApplyEnterpriseInfo(const talEnterpriseInfo& info)
{
    // Texts are stored as talXmlSafeText gives them, which is the form talChangesEnterpriseInfo
    // compares against.
    setEnterpriseName(talXmlSafeText(info.name));
    setEnterpriseAddress(talXmlSafeText(info.address));
    setEnterpriseId(talXmlSafeText(info.id));
    setPrecisionDecimale(info.precision);
}

bool talChangesEnterpriseInfo(const talEnterpriseInfo& entered)
{
    // The entered texts are compared in the form talApplyEnterpriseInfo would store them, so text
    // that differs only in what talXmlSafeText changes counts as unchanged.
    return talXmlSafeText(entered.name) != talTheEnterpriseName
           || talXmlSafeText(entered.address) != talTheEnterpriseAddress
           || talXmlSafeText(entered.id) != talTheEnterpriseID || entered.precision != talPrecisionDecimale;
}

bool talWriteEnterpriseInfo(wxXmlDocument& tree, const talEnterpriseInfo& info)
{
    // With no such element, it returns before any attribute is touched.
    wxXmlNode* exercice = talFindExerciceNode(tree);
    if (!exercice)
        return false;
    const int precision = info.precision;
    const wxString values[][2] = {
        {"designation_entreprise", info.name},
        {"addresse", info.address},
        {"numero_identification", info.id},
        {"precision_decimale", wxString::Format("%d", precision)},
    };
    // All four are deleted before any is added, so each name is held once and the four follow the
    // element's other attributes, in the array's order.
    for (const auto& value : values)
        exercice->DeleteAttribute(value[0]);
    for (const auto& value : values)
        exercice->AddAttribute(value[0], value[1]);
    return true;
}

namespace {

// The decimals an amount is written with: those of the shortest decimal that
// reads back as the same number (1234.56 has two).
int decimalsOf(double amount)
{
    // NaN and infinities have no digits to count and give 0.
    if (!std::isfinite(amount))
        return 0;
    char text[400];
    // Fixed notation without a precision writes the shortest text that reads back as the same
    // value: 1234.56 gives "1234.56", with two digits after the point. The sign has no effect on
    // the count, and 400 chars hold any finite double in fixed form.
    const auto written = std::to_chars(text, text + sizeof text, std::fabs(amount), std::chars_format::fixed);
    if (written.ec != std::errc())
        return 0;
    const char* point = static_cast<const char*>(std::memchr(text, '.', static_cast<std::size_t>(written.ptr - text)));
    // A whole number is written without a point, so 100.0 gives "100" and 0 decimals.
    return point ? static_cast<int>(written.ptr - point - 1) : 0;
}

}  // namespace

talFinerAmounts talAmountsFinerThan(const talFileFormat& fso, int decimals)
{
    talFinerAmounts finer;
    // Only amounts strictly finer than the precision count: at 2 decimals, 12.345 counts and 12.3
    // does not. The first amount counted is kept as the example.
    const auto count = [&finer, decimals](double amount) {
        if (decimalsOf(amount) <= decimals)
            return;
        if (finer.count++ == 0)
            finer.first = amount;
    };
    // Only entries that isWritten accepts are read, so deleted entries and entries without lines
    // add nothing.
    for (const auto& journal : fso.getJournals())
        for (const auto& entry : journal->getArticles())
            if (talJrnData::isWritten(*entry))
                for (const auto& line : entry->getMouvements())
                    count(line->amount());
    // The document is only read here; the cast is there to reach getXmlDoc.
    const wxXmlNode* exercice = talFindExerciceNode(const_cast<talFileFormat&>(fso).getXmlDoc());
    // Every "balances" child of the exercice element is scanned; each debit or credit side is read
    // from its "solde" attribute, and a missing attribute is read as empty text.
    for (const wxXmlNode* balances = exercice ? exercice->GetChildren() : nullptr; balances;
         balances = balances->GetNext()) {
        if (balances->GetType() != wxXML_ELEMENT_NODE || balances->GetName() != "balances")
            continue;
        for (const wxXmlNode* balance = balances->GetChildren(); balance; balance = balance->GetNext())
            for (const wxXmlNode* side = balance->GetChildren(); side; side = side->GetNext())
                if (side->GetType() == wxXML_ELEMENT_NODE && (side->GetName() == "debit" || side->GetName() == "credit"))
                    count(talReadAmount(side->GetAttribute("solde", wxString())));
    }
    return finer;
}

wxString talPrecisionLoweringQuestion(const talFileFormat& fso, int from, int to)
{
    // Keeping or raising the precision rounds nothing that is shown, so there is no question to
    // ask.
    if (to >= from)
        return wxString();
    const talFinerAmounts finer = talAmountsFinerThan(fso, to);
    if (finer.count == 0)
        return wxString();
    // Gives the wording for zero decimals, for one, and for more than one.
    const auto decimals = [](int n) {
        return n == 0 ? wxString::FromUTF8("aucune décimale")
                      : wxString::Format(n == 1 ? "%d décimale" : wxString::FromUTF8("%d décimales"), n);
    };
    const bool one = finer.count == 1;
    // The example is shown whole first, with at least `from` decimals and as many as it holds, and
    // then at `to` decimals. With from 2 and an example of 12.345, it is written with 3 decimals
    // and then again at the lowered precision.
    const wxString example = talPrintDouble(finer.first, std::max(from, decimalsOf(finer.first)));
    return (one ? wxString::FromUTF8("Un montant du document a")
                : wxString::Format(wxString::FromUTF8("%zu montants du document ont"), finer.count))
           + wxString::FromUTF8(" plus de décimales que la précision demandée (") + decimals(to) + wxString::FromUTF8(") : ")
           + (one ? wxString::FromUTF8("il sera affiché arrondi") : wxString::FromUTF8("ils seront affichés arrondis"))
           + " (" + example + wxString::FromUTF8(" affiché ") + talPrintDouble(finer.first, to)
           + wxString::FromUTF8("), alors que le document garde les montants saisis : les totaux imprimés pourraient "
                                "ne pas correspondre aux montants qu'ils additionnent.\n\nPasser la précision "
                                "décimale de ")
           + wxString::Format("%d", from) + wxString::FromUTF8(" à ") + wxString::Format("%d", to)
           + wxString::FromUTF8(" ? «\u00A0Non\u00A0» garde la précision de ") + wxString::Format("%d", from) + ".";
}
