// The pack manager over arbitrary bytes handed over as a pack: every walk
// and look-up must stay inside the block, whatever its entries claim.
#include "FuzzCore.h"

#include <cstdlib>
#include <cstring>

namespace {

class Sink : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_PackOnEntry) {
            auto* e = static_cast<MSGS_PackOnEntry*>(parm);
            const auto* p = static_cast<const volatile uint8_t*>(e->data);
            for (uint32_t i = 0; i < e->storedSize; ++i)
                sum = sum + p[i];
        }
        return nullptr;
    }
    volatile uint32_t sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzCore core;
    // An exactly sized copy, so that any read past the end hits the sanitizer.
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!bytes)
        return 0;
    if (size)
        std::memcpy(bytes, data, size);
    IPackMgr* mgr = MakePackMgr();
    if (mgr->PackAddMem(bytes, static_cast<uint32_t>(size))) {
        const uint8_t* pack = bytes + 4;
        Sink sink;
        mgr->PackEnumEntries(pack, nullptr, &sink);
        mgr->PackEnumEntries(pack, u"*.rsc", &sink);
        uint32_t found = 0;
        mgr->PackFindEntry(pack, u"a.rsc", &found);
        mgr->PackFindAll(u"packrsc", u"hello.txt", &found);
    }
    mgr->Release();
    std::free(bytes);
    return 0;
}
