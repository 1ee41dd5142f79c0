// The named-object index's loader over arbitrary bytes: the entry count and
// every name stay inside the real bytes; a damaged block leaves an empty
// table, and a block that loads packs back to the same entries.
//
// Input: a stored block; the fuzzer's length is the real length.
#include <drawkit.h>

#include <cstdlib>
#include <cstring>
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
    constexpr uint32_t kHeaderBytes = 12;
    INamedObjIdx* index = MakeNamedObjIdx(nullptr, 131);
    Check(index != nullptr);
    if (NamedIdxLoadBlock(index, data, size)) {
        uint32_t packed = index->NamedIdxPack();
        Check(packed >= kHeaderBytes);
        std::vector<uint8_t> block(packed);
        Check(index->NamedIdxSave(block.data()));
        // The entries come back byte for byte after the header's size word
        // and version (the index writes its own version); bytes the block
        // declared beyond its last entry are not kept.
        uint32_t declared = data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t(data[3]) << 24);
        Check(packed <= declared);
        Check(std::memcmp(block.data() + 8, data + 8, packed - 8) == 0);
    } else {
        Check(index->NamedIdxPack() == kHeaderBytes);
    }
    index->Release();
    return 0;
}
