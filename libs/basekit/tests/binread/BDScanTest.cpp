/*
 * Tests the byte scanner made by MakeBDScan, over a raw buffer or an array object, and the
 * bit-bucket object. Each test wraps the scanner in a ScanPtr. It then reads fixed-width integers
 * and floats, with unsuffixed getters reading little-endian and the BE getters big-endian. It
 * checks the position, the remaining count and the failure flag. A read or move that would leave
 * the data returns zero and keeps the position. It also sets Failed, which stays set for the
 * scanner's life.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Lets unique_ptr drop the scanner's reference through Release instead of deleting it.
struct ScanDeleter {
    void operator()(IBDScan* s) const { s->Release(); }
};
using ScanPtr = std::unique_ptr<IBDScan, ScanDeleter>;

// Takes ownership of the one reference MakeBDScan hands back.
ScanPtr Scan(const uint8_t* data, size_t n)
{
    return ScanPtr(MakeBDScan(data, n));
}

TEST(BDScan, MixedByteOrdersAdvanceByTheirWidths)
{
    const uint8_t b[] = {0x01, 0x02, 0x03, 0x04};
    auto s = Scan(b, sizeof b);
    // Bytes 01 02 read little-endian give 0x0201, then 03 04 read big-endian give 0x0304, so the
    // two orders advance the same cursor by two bytes each.
    EXPECT_EQ(s->GetUInt16(), 0x0201);
    EXPECT_EQ(s->GetUInt16BE(), 0x0304);
    EXPECT_EQ(s->GetPos(), b + 4);
    EXPECT_EQ(s->Remaining(), 0u);
    EXPECT_FALSE(s->Failed());
}

TEST(BDScan, EveryWidthInBothOrders)
{
    // Every byte has its high bit set, so each signed read is negative and sign-extends, e.g. Int8
    // of 0x81 widened to 64 bits is 0xFFFFFFFFFFFFFF81.
    const uint8_t b[] = {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88};
    struct Case {
        const char* name;
        // Signed readers are cast through int64_t before uint64_t, so the expected value in want
        // carries the sign extension.
        uint64_t (*read)(IBDScan*);
        uint64_t want;
        size_t width;
    };
    const Case cases[] = {
        {"Int8", [](IBDScan* s) { return uint64_t(int64_t(s->GetInt8())); }, 0xFFFFFFFFFFFFFF81ull, 1},
        {"UInt8", [](IBDScan* s) { return uint64_t(s->GetUInt8()); }, 0x81, 1},
        {"Int16", [](IBDScan* s) { return uint64_t(int64_t(s->GetInt16())); }, 0xFFFFFFFFFFFF8281ull, 2},
        {"UInt16", [](IBDScan* s) { return uint64_t(s->GetUInt16()); }, 0x8281, 2},
        {"Int32", [](IBDScan* s) { return uint64_t(int64_t(s->GetInt32())); }, 0xFFFFFFFF84838281ull, 4},
        {"UInt32", [](IBDScan* s) { return uint64_t(s->GetUInt32()); }, 0x84838281, 4},
        {"Int64", [](IBDScan* s) { return uint64_t(s->GetInt64()); }, 0x8887868584838281ull, 8},
        {"UInt64", [](IBDScan* s) { return s->GetUInt64(); }, 0x8887868584838281ull, 8},
        {"Int16BE", [](IBDScan* s) { return uint64_t(int64_t(s->GetInt16BE())); }, 0xFFFFFFFFFFFF8182ull, 2},
        {"UInt16BE", [](IBDScan* s) { return uint64_t(s->GetUInt16BE()); }, 0x8182, 2},
        {"Int32BE", [](IBDScan* s) { return uint64_t(int64_t(s->GetInt32BE())); }, 0xFFFFFFFF81828384ull, 4},
        {"UInt32BE", [](IBDScan* s) { return uint64_t(s->GetUInt32BE()); }, 0x81828384, 4},
        {"Int64BE", [](IBDScan* s) { return uint64_t(s->GetInt64BE()); }, 0x8182838485868788ull, 8},
        {"UInt64BE", [](IBDScan* s) { return s->GetUInt64BE(); }, 0x8182838485868788ull, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scanner per case makes the position after the read equal b plus that case's
        // width.
        auto s = Scan(b, sizeof b);
        EXPECT_EQ(c.read(s.get()), c.want);
        EXPECT_EQ(s->GetPos(), b + c.width);
        EXPECT_FALSE(s->Failed());
    }
}

TEST(BDScan, FloatsInBothOrders)
{
    const uint8_t be[] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0x40, 0x49, 0x0F, 0xDB};
    auto s = Scan(be, sizeof be);
    EXPECT_EQ(s->GetDoubleBE(), 1.0);
    EXPECT_EQ(s->GetFloatBE(), 3.14159274101257324f);

    // Holds the same two values as be with each value's bytes reversed, so both orders must yield
    // 1.0 and the same float.
    const uint8_t le[] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0xDB, 0x0F, 0x49, 0x40};
    s = Scan(le, sizeof le);
    EXPECT_EQ(s->GetDouble(), 1.0);
    EXPECT_EQ(s->GetFloat(), 3.14159274101257324f);
    EXPECT_FALSE(s->Failed());
}

TEST(BDScan, SignedAndUnsignedViewsOfTheSameBytes)
{
    const uint8_t b[] = {0xFF, 0xFF};
    auto s = Scan(b, sizeof b);
    EXPECT_EQ(s->GetInt16(), -1);
    // Moving back to the start re-reads the same two bytes, 0xFFFF, as -1 signed and 65535
    // unsigned.
    s->SetPos(b);
    EXPECT_EQ(s->GetUInt16(), 65535);
}

TEST(BDScan, SkipAndSetPosMoveWithinTheData)
{
    const uint8_t b[] = {10, 20, 30, 40, 50};
    auto s = Scan(b, sizeof b);
    s->Skip(3);
    EXPECT_EQ(s->GetUInt8(), 40);
    s->Skip(-2);
    EXPECT_EQ(s->GetUInt8(), 30);
    s->SetPos(b + 5);   // the end itself is a valid place
    EXPECT_EQ(s->Remaining(), 0u);
    EXPECT_FALSE(s->Failed());
}

TEST(BDScan, ReadsPastTheEndFailWithoutMoving)
{
    const uint8_t b[] = {1, 2, 3};
    auto s = Scan(b, sizeof b);
    EXPECT_EQ(s->GetUInt16(), 0x0201);
    // After two of three bytes are read only one is left, so the 4-byte read returns 0 and the
    // position stays at b + 2.
    EXPECT_EQ(s->GetUInt32(), 0u);   // only one byte left
    EXPECT_TRUE(s->Failed());
    EXPECT_EQ(s->GetPos(), b + 2);
    EXPECT_EQ(s->GetUInt8(), 3);     // what fits is still read
    // The data is now used up, so every further read returns zero whatever its width.
    EXPECT_EQ(s->GetUInt8(), 0);
    EXPECT_EQ(s->GetDoubleBE(), 0.0);
    EXPECT_TRUE(s->Failed());        // the flag stays
}

TEST(BDScan, MovesOutsideTheDataFail)
{
    const uint8_t b[] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        void (*move)(IBDScan*, const uint8_t*);
    };
    // The cases include the most negative skip count, whose negation does not fit in an int32_t.
    const Case cases[] = {
        {"skip beyond the end", [](IBDScan* s, const uint8_t*) { s->Skip(5); }},
        {"skip before the start", [](IBDScan* s, const uint8_t*) { s->Skip(-1); }},
        {"skip by the most negative count", [](IBDScan* s, const uint8_t*) { s->Skip(INT32_MIN); }},
        {"set before the start", [](IBDScan* s, const uint8_t* d) { s->SetPos(d - 1); }},
        {"set beyond the end", [](IBDScan* s, const uint8_t* d) { s->SetPos(d + 5); }},
        {"set to null", [](IBDScan* s, const uint8_t*) { s->SetPos(nullptr); }},
    };
    // Sentinel bytes on each side mean a position one outside the four scanned bytes still points
    // into a real array.
    uint8_t around[6] = {9, 1, 2, 3, 4, 9};
    std::memcpy(around + 1, b, sizeof b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Scan(around + 1, 4);
        c.move(s.get(), around + 1);
        EXPECT_TRUE(s->Failed());
        // Every refused move leaves the position where it was, at the start.
        EXPECT_EQ(s->GetPos(), around + 1);
    }
}

TEST(BDScan, NoDataReadsNothing)
{
    // Null data with a nonzero size gives nothing to read, so Remaining is 0 and the first read
    // fails.
    auto s = Scan(nullptr, 100);
    EXPECT_EQ(s->Remaining(), 0u);
    EXPECT_EQ(s->GetUInt8(), 0);
    EXPECT_TRUE(s->Failed());
}

TEST(BitBucket, AnswersZeroToEveryMessage)
{
    // The object starts with one reference, answers null to every id tried, including 0 and
    // 0xFFFFFFFF, and the two Releases balance creation and the AddRef.
    IMObject* b = MakeBitBucket();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->RefCount(), 1);
    for (uint32_t id : {0u, 1u, 0x101u, 0x5401u, 0xFFFFFFFFu})
        EXPECT_EQ(b->Msg(id, &b), nullptr);
    b->AddRef();
    EXPECT_EQ(b->RefCount(), 2);
    b->Release();
    b->Release();
}

} // namespace

namespace {

// An array double that answers the two messages the reader asks.
class ByteArrayDouble : public IArray {
public:
    // Answers only the data pointer and the byte size, 3; any other id gets null.
    void* Msg(uint32_t id, void*) override
    {
        switch (id) {
        case MSG_ArrayData: return m_bytes;
        case MSG_ArrayByteSize: return MsgParm(sizeof m_bytes);
        }
        return nullptr;
    }
    uint8_t m_bytes[3] = {0x12, 0x34, 0x56};
};

// Built from the array, the scanner sees m_bytes up to size 3: 12 34 big-endian is 0x1234, a
// 2-byte read with one byte left fails, and the last byte 0x56 is still read; a null array gives
// no scanner.
TEST(BDScan, ReadsAnArraysBytesUpToItsSize)
{
    ByteArrayDouble a;
    IBDScan* s = MakeBDScan(&a);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetPos(), a.m_bytes);
    EXPECT_EQ(s->GetUInt16BE(), 0x1234);
    EXPECT_EQ(s->GetUInt16(), 0);
    EXPECT_TRUE(s->Failed());
    EXPECT_EQ(s->GetUInt8(), 0x56);
    s->Release();
    EXPECT_EQ(MakeBDScan(static_cast<IArray*>(nullptr)), nullptr);
}

} // namespace
