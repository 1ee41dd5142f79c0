#include <cstring>

#include "KvCoreFixture.h"

namespace {

using SystemMemory = KvCoreFixture;

TEST_F(SystemMemory, AllocReallocFreeKeepContents)
{
    auto* p = static_cast<char*>(SysAlloc(16));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "0123456789abcdef", 16);
    p = static_cast<char*>(SysRealloc(p, 4096));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "0123456789abcdef", 16), 0);
    p = static_cast<char*>(System()->SysRealloc(p, 4));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "0123", 4), 0);
    SysFree(p);
}

TEST_F(SystemMemory, ReallocOfNullAllocates)
{
    void* p = SysRealloc(nullptr, 32);
    ASSERT_NE(p, nullptr);
    SysFree(p);
}

TEST_F(SystemMemory, ReallocToZeroKeepsABlockToFree)
{
    // A null answer means "failed, old block kept": the answer must be a
    // block the caller still owns, so that freeing it is not a double free.
    void* p = SysAlloc(8);
    void* q = SysRealloc(p, 0);
    ASSERT_NE(q, nullptr);
    SysFree(q);
}

TEST_F(SystemMemory, FreeOfNullIsHarmless)
{
    SysFree(nullptr);
}

TEST_F(SystemMemory, SlotIsClearedWhenReleased)
{
    ISystem* sys = System();
    EXPECT_EQ(KvSystem(), sys);
    sys->Release();
    EXPECT_EQ(pgp[hSystem], nullptr);
}

TEST_F(SystemMemory, UnknownIdsAnswerZero)
{
    for (uint32_t id : {0x506u, 0x50Au, 0x5FFu, 0x100u, 0x2000u})
        EXPECT_EQ(System()->Msg(id, nullptr), nullptr) << id;
}

} // namespace
