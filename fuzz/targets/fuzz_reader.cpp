// The document reader on any text: both routes, compared, and the save read back.
#include "talFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    talFuzzSetUp();
    talFuzzCheckDocumentText(reinterpret_cast<const char*>(data), size);
    return 0;
}
