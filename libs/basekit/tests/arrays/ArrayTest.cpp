// The array object: layout and growth, editing, the byte stream, the
// serialised and flat forms, and Base64.
#include <KvCoreFixture.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A holder that releases its array, so that a failed assertion leaks nothing.
class ArrRef {
public:
    // Takes over the one reference the factory handed back, so the test must not release it again.
    explicit ArrRef(IArray* a) : m_a(a) {}
    // Copying is deleted so that each held array is released by exactly one holder.
    ArrRef(const ArrRef&) = delete;
    ArrRef& operator=(const ArrRef&) = delete;
    ~ArrRef()
    {
        // A factory that fails gives null, and an ASSERT on it still runs this destructor, so null
        // must pass quietly.
        if (m_a)
            m_a->Release();
    }
    IArray* operator->() const { return m_a; }
    IArray* get() const { return m_a; }
    // Copies ArrayByteSize bytes from the start of the data, so for byte arrays the string is
    // exactly the contents.
    std::string bytes() const { return std::string(static_cast<char*>(m_a->ArrayData()), m_a->ArrayByteSize()); }

private:
    IArray* m_a;
};

// An object that counts its own releases, to watch an owning array.
class Probe : public IMObject {
public:
    // The counter belongs to the test and must outlive every probe that points at it.
    explicit Probe(int* released) : m_released(released) {}
    // Counts destruction, so the tally shows how many probes an owning array has actually
    // released.
    ~Probe() override { ++*m_released; }
    // Answers no message, so nothing the array sends it can change the count.
    void* Msg(uint32_t, void*) override { return nullptr; }

private:
    int* m_released;
};

class ArrayTest : public KvCoreFixture {
protected:
    // The caller owns the returned copy.
    static IArray* Bytes(const std::string& s)
    {
        return MakeArrayCopy(reinterpret_cast<const uint8_t*>(s.data()), static_cast<uint32_t>(s.size()));
    }
    // The returned string keeps every byte the encoder wrote, its line breaks and trailing NUL
    // included.
    static std::string Encode(const std::string& s)
    {
        ArrRef a(MakeArrayToBase64(reinterpret_cast<const uint8_t*>(s.data()), static_cast<uint32_t>(s.size())));
        return a.bytes();
    }
    // The length is passed explicitly, so NULs inside the string reach the decoder as input.
    static IArray* Decode(const std::string& s) { return MakeArrayFromBase64(s.data(), static_cast<uint32_t>(s.size())); }
};

} // namespace

TEST_F(ArrayTest, LayoutFromElementSizeGrowStepAndAlignment)
{
    // Element size 12 aligned to 8 gives a stride of 16, and a grow step of 0 falls back to 256
    // elements, as the capacity shows.
    ArrRef a(MakeArray(12, 0, 8));
    EXPECT_EQ(a->ArrayElemSize(), 12u);
    EXPECT_EQ(a->ArrayCapacity(), 256u);
    EXPECT_TRUE(a->ArrayIsArray());
    EXPECT_EQ(a->ObjDType(), DT_ARRAY);
    ASSERT_TRUE(a->ArrayAddCount(2));
    auto* base = static_cast<uint8_t*>(a->ArrayData());
    // Element 1 sits one stride, 16 bytes, from the start; index 2 equals the count, so it has no
    // address.
    EXPECT_EQ(a->ArrayAt(1), base + 16);
    EXPECT_EQ(a->ArrayAt(2), nullptr);
    // The data end spans the whole capacity by stride, 256 × 16, while the byte size counts
    // elements by their size, 2 × 12 = 24.
    EXPECT_EQ(a->ArrayDataEnd(), base + 16 * 256);
    EXPECT_EQ(a->ArrayByteSize(), 24u);

    EXPECT_EQ(MakeArray(0, 4, 4), nullptr);   // no element size, no array

    ArrRef objs(MakeObjArray(16, false));
    // An object array stores pointers, so its element size is the pointer's whatever the first
    // argument.
    EXPECT_EQ(objs->ArrayElemSize(), sizeof(IMObject*));
}

TEST_F(ArrayTest, GrowthGoesInWholeSteps)
{
    // With a grow step of 256 one-byte elements, the 257th append adds one whole step, so 300
    // bytes sit in a capacity of 512.
    ArrRef a(MakeArray(256u));
    for (int i = 0; i < 300; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        ASSERT_NE(a->ArrayAppend(&b, 1), nullptr);
    }
    EXPECT_EQ(a->ArrayCapacity(), 512u);
    EXPECT_EQ(a->ArrayCount(), 300u);
    // Byte 299 holds the low byte of 299, which is 43.
    EXPECT_EQ(static_cast<uint8_t*>(a->ArrayData())[299], 299 & 0xFF);

    ArrRef b(MakeArray(256u));
    EXPECT_TRUE(b->ArrayReserve(256));
    EXPECT_EQ(b->ArrayCapacity(), 256u);
    // One element over a step rounds up to the next whole step: 257 needs 512.
    EXPECT_TRUE(b->ArrayReserve(257));
    EXPECT_EQ(b->ArrayCapacity(), 512u);
    EXPECT_FALSE(b->ArrayReserve(-1));
    // The full-end pointer is null while the count is below capacity; at count 512 = capacity it
    // is the data plus 512.
    EXPECT_EQ(b->ArrayEndIfFull(), nullptr);
    b->ArraySetCount(512);
    EXPECT_EQ(b->ArrayEndIfFull(), static_cast<uint8_t*>(b->ArrayData()) + 512);
    // 512 − 500 leaves 12; the second −500 would go negative and stops at 0 instead.
    EXPECT_TRUE(b->ArrayAddCount(-500));
    EXPECT_TRUE(b->ArrayAddCount(-500));
    EXPECT_EQ(b->ArrayCount(), 0u);   // never below 0
    b->ArraySetCount(3);
    // Shrinking trims the capacity to the count, here 3, with no step rounding.
    b->ArrayShrink();
    EXPECT_EQ(b->ArrayCapacity(), 3u);
}

TEST_F(ArrayTest, AppendingText)
{
    ArrRef bytes(MakeArray(0u));
    // A zero count makes the array measure the text up to its terminator; this works for elements
    // of one byte and two bytes but appends nothing to 4-byte elements.
    bytes->ArrayAppend("abc", 0);
    EXPECT_EQ(bytes.bytes(), "abc");
    ArrRef ints(MakeArray(4, 0, 4));
    ints->ArrayAppend("abc", 0);
    EXPECT_EQ(ints->ArrayCount(), 0u);
    ArrRef units(MakeArray(2, 0, 2));
    units->ArrayAppend(u"hi", 0);
    EXPECT_EQ(units->ArrayCount(), 2u);

    // A null source makes room and answers it without counting.
    void* room = bytes->ArrayAppend(nullptr, 10);
    // The returned room starts at the old count, 3, while the count itself stays 3 until the
    // caller sets it.
    EXPECT_EQ(room, static_cast<uint8_t*>(bytes->ArrayData()) + 3);
    EXPECT_EQ(bytes->ArrayCount(), 3u);
}

TEST_F(ArrayTest, InsertingDeletingMovingSwapping)
{
    auto abc = [] { return Bytes("ABC"); };
    struct Move {
        uint32_t from, to;
        const char* out;
        bool ok;
    };
    // An element goes in front of whatever stood at the target index: moving 0 to 2 puts A before
    // C, giving BAC; a target past the end means the end; a source index of 3 is out of range and
    // fails.
    const Move moves[] = {{0, 2, "BAC", true}, {2, 0, "CAB", true}, {1, 9, "ACB", true}, {1, 1, "ABC", true}, {3, 0, "ABC", false}};
    for (const Move& m : moves) {
        ArrRef a(abc());
        EXPECT_EQ(a->ArrayMove(m.from, m.to), m.ok);
        EXPECT_EQ(a.bytes(), m.out) << m.from << "->" << m.to;
    }

    ArrRef a(abc());
    EXPECT_TRUE(a->ArraySwap(0, 2));
    // Index 3 equals the count, so this swap is refused and leaves CBA as it was.
    EXPECT_FALSE(a->ArraySwap(0, 3));
    EXPECT_EQ(a.bytes(), "CBA");
    // Arguments are source, count and index: two elements are inserted at index 1.
    EXPECT_NE(a->ArrayInsert("xy", 2, 1), nullptr);
    EXPECT_EQ(a.bytes(), "CxyBA");
    // An index past the count appends instead of failing.
    a->ArrayInsert("z", 1, 99);
    EXPECT_EQ(a.bytes(), "CxyBAz");
    // The gap of two elements opens at index 0 and its address comes back for the caller to fill.
    auto* gap = static_cast<uint8_t*>(a->ArrayInsertGap(2, 0));
    ASSERT_NE(gap, nullptr);
    gap[0] = '<';
    gap[1] = '>';
    EXPECT_EQ(a.bytes(), "<>CxyBAz");
    // Delete takes a count and then an index; 2 from index 7 would run to 9 past the 8 elements,
    // so nothing is removed.
    EXPECT_FALSE(a->ArrayDelete(2, 7));
    // Three elements from index 2 take out Cxy.
    EXPECT_TRUE(a->ArrayDelete(3, 2));
    EXPECT_EQ(a.bytes(), "<>BAz");

    ArrRef four(Bytes("abcd"));
    // A range that overruns the count is refused whole rather than trimmed, so abcd survives.
    EXPECT_FALSE(four->ArrayDelete(2, 3));
    EXPECT_EQ(four.bytes(), "abcd");

    // Appending an array to itself reads its elements before it grows.
    ArrRef self(MakeArray(1, 1, 1));
    // A grow step of 1 makes the self-append below force a reallocation.
    self->ArrayAppend("ab", 2);
    EXPECT_TRUE(self->ArrayAppendArray(self.get()));
    EXPECT_EQ(self.bytes(), "abab");
    ArrRef wide(MakeArray(2, 0, 2));
    // Arrays with different element sizes do not mix.
    EXPECT_FALSE(self->ArrayAppendArray(wide.get()));
}

TEST_F(ArrayTest, IntegersByStride)
{
    // Integer access checks the index against the count and the stride against the integer's
    // width.
    ArrRef ints(MakeArray(4, 0, 4));
    ints->ArraySetCount(2);
    EXPECT_TRUE(ints->ArraySetInt(1, -7));
    int32_t v = 0;
    EXPECT_TRUE(ints->ArrayGetInt(1, &v));
    EXPECT_EQ(v, -7);
    EXPECT_FALSE(ints->ArrayGetInt(2, &v));
    int64_t w = 0;
    EXPECT_FALSE(ints->ArrayGetInt64(0, &w));   // wrong stride

    ArrRef longs(MakeArray(8, 0, 8));
    longs->ArraySetCount(1);
    // −5000000000 does not fit in 32 bits, so the round trip proves full 64-bit storage.
    EXPECT_TRUE(longs->ArraySetInt64(0, -5000000000LL));
    EXPECT_TRUE(longs->ArrayGetInt64(0, &w));
    EXPECT_EQ(w, -5000000000LL);
    EXPECT_FALSE(longs->ArraySetInt(0, 1));
}

TEST_F(ArrayTest, OwningArraysReleaseTheirObjects)
{
    int released = 0;
    {
        ArrRef owner(MakeObjArray(4, true));
        for (int i = 0; i < 4; ++i) {
            IMObject* p = new Probe(&released);
            owner->ArrayAppend(&p, 1);
        }
        // If the copy released its elements, the probe count would go past 4.
        ArrRef copy(owner->ArrayCopy());   // a copy never owns
        EXPECT_EQ(copy->ArrayCount(), 4u);
        // Moving only reorders the pointers, so no probe is released.
        EXPECT_TRUE(owner->ArrayMove(0, 3));
        EXPECT_EQ(released, 0);
        // One element at index 0 is deleted and its probe is released at once.
        EXPECT_TRUE(owner->ArrayDelete(1, 0));
        EXPECT_EQ(released, 1);
        owner->ArraySetCount(2);   // beyond the count: not released
        EXPECT_EQ(released, 1);
        // Raising the count again brings the dropped entry back under the owner, so the three left
        // die with it: 1 + 3 = 4.
        owner->ArraySetCount(3);
    }
    EXPECT_EQ(released, 4);

    ArrRef cleared(MakeObjArray(4, true));
    IMObject* p = new Probe(&released);
    cleared->ArrayAppend(&p, 1);
    // Clearing releases the owned probe as well as resetting the count.
    cleared->ArrayClear();
    EXPECT_EQ(released, 5);
    EXPECT_EQ(cleared->ArrayCount(), 0u);
}

TEST_F(ArrayTest, StreamValuesAreLittleEndianAndUnaligned)
{
    ArrRef s(MakeArray(16u));
    s->Msg(MSG_ArrayWrite8, MsgParm(0x1FF));   // the low byte
    // Only the low 16 bits, 0x0203, are written, low byte first, as the expected head shows.
    s->Msg(MSG_ArrayWrite16, MsgParm(0x10203));
    s->ArrayWrite32(0x04050607);
    uint32_t v = 0x08090A0B;
    s->ArrayWrite32P(&v);
    s->ArrayWrite2x32(1, 2);
    double d = 1.5;
    s->ArrayWriteDouble(&d);
    double pt[3] = {1, 2, 3};
    s->Msg(MSG_ArrayWritePt2, pt);
    s->Msg(MSG_ArrayWritePt3, pt);
    // The sizes add up to 67 bytes, and each write moved the cursor to the end.
    EXPECT_EQ(s->ArrayCount(), 1u + 2 + 4 + 4 + 8 + 8 + 16 + 24);
    EXPECT_EQ(s->ArrayGetPos(), s->ArrayCount());
    const uint8_t head[] = {0xFF, 0x03, 0x02, 0x07, 0x06, 0x05, 0x04, 0x0B, 0x0A, 0x09, 0x08, 1, 0, 0, 0, 2};
    EXPECT_EQ(std::memcmp(s->ArrayData(), head, sizeof(head)), 0);

    // Reading back in the same order starts at odd offsets, such as the 16-bit value at offset 1,
    // so reads must not assume alignment.
    s->ArraySetPos(0);
    uint8_t b;
    uint16_t h;
    uint32_t w, x;
    MSGS_Array2x32 two{};
    double back = 0, pt2[2] = {}, pt3[3] = {};
    EXPECT_TRUE(s->ArrayRead8(&b));
    EXPECT_TRUE(s->ArrayRead16(&h));
    EXPECT_TRUE(s->ArrayRead32(&w));
    EXPECT_TRUE(MsgBool(s->Msg(MSG_ArrayRead32P, &x)));
    EXPECT_TRUE(s->ArrayRead2x32(&two));
    EXPECT_TRUE(s->ArrayReadDouble(&back));
    EXPECT_TRUE(MsgBool(s->Msg(MSG_ArrayReadPt2, pt2)));
    EXPECT_TRUE(MsgBool(s->Msg(MSG_ArrayReadPt3, pt3)));
    EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(h, 0x0203);
    EXPECT_EQ(w, 0x04050607u);
    EXPECT_EQ(x, 0x08090A0Bu);
    EXPECT_EQ(two.a, 1u);
    EXPECT_EQ(two.b, 2u);
    EXPECT_EQ(back, 1.5);
    EXPECT_EQ(pt2[1], 2.0);
    EXPECT_EQ(pt3[2], 3.0);
}

TEST_F(ArrayTest, StreamReadsStopAtTheData)
{
    ArrRef s(Bytes("abcdef"));
    s->ArraySetPos(4);
    uint32_t w = 99;
    // A failed read zeroes its output and leaves the cursor where it was.
    EXPECT_FALSE(s->ArrayRead32(&w));   // two bytes left
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(s->ArrayGetPos(), 4u);
    double pt[2] = {7, 7};
    s->ArraySetPos(0);
    // Two doubles need 16 bytes but only 6 exist, so the point is zeroed and the cursor stays at
    // 0.
    EXPECT_FALSE(MsgBool(s->Msg(MSG_ArrayReadPt2, pt)));
    EXPECT_EQ(pt[0], 0.0);
    EXPECT_EQ(s->ArrayGetPos(), 0u);
    // A cursor far beyond the data makes even a 2-byte read fail.
    s->ArraySetPos(0xFFFFFFF0u);
    uint16_t h = 1;
    EXPECT_FALSE(s->ArrayRead16(&h));

    // A write with the cursor far past the count lands inside the buffer.
    ArrRef t(MakeArray(1u));
    t->ArraySetPos(1000);
    t->ArrayWrite32(0xAABBCCDD);
    // The count rises only by the four bytes written, not to the cursor, while the buffer grows to
    // cover 1000 + 4 bytes; the high byte 0xAA lands at 1003.
    EXPECT_EQ(t->ArrayCount(), 4u);
    EXPECT_GE(t->ArrayCapacity(), 1004u);
    EXPECT_EQ(static_cast<uint8_t*>(t->ArrayData())[1003], 0xAA);
}

TEST_F(ArrayTest, CursorPatchesAndStrings)
{
    ArrRef s(Bytes("0123456789"));
    // The count, 10, is written as a 32-bit little-endian value over the first four bytes, and the
    // cursor ends just after it.
    s->ArrayPatchSize();
    EXPECT_EQ(s->ArrayCount(), 10u);
    EXPECT_EQ(s->ArrayGetPos(), 4u);
    EXPECT_EQ(s.bytes().substr(0, 4), std::string("\x0a\0\0\0", 4));

    ArrRef t(MakeArray(0u));
    t->ArrayWrite32(0);   // a length to fill in
    IStr* text = MakeStr(u"h\u0101");
    t->ArrayWriteStrA(text);
    t->ArrayWriteStrW(text);
    text->Release();
    // The byte count, 4 + 3 + 6 = 13, goes into the placeholder word at offset 0 without moving
    // the cursor from the end.
    t->ArrayPatchLen(0);
    EXPECT_EQ(t.bytes(), std::string("\x0d\0\0\0h\x01\0h\0\x01\x01\0\0", 13));
    EXPECT_EQ(t->ArrayPosPtr(), static_cast<uint8_t*>(t->ArrayData()) + 13);
    // A pointer into the data converts back to the offset 5.
    t->ArraySetPosPtr(static_cast<uint8_t*>(t->ArrayData()) + 5);
    EXPECT_EQ(t->ArrayGetPos(), 5u);
    t->ArraySeekEnd();
    EXPECT_EQ(t->ArrayGetPos(), 13u);
    t->ArrayClear();
    EXPECT_EQ(t->ArrayGetPos(), 0u);
    EXPECT_EQ(static_cast<uint8_t*>(t->ArrayData())[0], 0);   // the buffer is zeroed
}

TEST_F(ArrayTest, SerialisedFormRoundTrips)
{
    ArrRef a(MakeArray(2, 256, 2));
    a->ArrayAppend(u"xyz", 3);
    ArrRef stream(MakeArray(0u));
    // The stream gets four 32-bit little-endian words, stride 2, grow step 256, alignment 2 and
    // count 3, followed by the 6 data bytes: 22 in all.
    a->Serialize(stream.get());
    const uint8_t expect[] = {2, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 'x', 0, 'y', 0, 'z', 0};
    ASSERT_EQ(stream->ArrayCount(), sizeof(expect));
    EXPECT_EQ(std::memcmp(stream->ArrayData(), expect, sizeof(expect)), 0);
    EXPECT_EQ(stream->ArrayGetPos(), sizeof(expect));

    stream->ArraySetPos(0);
    // Deserialising replaces the old contents and the layout, taking the stream's grow step of 256
    // and leaving the cursor after the 22 bytes.
    ArrRef back(MakeArray(2, 0, 0));
    back->ArrayAppend(u"old", 3);
    EXPECT_TRUE(back->Deserialize(stream.get()));
    EXPECT_EQ(back.bytes(), a.bytes());
    EXPECT_EQ(stream->ArrayGetPos(), sizeof(expect));
    EXPECT_EQ(back->ArrayCapacity(), 256u);
}

TEST_F(ArrayTest, DamagedSerialisedFormFailsCleanly)
{
    // Lays out the four header words little endian, in the order the serialised form uses.
    auto words = [](uint32_t stride, uint32_t grow, uint32_t align, uint32_t count) {
        std::string s;
        for (uint32_t w : {stride, grow, align, count})
            for (int i = 0; i < 4; ++i)
                s += static_cast<char>(w >> (8 * i));
        return s;
    };
    // With a count of 0x80000001 and a stride of 2 the size is 0x100000002, which wraps to 2 in 32
    // bits and would match the two bytes present.
    const std::string damaged[] = {
        words(2, 0, 2, 1) + "ab",            // a grow step of 0
        words(2, 256, 2, 100) + "ab",        // more elements than the data holds
        words(2, 256, 2, 0x80000001) + "ab", // a count whose size wraps
        words(1, 256, 1, 2) + "ab",          // a stride smaller than the element
        words(2, 256, 0, 1) + "ab",          // no alignment
        words(2, 256, 2, 1).substr(0, 10),   // cut short
    };
    for (const std::string& d : damaged) {
        ArrRef stream(Bytes(d));
        ArrRef a(MakeArray(2, 0, 2));
        EXPECT_FALSE(a->Deserialize(stream.get()));
        EXPECT_EQ(a->ArrayCount(), 0u);
    }

    // A huge grow step or stride in the data does not become a huge allocation.
    ArrRef stream(Bytes(words(2, 0xFFFFFFF0u, 2, 1) + "ab"));
    ArrRef a(MakeArray(2, 0, 2));
    // The check multiplies by the 2-byte element size and allows at most 2 MiB.
    EXPECT_TRUE(a->Deserialize(stream.get()));
    EXPECT_LE(static_cast<uint64_t>(a->ArrayCapacity()) * 2, 2u << 20);
    ArrRef empty(Bytes(words(0x78000000u, 0x7FFFFFFF, 1, 0)));
    EXPECT_TRUE(a->Deserialize(empty.get()));
    EXPECT_EQ(a->ArrayCount(), 0u);
    uint32_t cap = a->ArrayCapacity();
    // Appending one more than the capacity forces one growth step, which must also stay bounded.
    for (uint32_t i = 0; i <= cap; ++i)
        a->ArrayAppend(u"x", 1);   // the next step stays modest too
    EXPECT_EQ(a->ArrayCount(), cap + 1);
    EXPECT_LE(static_cast<uint64_t>(a->ArrayCapacity()) * 2, 4u << 20);
    // The spacing stays at two bytes, so the huge stride in the header was not adopted.
    EXPECT_EQ(static_cast<uint8_t*>(a->ArrayAt(1)) - static_cast<uint8_t*>(a->ArrayAt(0)), 2);
}

TEST_F(ArrayTest, FlatImageRoundTrips)
{
    ArrRef a(MakeArray(2, 256, 2));
    a->ArrayAppend(u"xyz", 3);
    // The flat form is an 18-byte header plus the 6 data bytes.
    EXPECT_EQ(a->ArrayFlatSize(), 24u);
    uint8_t image[24];
    uint8_t* p = image;
    // Saving advances the caller's pointer by exactly the flat size.
    EXPECT_TRUE(a->ArraySaveFlat(&p));
    EXPECT_EQ(p, image + 24);
    // After two leading bytes the header holds the count 3 at offset 2, element size 2 at 6, grow
    // step 256 at 10 and alignment 2 at 14; the data starts at 18.
    const uint8_t head[] = {0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(std::memcmp(image, head, sizeof(head)), 0);

    ArrRef b(MakeArray(1, 4, 1));
    const uint8_t* q = image;
    // Loading adopts the image's element size and grow step in place of the array's own 1 and 4.
    EXPECT_TRUE(b->ArrayLoadFlat(&q));
    EXPECT_EQ(q, image + 24);
    EXPECT_EQ(b->ArrayElemSize(), 2u);
    EXPECT_EQ(b->ArrayCapacity(), 256u);
    EXPECT_EQ(b.bytes(), a.bytes());

    // Elements are stored without their stride padding.
    ArrRef padded(MakeArray(3, 2, 4));
    // Each call appends one 3-byte element, stored in a 4-byte stride.
    padded->ArrayAppend("abc", 1);
    padded->ArrayAppend("def", 1);
    uint8_t image2[24];
    p = image2;
    padded->ArraySaveFlat(&p);
    EXPECT_EQ(p, image2 + 24);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image2 + 18), 6), "abcdef");
    ArrRef c(MakeArray(1, 0, 0));
    q = image2;
    EXPECT_TRUE(c->ArrayLoadFlat(&q));
    // Element 1 reading def shows the loaded elements are again placed by the image's size and
    // alignment.
    EXPECT_EQ(std::string(static_cast<char*>(c->ArrayAt(1)), 3), "def");

    // A damaged image with a grow step and alignment of 0 takes the defaults;
    // one with no element size is refused.
    uint8_t zeros[18 + 2] = {0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'h', 'i'};
    q = zeros;
    EXPECT_TRUE(c->ArrayLoadFlat(&q));
    EXPECT_EQ(c->ArrayCapacity(), 256u);
    // Offset 6 holds the low byte of the element size, so it becomes 0 and the image is refused
    // without moving the read pointer.
    zeros[6] = 0;
    q = zeros;
    EXPECT_FALSE(c->ArrayLoadFlat(&q));
    EXPECT_EQ(q, zeros);
}

TEST_F(ArrayTest, FactoriesFromMemoryAndText)
{
    auto* block = static_cast<uint8_t*>(SysAlloc(3));
    std::memcpy(block, "abc", 3);
    // The block becomes the array's data in place rather than being copied.
    ArrRef adopted(MakeArray(block, 3));
    EXPECT_EQ(adopted->ArrayData(), block);
    EXPECT_EQ(adopted.bytes(), "abc");
    adopted->ArrayAppend("d", 1);
    // Growing past three bytes brings this array to a capacity of 1024.
    EXPECT_EQ(adopted->ArrayCapacity(), 1024u);

    ArrRef copy(MakeArrayCopy(reinterpret_cast<const uint8_t*>("xy"), 2));
    EXPECT_EQ(copy.bytes(), "xy");
    // A two-byte copy starts with a capacity of 128.
    EXPECT_EQ(copy->ArrayCapacity(), 128u);

    IStr* s = MakeStr(u"text");
    ArrRef units(MakeArray(s));
    s->Release();
    EXPECT_EQ(units->ArrayCount(), 4u);
    EXPECT_EQ(units->ArrayElemSize(), 2u);
    // The capacity is exactly the four units of the text, with no spare room.
    EXPECT_EQ(units->ArrayCapacity(), 4u);
    EXPECT_EQ(std::memcmp(units->ArrayData(), u"text", 8), 0);
    ArrRef none(MakeArray(u""));
    // Empty text gives the usual capacity of 256.
    EXPECT_EQ(none->ArrayCapacity(), 256u);
}

TEST_F(ArrayTest, Base64MatchesTheStandardVectors)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        // The encoder ends each line with CRLF and then adds a NUL; empty input gives the NUL
        // alone.
        std::string text = coded.empty() ? std::string(1, '\0') : coded + "\r\n" + std::string(1, '\0');
        EXPECT_EQ(Encode(plain), text);
        ArrRef back(Decode(coded));
        ASSERT_NE(back.get(), nullptr);
        EXPECT_EQ(back.bytes(), plain);
    }
    // Three bytes make 4 characters, plus CRLF and a NUL: 7.
    EXPECT_EQ(Encode("abc").size(), 7u);
}

TEST_F(ArrayTest, Base64LinesAndBadInput)
{
    std::string bytes54(54, '\x5a'), bytes55(55, '\xff');
    std::string line54 = Encode(bytes54);
    // 54 bytes are 18 groups of three, exactly 72 characters, which fill one line.
    EXPECT_EQ(line54.size(), 72u + 2 + 1);
    EXPECT_EQ(line54.substr(72), std::string("\r\n\0", 3));
    std::string line55 = Encode(bytes55);
    // The 55th byte begins a second line: 72 + 2, then 4 characters with their padding, then CRLF
    // and the NUL, 81 in all.
    EXPECT_EQ(line55.size(), 72u + 2 + 4 + 2 + 1);
    EXPECT_EQ(line55.substr(74), std::string("/w==\r\n\0", 7));
    // The decoder skips the line break inside the text and restores all 55 bytes.
    ArrRef back(Decode(line55));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back.bytes(), bytes55);

    ArrRef blank(Decode("YW Jj"));
    ASSERT_NE(blank.get(), nullptr);
    EXPECT_EQ(blank.bytes(), "abc");
    // The blank is skipped and the result is sized exactly, three bytes.
    EXPECT_EQ(blank->ArrayCapacity(), 3u);
    // Any character outside the alphabet, here an asterisk or non-ASCII bytes, makes the whole
    // decode fail.
    EXPECT_EQ(Decode("YW*j"), nullptr);
    EXPECT_EQ(Decode("YW\xc3\xa9"), nullptr);

    // A NUL inside the counted text is outside the alphabet; the encoder's
    // own terminator, counted with its text, only ends it.
    EXPECT_EQ(Decode(std::string("Zm\0v", 4)), nullptr);
    EXPECT_EQ(Decode(std::string("Zm9v\0Zm9v", 9)), nullptr);
    ArrRef counted(Decode(line54));
    ASSERT_NE(counted.get(), nullptr);
    EXPECT_EQ(counted.bytes(), bytes54);
    // Trailing NULs after complete text are accepted as the end.
    ArrRef zeros(Decode(std::string("Zm9v\0\0\0", 7)));
    ASSERT_NE(zeros.get(), nullptr);
    EXPECT_EQ(zeros.bytes(), "foo");
}

TEST_F(ArrayTest, WholeFiles)
{
    std::u16string folder;
    // When HOME is unset the folder stays empty and the files go to /data.bin at the root.
    for (const char* c = std::getenv("HOME"); c && *c; ++c)
        folder += static_cast<char16_t>(*c);
    std::u16string path = folder + u"/data.bin";

    ArrRef ints(MakeArray(4, 0, 4));
    int32_t v[3] = {1, -2, 3};
    ints->ArrayAppend(v, 3);
    EXPECT_TRUE(ints->ArrayWriteFile(path.c_str()));

    ArrRef back(MakeArray(4, 0, 4));
    back->ArrayAppend(v, 1);
    // Reading a file replaces the one element with the file's three, resets the cursor to 0 and
    // leaves capacity for at least four.
    EXPECT_TRUE(back->ArrayReadFile(path.c_str()));
    EXPECT_EQ(back->ArrayCount(), 3u);
    EXPECT_GE(back->ArrayCapacity(), 4u);
    EXPECT_EQ(std::memcmp(back->ArrayData(), v, 12), 0);
    EXPECT_EQ(back->ArrayGetPos(), 0u);

    ArrRef whole(MakeArrayFromFile(path.c_str()));
    ASSERT_NE(whole.get(), nullptr);
    EXPECT_EQ(whole->ArrayCount(), 12u);
    whole->ArrayAppend("x", 1);
    // 12 bytes plus one needs a step, and a step of 12 gives 24.
    EXPECT_EQ(whole->ArrayCapacity(), 24u);   // its grow step is the file's size

    std::u16string empty = folder + u"/empty.bin";
    ArrRef none(MakeArray(0u));
    EXPECT_TRUE(none->ArrayWriteFile(empty.c_str()));
    // An empty file gives no array, just as a missing file does.
    EXPECT_EQ(MakeArrayFromFile(empty.c_str()), nullptr);
    EXPECT_EQ(MakeArrayFromFile((folder + u"/missing.bin").c_str()), nullptr);
    // A failed read still empties the array, from 3 elements to 0.
    EXPECT_FALSE(back->ArrayReadFile((folder + u"/missing.bin").c_str()));
    EXPECT_EQ(back->ArrayCount(), 0u);
}
