// The object cache's loader over arbitrary bytes: every count, text, PNG
// length and flat array stays inside the real bytes; a damaged block leaves
// an empty table, and a block that loads packs into one that loads again.
//
// Input: a stored block; the fuzzer's length is the real length.
#include <drawkit.h>
#include "FuzzCore.h"

#include <cstdlib>
#include <vector>

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    IObjCache* cache = MakeObjCache(nullptr, 130);
    FuzzCheck(cache != nullptr);
    constexpr uint32_t kHeaderBytes = 16;
    if (ObjCacheLoadBlock(cache, data, size)) {
        uint32_t packed = cache->ObjCachePack();
        FuzzCheck(packed >= kHeaderBytes);
        std::vector<uint8_t> block(packed);
        FuzzCheck(cache->ObjCacheSave(block.data()));
        IObjCache* again = MakeObjCache(nullptr, 130);
        FuzzCheck(ObjCacheLoadBlock(again, block.data(), block.size()));
        again->Release();
    } else {
        FuzzCheck(cache->ObjCachePack() == kHeaderBytes);
    }
    cache->Release();
    return 0;
}
