// The ".tal" container: any bytes as a Base64 file, then the document its text gives.
#include <string>

#include "document/talContainers.h"
#include "talFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    talFuzzSetUp();
    std::string text(reinterpret_cast<const char*>(data), size);
    talTextBuffer xml;
    if (talDecodeTalText(&text[0], text.size(), xml))
        talFuzzOpenDocumentText(xml.data(), xml.size());
    talFuzzTakeMessages();
    return 0;
}
