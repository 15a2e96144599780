#include "document/talEnterpriseInfo.h"

#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talDocumentLoading.h"

talEnterpriseInfo talCurrentEnterpriseInfo()
{
    return {talTheEnterpriseName, talTheEnterpriseAddress, talTheEnterpriseID, talPrecisionDecimale};
}

void setEnterpriseName(const wxString& name)
{
    talTheEnterpriseName = name;
}

void setEnterpriseAddress(const wxString& address)
{
    talTheEnterpriseAddress = address;
}

void setEnterpriseId(const wxString& id)
{
    talTheEnterpriseID = id;
}

void setPrecisionDecimale(int precision)
{
    talPrecisionDecimale = precision;
}

void talApplyEnterpriseInfo(const talEnterpriseInfo& info)
{
    setEnterpriseName(info.name);
    setEnterpriseAddress(info.address);
    setEnterpriseId(info.id);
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
