// The bounded cursor of stored records: widths and byte order of every field
// kind, 8-bit texts both ways, and reads that run past the end failing once.
#include <KvCoreFixture.h>

#include <drawkit.h>

#include <cstring>
#include <vector>

namespace {

class BlockCursor : public KvCoreFixture {};

std::vector<uint8_t> WrittenBytes(CBlockWriter& w)
{
    return std::vector<uint8_t>(w.Data(), w.Data() + w.Used());
}

} // namespace

TEST_F(BlockCursor, WritesEveryFieldLittleEndianAndReadsItBack)
{
    CBlockWriter w;
    ASSERT_TRUE(w.Ok());
    w.Put8(0xA5);
    w.Put16(0x1234);
    w.Put32(0xDEADBEEF);
    w.PutF32(1.5f);
    w.PutF64(-2.25);
    const std::vector<uint8_t> want = {0xA5, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0x00, 0x00, 0xC0, 0x3F,
        0, 0, 0, 0, 0, 0, 0x02, 0xC0};
    ASSERT_EQ(WrittenBytes(w), want);

    CBlockReader r(want.data(), want.size());
    EXPECT_EQ(r.Get8(), 0xA5);
    EXPECT_EQ(r.Get16(), 0x1234);
    EXPECT_EQ(r.Get32(), 0xDEADBEEFu);
    EXPECT_EQ(r.GetF32(), 1.5f);
    EXPECT_EQ(r.GetF64(), -2.25);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Left(), 0u);
}

TEST_F(BlockCursor, EightBitTextsAreLatin1AndUnitsAboveFFBecomeQuestionMarks)
{
    IStr* s = MakeStr(u"a\u00e9\u20acz");
    CBlockWriter w;
    w.PutText8(s);
    w.PutText8(nullptr);
    EXPECT_EQ(CBlockWriter::Text8Bytes(s), 5u);
    const std::vector<uint8_t> want = {'a', 0xE9, '?', 'z', 0, 0};
    ASSERT_EQ(WrittenBytes(w), want);

    CBlockReader r(want.data(), want.size());
    IStr* back = MakeStr();
    ASSERT_TRUE(r.Text8(back));
    EXPECT_EQ(std::u16string(back->StrText()), u"a\u00e9?z");
    ASSERT_TRUE(r.Text8(back));
    EXPECT_EQ(back->StrLength(), 0u);
    back->Release();
    s->Release();
}

TEST_F(BlockCursor, ATextWithoutItsTerminatorFailsAndLeavesTheStringAlone)
{
    const uint8_t bytes[] = {'a', 'b'};
    CBlockReader r(bytes, sizeof bytes);
    IStr* out = MakeStr(u"kept");
    EXPECT_FALSE(r.Text8(out));
    EXPECT_EQ(std::u16string(out->StrText()), u"kept");
    EXPECT_FALSE(r.Ok());
    const uint8_t wide[] = {'a', 0, 'b'};
    CBlockReader r16(wide, sizeof wide);
    EXPECT_FALSE(r16.Text16(out));
    out->Release();
}

TEST_F(BlockCursor, AReadPastTheEndPoisonsTheReaderAndASubReaderStaysInside)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    CBlockReader r(bytes, sizeof bytes);
    CBlockReader sub = r.Sub(4);
    EXPECT_EQ(sub.Get32(), 0x04030201u);
    EXPECT_EQ(sub.Get8(), 0);
    EXPECT_FALSE(sub.Ok());
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Offset(), 4u);
    EXPECT_EQ(r.Get32(), 0u);   // two bytes left
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Get8(), 0);     // stays failed
    EXPECT_EQ(r.Left(), 0u);

    CBlockReader s(bytes, sizeof bytes);
    EXPECT_TRUE(s.Seek(6));
    EXPECT_FALSE(s.Seek(7));
    CBlockReader t(bytes, sizeof bytes);
    CBlockReader tooLong = t.Sub(7);
    EXPECT_FALSE(tooLong.Ok());
    EXPECT_FALSE(t.Ok());
}
