/*
 * Tests of the shared slot table of object pointers: GetGPAdr hands back the same table that pgp
 * holds, InitGPPtrs clears every slot up to the last, well-known slots keep fixed indexes, and
 * SvcReadFile asks whatever object sits in hServices. Tests that store into the table clear it
 * again before they end.
 */
#include <basekit.h>
#include <gtest/gtest.h>

namespace {

class Service : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_SvcReadFile)
            return IM_RTN_IGNORED;
        MPARMPTRV(MSGS_SvcReadFile*, m, parm);
        // Static, so the pointer handed back stays valid after Msg returns; the size of 3 leaves
        // out the terminating zero.
        static char data[] = "abc";
        *m->data = data;
        *m->size = 3;
        return IM_RTN_TRUE;
    }
};

TEST(GPTable, EveryDeliverableSeesTheSameTable)
{
    IMObject** table = GetGPAdr();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(pgp, table);   // this program's own pointer was set while loading
}

TEST(GPTable, InitClearsAllSlotsUpToTheLast)
{
    IMObject** table = GetGPAdr();
    Service s;
    table[0] = &s;
    table[kLastGPSlot] = &s;
    InitGPPtrs();
    for (size_t i = 0; i < kGPSlotCount; ++i)
        ASSERT_EQ(table[i], nullptr) << i;
    EXPECT_EQ(static_cast<size_t>(kLastGPSlot), 4095u);
}

TEST(GPTable, SlotNumbersAreFixed)
{
    EXPECT_EQ(hSystem, 1u);
    EXPECT_EQ(hServices, 2u);
    EXPECT_EQ(hDocMgr, 8u);
    EXPECT_EQ(hMsgQueue, 11u);
    EXPECT_EQ(hCmdMgr, 24u);
    EXPECT_EQ(hMetadata, 32u);
    EXPECT_EQ(hDbMasterList, 70u);
    EXPECT_EQ(hUIStyleList, 80u);
    EXPECT_EQ(hCurDoc, 153u);
    EXPECT_EQ(hActiveObjDoc, 222u);
}

TEST(GPTable, ReadFileWrapperAsksTheServicesSlot)
{
    GetGPAdr();
    InitGPPtrs();
    // Starts non-null so the test can see the wrapper set it to null when no service answers.
    void* data = reinterpret_cast<void*>(1);
    uint32_t size = 0;
    EXPECT_FALSE(SvcReadFile(u"x", &data, &size));   // no services yet
    EXPECT_EQ(data, nullptr);

    Service s;
    pgp[hServices] = &s;
    EXPECT_TRUE(SvcReadFile(u"x", &data, &size));
    EXPECT_EQ(size, 3u);
    pgp[hServices] = nullptr;
}

} // namespace
