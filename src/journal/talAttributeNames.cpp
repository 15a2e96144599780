/*
 * Maps an attribute-grid property label to the owner and name of the attribute it writes, and a
 * "Sens" choice index to the text it stores.
 */
#include "journal/talAttributeNames.h"

talAttributeOwner talAttributeOfProperty(const wxString& label, wxString& name)
{
    // Labels are compared after decoding from UTF-8, because several carry accented letters.
    // "Libellé Article" and "Libellé Mouvement" both write "label", and only the owner tells them
    // apart.
    static const struct {
        const char* label;
        talAttributeOwner owner;
        const char* name;
    } table[] = {
        {"Date", talAttributeOwner::entry, "valueDate"},
        {"Libellé Article", talAttributeOwner::entry, "label"},
        {"Référence Article", talAttributeOwner::entry, "reference"},
        {"Code lettrage Article", talAttributeOwner::entry, "lettrage"},
        {"Compte", talAttributeOwner::line, "number"},
        {"Montant", talAttributeOwner::line, "value"},
        {"Sens", talAttributeOwner::line, "type"},
        {"Echéance", talAttributeOwner::line, "echeance"},
        {"Libellé Mouvement", talAttributeOwner::line, "label"},
        {"Référence Mouvement", talAttributeOwner::line, "reference"},
        {"Code lettrage Mouvement", talAttributeOwner::line, "lettrage"},
    };
    for (const auto& row : table) {
        if (label == wxString::FromUTF8(row.label)) {
            name = row.name;
            return row.owner;
        }
    }
    // An unmatched label clears name, so a caller never keeps the name from an earlier call.
    name.clear();
    return talAttributeOwner::none;
}

wxString talSideOfChoice(long index)
{
    // Any index other than 1 gives "debit", including -1 for no choice.
    return index == 1 ? "credit" : "debit";
}
