// The resource-script parser over arbitrary text: whatever a script says,
// the parse ends with an answer, inside its limits, and nothing leaks.
#include "FuzzCore.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    const std::string text(reinterpret_cast<const char*>(data), size);
    IRscMgr* rsc = MakeRscMgr();
    rsc->RscLoadMem(text.c_str());
    for (uint32_t id : {0u, 1u, 2u, 5u, 17u, 700u})
        rsc->RscText(id);
    rsc->Release();
    return 0;
}
