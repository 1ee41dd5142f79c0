// The glyph cache on its own: ordering of keys, what each addition stores and
// answers, and generations.
#include <KvCoreFixture.h>
#include <panekit.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class GlyphCacheTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_cache.Reset(MakeGlyphCache());
        ASSERT_TRUE(m_cache);
    }
    void TearDown() override
    {
        m_cache.Reset();
        KvCoreFixture::TearDown();
    }

    static GLYPHMETRICS Metrics(const GLYPHKEY& k, int32_t advance)
    {
        GLYPHMETRICS m{};
        m.byteSize = kGlyphMetricsSize;
        m.key = k;
        m.advanceX = advance;
        m.bitmapNumber = kGlyphNoBitmap;
        return m;
    }

    // A whole bitmap block of rows x width coverage, each byte its index + seed.
    static std::vector<uint8_t> Bitmap(int32_t rows, int32_t width, uint8_t seed)
    {
        std::vector<uint8_t> block(kGlyphBitmapHeader + size_t(rows * width) + kGlyphBitmapSpare);
        auto* b = reinterpret_cast<GLYPHBITMAP*>(block.data());
        *b = GLYPHBITMAP{uint32_t(block.size()), 77, 1, 2, rows, width, width};
        for (int32_t i = 0; i < rows * width; ++i)
            GlyphBits(b)[i] = uint8_t(seed + i);
        return block;
    }

    ObjRef<IGlyphCache> m_cache;
};

TEST_F(GlyphCacheTest, FindsEveryKeyAddedInAnyOrder)
{
    // Keys that differ in each field alone, added out of order: the halving
    // search must find each, which it only does when the index is sorted by
    // size and character first, then angle and face.
    const GLYPHKEY keys[] = {
        {0, 1, 20, u'a'}, {0, 2, 20, u'a'}, {900, 1, 20, u'a'}, {0, 1, 21, u'a'},
        {0, 1, 20, u'b'}, {3599, 65535, 65535, 0xFFFF}, {0, 0, 0, 0}, {1, 0, 0, 0},
    };
    const int order[] = {5, 2, 7, 0, 4, 6, 1, 3};
    for (int i : order) {
        GLYPHMETRICS m = Metrics(keys[i], 100 + i);
        ASSERT_NE(m_cache->GlyphAddMetrics(&keys[i], &m, nullptr), nullptr) << i;
    }
    for (int i = 0; i < 8; ++i) {
        GLYPHMETRICS* found = nullptr;
        ASSERT_EQ(m_cache->GlyphFind(&keys[i], &found, nullptr), found) << i;
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->advanceX, 100 + i);
        EXPECT_EQ(std::memcmp(&found->key, &keys[i], sizeof(GLYPHKEY)), 0);
    }
    const GLYPHKEY absent{0, 3, 20, u'a'};
    EXPECT_EQ(m_cache->GlyphFind(&absent, nullptr, nullptr), nullptr);
}

TEST_F(GlyphCacheTest, AddingAKeyTwiceKeepsTheFirstRecord)
{
    const GLYPHKEY k{0, 1, 12, u'x'};
    GLYPHMETRICS first = Metrics(k, 5);
    GLYPHMETRICS second = Metrics(k, 9);
    GLYPHMETRICS* stored = m_cache->GlyphAddMetrics(&k, &first, nullptr);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(m_cache->GlyphAddMetrics(&k, &second, nullptr), nullptr);
    GLYPHMETRICS* found = nullptr;
    m_cache->GlyphFind(&k, &found, nullptr);
    EXPECT_EQ(found->advanceX, 5);
    EXPECT_EQ(found->byteSize, kGlyphMetricsSize);
    EXPECT_EQ(found->bitmapNumber, kGlyphNoBitmap);
}

TEST_F(GlyphCacheTest, BitmapsAreKeptOnceAndFoundWithTheirRecord)
{
    const GLYPHKEY a{0, 1, 12, u'a'};
    const GLYPHKEY b{0, 1, 12, u'b'};
    GLYPHMETRICS ma = Metrics(a, 1);
    GLYPHMETRICS mb = Metrics(b, 2);
    const auto bitsA = Bitmap(3, 5, 10);   // 15 bytes: the next record must still start aligned
    const auto bitsB = Bitmap(2, 2, 40);
    auto* bmA = reinterpret_cast<const GLYPHBITMAP*>(bitsA.data());
    auto* bmB = reinterpret_cast<const GLYPHBITMAP*>(bitsB.data());

    m_cache->GlyphNewGeneration();
    // A record without a bitmap: asking for one answers 1 and a null bitmap.
    ASSERT_NE(m_cache->GlyphAddMetrics(&a, &ma, nullptr), nullptr);
    GLYPHBITMAP* out = reinterpret_cast<GLYPHBITMAP*>(&ma);
    EXPECT_EQ(m_cache->GlyphFind(&a, nullptr, &out), IM_RTN_TRUE);
    EXPECT_EQ(out, nullptr);

    // Bitmap added to the cached record; a second one is refused.
    GLYPHBITMAP* storedA = m_cache->GlyphAddBitmap(&a, bmA);
    ASSERT_NE(storedA, nullptr);
    EXPECT_EQ(m_cache->GlyphAddBitmap(&a, bmB), nullptr);
    // A record with its bitmap in one addition; adding again answers 0.
    GLYPHMETRICS* recB = m_cache->GlyphAddMetrics(&b, &mb, bmB);
    ASSERT_NE(recB, nullptr);
    EXPECT_EQ(m_cache->GlyphAddMetrics(&b, &mb, bmB), nullptr);
    // A bitmap for a key that is not cached is refused.
    const GLYPHKEY c{0, 1, 12, u'c'};
    EXPECT_EQ(m_cache->GlyphAddBitmap(&c, bmA), nullptr);

    struct Case { const GLYPHKEY* key; const std::vector<uint8_t>* bits; int32_t number; } cases[] = {
        {&a, &bitsA, 0}, {&b, &bitsB, 1},
    };
    for (const Case& t : cases) {
        GLYPHMETRICS* rec = nullptr;
        GLYPHBITMAP* bm = nullptr;
        EXPECT_EQ(m_cache->GlyphFind(t.key, &rec, &bm), rec);
        ASSERT_NE(bm, nullptr);
        EXPECT_EQ(rec->bitmapNumber, t.number);
        EXPECT_EQ(rec->generation, 1u);
        EXPECT_EQ(bm->generation, 1);   // stamped by the cache, not the caller's 77
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bm) % alignof(GLYPHBITMAP), 0u);
        const auto* src = reinterpret_cast<const GLYPHBITMAP*>(t.bits->data());
        EXPECT_EQ(bm->byteSize, src->byteSize);
        EXPECT_EQ(bm->rows, src->rows);
        EXPECT_EQ(bm->width, src->width);
        EXPECT_EQ(std::memcmp(GlyphBits(bm), GlyphBits(src), size_t(src->rows * src->width)), 0);
    }
}

TEST_F(GlyphCacheTest, RefusesBitmapsWhoseSizeDoesNotCoverTheirCoverage)
{
    const GLYPHKEY k{0, 1, 12, u'a'};
    GLYPHMETRICS m = Metrics(k, 1);
    ASSERT_NE(m_cache->GlyphAddMetrics(&k, &m, nullptr), nullptr);
    auto block = Bitmap(4, 4, 0);
    auto* b = reinterpret_cast<GLYPHBITMAP*>(block.data());
    struct Case { uint32_t byteSize; int32_t rows, pitch; } cases[] = {
        {kGlyphBitmapHeader + 15, 4, 4},    // one byte short of the coverage
        {uint32_t(block.size()), -1, 4},    // negative rows
        {uint32_t(block.size()), 4, -4},    // negative pitch
        {0xFFFFFFF0u, 4, 4},                // far larger than any glyph
    };
    for (const Case& t : cases) {
        b->byteSize = t.byteSize;
        b->rows = t.rows;
        b->pitch = t.pitch;
        EXPECT_EQ(m_cache->GlyphAddBitmap(&k, b), nullptr) << t.byteSize << " " << t.rows << " " << t.pitch;
    }
    GLYPHBITMAP* none = nullptr;
    EXPECT_EQ(m_cache->GlyphFind(&k, nullptr, &none), IM_RTN_TRUE);
}

TEST_F(GlyphCacheTest, ManyRecordsSurviveTheHeapsGrowing)
{
    // Enough records to move the metrics heap several times; each is found
    // through its offset afterwards.
    std::vector<GLYPHKEY> keys;
    for (uint32_t i = 0; i < 40000; ++i)
        keys.push_back(GLYPHKEY{uint16_t(i % 7), uint16_t(1 + i % 3), uint16_t(8 + i % 50), uint16_t(i / 7)});
    std::reverse(keys.begin(), keys.end());
    // Looked up at points between the look-up table's growths too, where
    // only the heap has moved under it.
    auto expectFound = [&](size_t added) {
        for (size_t i = 0; i < added; i += 997) {
            GLYPHMETRICS* rec = nullptr;
            ASSERT_NE(m_cache->GlyphFind(&keys[i], &rec, nullptr), nullptr) << i << " of " << added;
            EXPECT_EQ(rec->advanceX, int32_t(i));
        }
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        GLYPHMETRICS m = Metrics(keys[i], int32_t(i));
        m_cache->GlyphAddMetrics(&keys[i], &m, nullptr);
        if ((i + 1) % 10000 == 0)
            expectFound(i + 1);
    }
    expectFound(keys.size());
}

TEST_F(GlyphCacheTest, BitmapsStayWithTheirRecordsWhileTheLookUpTableGrows)
{
    // Records added with and without bitmaps, in an order that spreads them
    // over the table, well past the first table's size: every look-up after
    // the table was rebuilt must still pair each record with its own bitmap
    // and report the ones without a bitmap as such.
    constexpr uint32_t kRecords = 3000;
    std::vector<GLYPHKEY> keys;
    for (uint32_t i = 0; i < kRecords; ++i)
        keys.push_back(GLYPHKEY{uint16_t(i % 3 * 450), uint16_t(1 + i % 2), uint16_t(10 + i % 11), uint16_t(i * 7919 % 65521)});
    for (uint32_t i = 0; i < kRecords; ++i) {
        GLYPHMETRICS m = Metrics(keys[i], int32_t(i));
        const auto bits = Bitmap(1 + int32_t(i % 5), 1 + int32_t(i % 4), uint8_t(i));
        const GLYPHBITMAP* b = i % 3 == 0 ? nullptr : reinterpret_cast<const GLYPHBITMAP*>(bits.data());
        ASSERT_NE(m_cache->GlyphAddMetrics(&keys[i], &m, b), nullptr) << i;
    }
    for (uint32_t i = 0; i < kRecords; ++i) {
        GLYPHMETRICS* rec = nullptr;
        GLYPHBITMAP* bm = nullptr;
        void* answer = m_cache->GlyphFind(&keys[i], &rec, &bm);
        ASSERT_NE(rec, nullptr) << i;
        EXPECT_EQ(rec->advanceX, int32_t(i)) << i;
        EXPECT_EQ(std::memcmp(&rec->key, &keys[i], sizeof(GLYPHKEY)), 0) << i;
        if (i % 3 == 0) {
            EXPECT_EQ(answer, IM_RTN_TRUE) << i;
            EXPECT_EQ(bm, nullptr) << i;
            continue;
        }
        EXPECT_EQ(answer, rec) << i;
        ASSERT_NE(bm, nullptr) << i;
        const auto want = Bitmap(1 + int32_t(i % 5), 1 + int32_t(i % 4), uint8_t(i));
        const auto* src = reinterpret_cast<const GLYPHBITMAP*>(want.data());
        EXPECT_EQ(bm->rows, src->rows) << i;
        EXPECT_EQ(bm->width, src->width) << i;
        EXPECT_EQ(std::memcmp(GlyphBits(bm), GlyphBits(src), size_t(src->rows * src->width)), 0) << i;
    }
}

TEST_F(GlyphCacheTest, BitmapsAreFoundWhereTheyAreAfterTheirHeapMoved)
{
    // Large bitmaps, several times the bitmap heap's growth step in all but
    // too few to grow the look-up table (which would place every record
    // afresh), every third one added after its record: each look-up after
    // the heap moved must answer the bitmap at its new place.
    constexpr uint32_t kRecords = 400;
    constexpr int32_t kSide = 128;
    std::vector<GLYPHKEY> keys;
    for (uint32_t i = 0; i < kRecords; ++i)
        keys.push_back(GLYPHKEY{0, 2, uint16_t(30 + i % 3), uint16_t(0x100 + i)});
    for (uint32_t i = 0; i < kRecords; ++i) {
        GLYPHMETRICS m = Metrics(keys[i], int32_t(i));
        const auto bits = Bitmap(kSide, kSide, uint8_t(i));
        const auto* b = reinterpret_cast<const GLYPHBITMAP*>(bits.data());
        if (i % 3 == 0) {
            ASSERT_NE(m_cache->GlyphAddMetrics(&keys[i], &m, nullptr), nullptr) << i;
            ASSERT_NE(m_cache->GlyphAddBitmap(&keys[i], b), nullptr) << i;
        } else {
            ASSERT_NE(m_cache->GlyphAddMetrics(&keys[i], &m, b), nullptr) << i;
        }
    }
    for (uint32_t i = 0; i < kRecords; ++i) {
        GLYPHMETRICS* rec = nullptr;
        GLYPHBITMAP* bm = nullptr;
        ASSERT_EQ(m_cache->GlyphFind(&keys[i], &rec, &bm), rec) << i;
        ASSERT_NE(bm, nullptr) << i;
        EXPECT_EQ(rec->advanceX, int32_t(i)) << i;
        const auto want = Bitmap(kSide, kSide, uint8_t(i));
        EXPECT_EQ(std::memcmp(GlyphBits(bm), GlyphBits(reinterpret_cast<const GLYPHBITMAP*>(want.data())),
                              size_t(kSide * kSide)), 0) << i;
    }
}

TEST_F(GlyphCacheTest, ACachedBitmapCanBeAddedAgainForAnotherKey)
{
    // The cached bitmap handed in lives in the heap the addition grows: a
    // large one makes the heap move while it is being copied.
    constexpr int32_t kSide = 1100;
    const GLYPHKEY a{0, 1, 12, u'a'};
    const GLYPHKEY b{0, 1, 12, u'b'};
    GLYPHMETRICS ma = Metrics(a, 1);
    GLYPHMETRICS mb = Metrics(b, 2);
    const auto bits = Bitmap(kSide, kSide, 9);
    ASSERT_NE(m_cache->GlyphAddMetrics(&a, &ma, reinterpret_cast<const GLYPHBITMAP*>(bits.data())), nullptr);
    ASSERT_NE(m_cache->GlyphAddMetrics(&b, &mb, nullptr), nullptr);
    GLYPHBITMAP* cachedA = nullptr;
    ASSERT_NE(m_cache->GlyphFind(&a, nullptr, &cachedA), nullptr);
    ASSERT_NE(cachedA, nullptr);
    GLYPHBITMAP* storedB = m_cache->GlyphAddBitmap(&b, cachedA);
    ASSERT_NE(storedB, nullptr);
    GLYPHBITMAP* foundA = nullptr;
    ASSERT_NE(m_cache->GlyphFind(&a, nullptr, &foundA), nullptr);
    for (GLYPHBITMAP* bm : {foundA, storedB}) {
        EXPECT_EQ(bm->byteSize, uint32_t(bits.size()));
        EXPECT_EQ(bm->rows, kSide);
        EXPECT_EQ(std::memcmp(GlyphBits(bm), GlyphBits(reinterpret_cast<const GLYPHBITMAP*>(bits.data())),
                              size_t(kSide) * kSide), 0);
    }
}

TEST_F(GlyphCacheTest, KeysNeverAddedAreNotFoundInAnEmptyOrAFilledCache)
{
    // The all-zero key and its neighbours are the words a free place in the
    // look-up table could be mistaken for.
    const GLYPHKEY absent[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}};
    for (const GLYPHKEY& k : absent) {
        GLYPHMETRICS* rec = nullptr;
        GLYPHBITMAP* bm = nullptr;
        EXPECT_EQ(m_cache->GlyphFind(&k, &rec, &bm), nullptr) << k.angle << " " << k.ch;
        EXPECT_EQ(rec, nullptr);
        EXPECT_EQ(m_cache->GlyphAddBitmap(&k, reinterpret_cast<const GLYPHBITMAP*>(Bitmap(1, 1, 0).data())), nullptr);
    }
    for (uint16_t c = 1; c < 2000; ++c) {
        const GLYPHKEY k{0, 1, 12, c};
        GLYPHMETRICS m = Metrics(k, c);
        ASSERT_NE(m_cache->GlyphAddMetrics(&k, &m, nullptr), nullptr) << c;
    }
    for (const GLYPHKEY& k : absent)
        EXPECT_EQ(m_cache->GlyphFind(&k, nullptr, nullptr), nullptr) << k.angle << " " << k.ch;
}

// Keys that the look-up table's multiplicative hash sends to one slot of a
// table of 2^bits slots, the size a new cache starts at: a cache whose
// table is laid out differently still has to answer them, but this one has
// to walk past records of other keys to reach theirs. Every other field of
// the keys is the same, except the one the case varies.
std::vector<GLYPHKEY> KeysSharingASlot(uint32_t slot, uint32_t bits, size_t count, GLYPHKEY (*vary)(uint32_t))
{
    std::vector<GLYPHKEY> out;
    for (uint32_t i = 0; out.size() < count && i < (1u << 24); ++i) {
        const GLYPHKEY k = vary(i);
        uint64_t word = 0;
        std::memcpy(&word, &k, sizeof word);
        if (uint32_t((word * 0x9E3779B97F4A7C15ull) >> (64 - bits)) == slot)
            out.push_back(k);
    }
    return out;
}

TEST_F(GlyphCacheTest, KeysSharingATableSlotAreEachFoundWithTheirOwnRecord)
{
    // Each case: keys alike but in one field, sharing a home slot, the last
    // slot included (its walk goes on from the first). Half are added; the
    // rest must stay absent however the added ones crowd their slot.
    struct Case {
        const char* what;
        uint32_t slot;
        GLYPHKEY (*vary)(uint32_t);
    } cases[] = {
        {"faces", 5, [](uint32_t i) { return GLYPHKEY{0, uint16_t(i), 16, u'g'}; }},
        {"characters", 700, [](uint32_t i) { return GLYPHKEY{0, 3, 16, uint16_t(i)}; }},
        {"sizes", 2047, [](uint32_t i) { return GLYPHKEY{0, 3, uint16_t(i), u'g'}; }},
        {"angles", 2047, [](uint32_t i) { return GLYPHKEY{uint16_t(i), 3, 16, u'g'}; }},
        {"face and character", 0, [](uint32_t i) { return GLYPHKEY{0, uint16_t(i & 0xFF), 16, uint16_t(i >> 8)}; }},
    };
    constexpr size_t kKeys = 12;
    int32_t advance = 0;
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const auto keys = KeysSharingASlot(t.slot, 11, kKeys, t.vary);
        ASSERT_EQ(keys.size(), kKeys);
        for (size_t i = 0; i < kKeys; i += 2) {
            GLYPHMETRICS m = Metrics(keys[i], ++advance);
            const auto bits = Bitmap(1, 1, uint8_t(advance));
            ASSERT_NE(m_cache->GlyphAddMetrics(&keys[i], &m, i % 4 == 0 ? reinterpret_cast<const GLYPHBITMAP*>(bits.data()) : nullptr), nullptr) << i;
        }
        for (size_t i = 0; i < kKeys; ++i) {
            GLYPHMETRICS* rec = nullptr;
            GLYPHBITMAP* bm = nullptr;
            void* answer = m_cache->GlyphFind(&keys[i], &rec, &bm);
            if (i % 2 == 1) {
                EXPECT_EQ(answer, nullptr) << i;
                continue;
            }
            ASSERT_NE(rec, nullptr) << i;
            EXPECT_EQ(std::memcmp(&rec->key, &keys[i], sizeof(GLYPHKEY)), 0) << i;
            if (i % 4 == 0) {
                EXPECT_EQ(answer, rec) << i;
                ASSERT_NE(bm, nullptr) << i;
                EXPECT_EQ(GlyphBits(bm)[0], uint8_t(rec->advanceX)) << i;
            } else {
                EXPECT_EQ(answer, IM_RTN_TRUE) << i;
                EXPECT_EQ(bm, nullptr) << i;
            }
        }
    }
}

}  // namespace
