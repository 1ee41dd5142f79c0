// The object cache's loader over arbitrary bytes: every count, text, PNG
// length and flat array stays inside the real bytes; a damaged block leaves
// an empty table, and a block that loads packs into one that loads again.
//
// Input: a stored block; the fuzzer's length is the real length.
#include <drawkit.h>

#include <cstdlib>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CoreObjects()
{
    if (pgp && pgp[hServices])
        return;
    GetGPAdr();
    InitGPPtrs();
    MakeSystemObject(0);
    pgp[hServices] = MakeServices();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CoreObjects();
    IObjCache* cache = MakeObjCache(nullptr, 130);
    Check(cache != nullptr);
    constexpr uint32_t kHeaderBytes = 16;
    if (ObjCacheLoadBlock(cache, data, size)) {
        uint32_t packed = cache->ObjCachePack();
        Check(packed >= kHeaderBytes);
        std::vector<uint8_t> block(packed);
        Check(cache->ObjCacheSave(block.data()));
        IObjCache* again = MakeObjCache(nullptr, 130);
        Check(ObjCacheLoadBlock(again, block.data(), block.size()));
        again->Release();
    } else {
        Check(cache->ObjCachePack() == kHeaderBytes);
    }
    cache->Release();
    return 0;
}
