// The named-object index's loader over arbitrary bytes: the entry count and
// every name stay inside the real bytes; a damaged block leaves an empty
// table, and a block that loads packs back to the same entries.
//
// Input: a stored block; the fuzzer's length is the real length.
#include <drawkit.h>
#include "FuzzCore.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    constexpr uint32_t kHeaderBytes = 12;
    INamedObjIdx* index = MakeNamedObjIdx(nullptr, 131);
    FuzzCheck(index != nullptr);
    if (NamedIdxLoadBlock(index, data, size)) {
        uint32_t packed = index->NamedIdxPack();
        FuzzCheck(packed >= kHeaderBytes);
        std::vector<uint8_t> block(packed);
        FuzzCheck(index->NamedIdxSave(block.data()));
        // The entries come back byte for byte after the header's size word
        // and version (the index writes its own version); bytes the block
        // declared beyond its last entry are not kept.
        uint32_t declared = data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t(data[3]) << 24);
        FuzzCheck(packed <= declared);
        FuzzCheck(std::memcmp(block.data() + 8, data + 8, packed - 8) == 0);
    } else {
        FuzzCheck(index->NamedIdxPack() == kHeaderBytes);
    }
    index->Release();
    return 0;
}
