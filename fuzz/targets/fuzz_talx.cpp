// The ".talx" container: any bytes as a zip archive, then the document its text gives.
#include "document/talContainers.h"
#include "talFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    talFuzzSetUp();
    talTextBuffer xml;
    wxString problem;
    const bool ok = talUnzipDocumentText(reinterpret_cast<const char*>(data), size, xml, problem);
    if (ok == !problem.empty())
        talFuzzFail("an archive was refused without a reason, or read with one", problem.utf8_string());
    if (ok)
        talFuzzOpenDocumentText(xml.data(), xml.size());
    talFuzzTakeMessages();
    return 0;
}
