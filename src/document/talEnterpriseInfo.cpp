#include "document/talEnterpriseInfo.h"

#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talXmlChars.h"
#include "document/talDocumentLoading.h"

talEnterpriseInfo talCurrentEnterpriseInfo()
{
    return {talTheEnterpriseName, talTheEnterpriseAddress, talTheEnterpriseID, talPrecisionDecimale};
}

namespace {

talDocumentChangedHook& changedHook()
{
    static talDocumentChangedHook hook = nullptr;
    return hook;
}

}  // namespace

void talSetEnterpriseChangedHook(talDocumentChangedHook hook)
{
    changedHook() = hook;
}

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
    setEnterpriseName(talXmlSafeText(info.name));
    setEnterpriseAddress(talXmlSafeText(info.address));
    setEnterpriseId(talXmlSafeText(info.id));
    setPrecisionDecimale(info.precision);
}

bool talWriteEnterpriseInfo(wxXmlDocument& tree, const talEnterpriseInfo& info)
{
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
    for (const auto& value : values)
        exercice->DeleteAttribute(value[0]);
    for (const auto& value : values)
        exercice->AddAttribute(value[0], value[1]);
    return true;
}
