// The object cache: sharing by key, numbering, packing, the claim pass, and
// stored blocks read back whole or refused whole.
#include "DocDouble.h"

#include <KvCoreFixture.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class ObjCacheTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        cache.Reset(MakeObjCache(&doc, kVersion));
        ASSERT_TRUE(cache);
    }
    void TearDown() override
    {
        cache.Reset();
        KvCoreFixture::TearDown();
    }

    uint32_t AddText(const char16_t* text, const char16_t* key, uint32_t b = 1, uint32_t a = 0)
    {
        return cache->ObjCacheAdd(MakeStr(text), key, u"name", a, b);
    }
    static std::u16string TextOf(IMObject* value)
    {
        auto* s = dynamic_cast<IStr*>(value);
        return s ? std::u16string(s->StrText()) : u"<none>";
    }
    std::vector<uint8_t> Packed(IObjCache* c)
    {
        uint32_t size = c->ObjCachePack();
        std::vector<uint8_t> block(size);
        EXPECT_TRUE(c->ObjCacheSave(block.data()));
        return block;
    }
    static uint32_t Word(const std::vector<uint8_t>& b, size_t at)
    {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
    }

    static constexpr unsigned kVersion = 130;
    DocDouble doc;
    ObjRef<IObjCache> cache;
};

TEST_F(ObjCacheTest, AKeyInAnyCaseAnswersTheItemThatHasIt)
{
    uint32_t first = AddText(u"one", u"Shared");
    IStr* other = MakeStr(u"two");
    EXPECT_EQ(cache->ObjCacheAdd(other, u"sHARED", u"n", 0, 1), first);
    // The cache did not take the second value: the caller still owns it.
    EXPECT_EQ(TextOf(cache->ObjCacheGet(first)), u"one");
    other->Release();
    EXPECT_EQ(cache->ObjCacheFind(u"SHARED"), first);
    EXPECT_EQ(cache->ObjCacheFind(u"missing"), 0u);
}

TEST_F(ObjCacheTest, AddingWithoutAKeyAlwaysAppends)
{
    EXPECT_EQ(AddText(u"a", nullptr), 1u);
    EXPECT_EQ(AddText(u"a", nullptr), 2u);
    EXPECT_EQ(AddText(u"a", nullptr), 3u);
    EXPECT_EQ(cache->ObjCacheFind(nullptr), 0u);
}

TEST_F(ObjCacheTest, NumbersOutsideTheTableGiveNothing)
{
    AddText(u"a", u"k");
    for (uint32_t n : {0u, 2u, 0xFFFFFFFFu}) {
        EXPECT_EQ(cache->ObjCacheGet(n), nullptr) << n;
        EXPECT_EQ(cache->ObjCacheGetKey(n), nullptr) << n;
        EXPECT_EQ(cache->ObjCacheGetName(n), nullptr) << n;
        cache->ObjCacheSetItem(n, nullptr, 1, 1);
        cache->ObjCacheSetKey(n, u"x");
        cache->ObjCacheKeep(n);
    }
    EXPECT_EQ(TextOf(cache->ObjCacheGet(1)), u"a");
    EXPECT_EQ(std::u16string(cache->ObjCacheGetKey(1)), u"k");
}

TEST_F(ObjCacheTest, KeysAndNamesAreSetAndRead)
{
    uint32_t n = AddText(u"v", nullptr);
    EXPECT_EQ(cache->ObjCacheGetKey(n), nullptr);
    cache->ObjCacheSetKey(n, u"key");
    cache->ObjCacheSetName(n, u"label");
    EXPECT_EQ(std::u16string(cache->ObjCacheGetKey(n)), u"key");
    EXPECT_EQ(std::u16string(cache->ObjCacheGetName(n)), u"label");
    EXPECT_EQ(cache->ObjCacheFind(u"KEY"), n);
}

TEST_F(ObjCacheTest, AllItemsUnstoredPackToTheHeaderAndLoadAsEmptySlots)
{
    AddText(u"a", nullptr, 0);
    AddText(u"b", nullptr, 0);
    AddText(u"c", nullptr, 0);
    std::vector<uint8_t> block = Packed(cache.Get());
    ASSERT_EQ(block.size(), 16u);
    EXPECT_EQ(Word(block, 0), 16u);
    EXPECT_EQ(block[4] | (block[5] << 8), int(kVersion));
    EXPECT_EQ(Word(block, 8), 3u);    // slot count
    EXPECT_EQ(Word(block, 12), 0u);   // stored count
    ObjRef<IObjCache> back(MakeObjCache(&doc, kVersion));
    ASSERT_TRUE(back->ObjCacheLoad(block.data()));
    for (uint32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(back->ObjCacheGet(n), nullptr);
    // The three slots are there: a new item is number 4.
    EXPECT_EQ(back->ObjCacheAdd(MakeStr(u"d"), nullptr, nullptr, 0, 1), 4u);
}

TEST_F(ObjCacheTest, ClaimPassKeepsOnlyClaimedItemsAtTheirNumbers)
{
    for (const char16_t* t : {u"1", u"2", u"3", u"4", u"5"})
        AddText(t, t);
    ItemUser user(cache.Get(), {3});
    doc.Hold(10, &user);
    cache->Msg(MSG_DocPostLoad, nullptr);
    EXPECT_EQ(doc.broadcasts, 1);
    std::vector<uint8_t> block = Packed(cache.Get());
    EXPECT_EQ(Word(block, 8), 5u);
    ASSERT_EQ(Word(block, 12), 1u);
    EXPECT_EQ(Word(block, 16), 2u);   // the record's slot index
    ObjRef<IObjCache> back(MakeObjCache(&doc, kVersion));
    ASSERT_TRUE(back->ObjCacheLoad(block.data()));
    EXPECT_EQ(TextOf(back->ObjCacheGet(3)), u"3");
    EXPECT_EQ(std::u16string(back->ObjCacheGetKey(3)), u"3");
    EXPECT_EQ(std::u16string(back->ObjCacheGetName(3)), u"name");
    for (uint32_t n : {1u, 2u, 4u, 5u})
        EXPECT_EQ(back->ObjCacheGet(n), nullptr) << n;
}

// An unclaimed item that is found again or set again is in use and is stored.
TEST_F(ObjCacheTest, FindingOrSettingAnUnclaimedItemClaimsIt)
{
    AddText(u"found", u"f");
    AddText(u"set", u"s");
    AddText(u"left", u"l");
    cache->Msg(MSG_DocPostLoad, nullptr);
    IStr* unused = MakeStr(u"ignored");
    EXPECT_EQ(cache->ObjCacheAdd(unused, u"F", nullptr, 0, 1), 1u);
    unused->Release();
    cache->ObjCacheSetItem(2, MakeStr(u"set again"), kObjCacheKeepWord, kObjCacheKeepWord);
    std::vector<uint8_t> block = Packed(cache.Get());
    ObjRef<IObjCache> back(MakeObjCache(&doc, kVersion));
    ASSERT_TRUE(back->ObjCacheLoad(block.data()));
    EXPECT_EQ(TextOf(back->ObjCacheGet(1)), u"found");
    EXPECT_EQ(TextOf(back->ObjCacheGet(2)), u"set again");
    EXPECT_EQ(back->ObjCacheGet(3), nullptr);
}

TEST_F(ObjCacheTest, SetItemWith99sReplacesOnlyTheValue)
{
    uint32_t n = AddText(u"old", nullptr, 7, 5);
    // The replaced value is released by the cache; the sanitizer build sees a leak otherwise.
    cache->ObjCacheSetItem(n, MakeStr(u"new"), kObjCacheKeepWord, kObjCacheKeepWord);
    EXPECT_EQ(TextOf(cache->ObjCacheGet(n)), u"new");
    // A missing key became empty; a and b kept: the record reads back 5 and 7.
    EXPECT_EQ(std::u16string(cache->ObjCacheGetKey(n)), u"");
    std::vector<uint8_t> block = Packed(cache.Get());
    ASSERT_EQ(Word(block, 12), 1u);
    size_t at = 16 + 4 + 2 + 10;   // slot index, empty key, "name"
    EXPECT_EQ(Word(block, at), 5u);
    EXPECT_EQ(Word(block, at + 4), 7u);
    cache->ObjCacheSetItem(n, cache->ObjCacheGet(n), 8, kObjCacheKeepWord);
    EXPECT_EQ(TextOf(cache->ObjCacheGet(n)), u"new");
}

TEST_F(ObjCacheTest, PackingTwiceWithoutAChangeGivesTheSameBlock)
{
    AddText(u"a", u"a");
    uint32_t size = cache->ObjCachePack();
    EXPECT_EQ(cache->ObjCachePack(), size);
    std::vector<uint8_t> once(size);
    ASSERT_TRUE(cache->ObjCacheSave(once.data()));
    EXPECT_FALSE(cache->ObjCacheSave(once.data()));   // saving frees the block
    EXPECT_EQ(Packed(cache.Get()), once);
}

// A save that fails between pack and save must not leave a stale block for the next one.
TEST_F(ObjCacheTest, EveryChangeDiscardsAPackedBlock)
{
    struct Change {
        const char* label;
        void (*apply)(IObjCache*);
        std::u16string text;   // item 1's value afterwards
    };
    const Change changes[] = {
        {"add", [](IObjCache* c) { c->ObjCacheAdd(MakeStr(u"x"), nullptr, nullptr, 0, 1); }, u"a"},
        {"set item", [](IObjCache* c) { c->ObjCacheSetItem(1, MakeStr(u"b"), 99, 99); }, u"b"},
        {"set key", [](IObjCache* c) { c->ObjCacheSetKey(1, u"other"); }, u"a"},
        {"set name", [](IObjCache* c) { c->ObjCacheSetName(1, u"other"); }, u"a"},
        {"claim", [](IObjCache* c) { c->Msg(MSG_DocPostLoad, nullptr); }, u"<none>"},
    };
    for (const Change& change : changes) {
        ObjRef<IObjCache> c(MakeObjCache(&doc, kVersion));
        c->ObjCacheAdd(MakeStr(u"a"), u"k", u"n", 0, 1);
        c->ObjCachePack();
        change.apply(c.Get());
        std::vector<uint8_t> after = Packed(c.Get());
        ObjRef<IObjCache> back(MakeObjCache(&doc, kVersion));
        ASSERT_TRUE(back->ObjCacheLoad(after.data())) << change.label;
        EXPECT_EQ(TextOf(back->ObjCacheGet(1)), change.text) << change.label;
        if (change.label == std::string("set key")) {
            EXPECT_EQ(std::u16string(back->ObjCacheGetKey(1)), u"other");
        }
    }
}

TEST_F(ObjCacheTest, TextsImagesAndArraysRoundTrip)
{
    IImage* image = MakeImage(3, 2);
    ASSERT_NE(image, nullptr);
    auto* px = static_cast<uint32_t*>(image->ImgGetBits()->pixels);
    for (uint32_t i = 0; i < 6; ++i)
        px[i] = 0xFF000000u | (i * 0x102030u);
    IArray* bytes = MakeArrayCopy(reinterpret_cast<const uint8_t*>("\x01\x02\x03\x04\x05"), 5);
    uint32_t t = AddText(u"text value", u"t");
    uint32_t i = cache->ObjCacheAdd(image, u"i", u"picture", 1, 2);
    uint32_t a = cache->ObjCacheAdd(bytes, u"a", nullptr, 3, 4);
    std::vector<uint8_t> block = Packed(cache.Get());
    ObjRef<IObjCache> back(MakeObjCache(&doc, kVersion));
    ASSERT_TRUE(back->ObjCacheLoad(block.data()));
    EXPECT_EQ(TextOf(back->ObjCacheGet(t)), u"text value");
    auto* img = dynamic_cast<IImage*>(back->ObjCacheGet(i));
    ASSERT_NE(img, nullptr);
    IMGBITS* bits = img->ImgGetBits();
    ASSERT_EQ(bits->width, 3u);
    ASSERT_EQ(bits->height, 2u);
    EXPECT_EQ(std::memcmp(bits->pixels, px, 6 * 4), 0);
    auto* arr = dynamic_cast<IArray*>(back->ObjCacheGet(a));
    ASSERT_NE(arr, nullptr);
    ASSERT_EQ(arr->ArrayCount(), 5u);
    EXPECT_EQ(std::memcmp(arr->ArrayData(), "\x01\x02\x03\x04\x05", 5), 0);
    EXPECT_EQ(std::u16string(back->ObjCacheGetName(i)), u"picture");
}

// The pack writes its images one after another through memory kept between
// them; each image's bytes in the block are still the plain PNG writer's.
TEST_F(ObjCacheTest, PackedImagesAreThePlainPngBytes)
{
    struct Size {
        uint32_t w, h;
    };
    const Size sizes[] = {{64, 64}, {5, 3}, {64, 64}, {200, 1}, {5, 3}};
    std::vector<std::vector<uint8_t>> plain;
    uint32_t seed = 12345;
    for (const Size& s : sizes) {
        IImage* image = MakeImage(s.w, s.h);
        ASSERT_NE(image, nullptr);
        IMGBITS* bits = image->ImgGetBits();
        for (uint32_t i = 0; i < s.w * s.h; ++i) {
            seed = seed * 1664525u + 1013904223u;
            bits->pixels[i] = (seed & 0xFF3F3F3Fu) | 0x80000000u;
        }
        void* png = nullptr;
        uint32_t n = SavePngMem(image, &png);
        ASSERT_GT(n, 0u);
        plain.emplace_back(static_cast<uint8_t*>(png), static_cast<uint8_t*>(png) + n);
        SysFree(png);
        cache->ObjCacheAdd(image, nullptr, nullptr, 0, 1);
    }
    std::vector<uint8_t> block = Packed(cache.Get());
    for (size_t k = 0; k < plain.size(); ++k)
        EXPECT_NE(std::search(block.begin(), block.end(), plain[k].begin(), plain[k].end()), block.end())
            << "image " << k;
}

// Each damaged block leaves an empty table and is refused, never read past.
TEST_F(ObjCacheTest, DamagedBlocksLeaveAnEmptyTable)
{
    AddText(u"abc", u"k");
    cache->ObjCacheAdd(MakeArrayCopy(reinterpret_cast<const uint8_t*>("xyz"), 3), u"arr", nullptr, 0, 1);
    const std::vector<uint8_t> good = Packed(cache.Get());
    struct Damage {
        const char* label;
        size_t at;
        uint32_t value;   // written as a 32-bit word at `at`
        size_t keep;      // real bytes handed to the loader (0: all)
    };
    const size_t record2 = 16 + 4 + 4 + 10 + 4 + 4 + 4 + 8;   // after the first record
    const Damage damages[] = {
        {"size word beyond the real bytes", 0, 0xFFFF, 0},
        {"size word below the header", 0, 8, 0},
        {"stored count beyond the block", 12, 1000, 0},
        {"block cut inside a record", 0, 0, good.size() - 20},
        {"huge slot count", 8, 0x7FFFFFFF, 0},
        {"flat array count beyond the block", record2 + 4 + 8 + 2 + 4 + 4 + 4 + 2, 0x10000, 0},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bad = good;
        size_t real = d.keep ? d.keep : bad.size();
        if (d.keep) {
            bad.resize(real);
            bad[0] = real & 0xFF;
            bad[1] = real >> 8;
            bad[2] = bad[3] = 0;
        } else {
            for (int k = 0; k < 4; ++k)
                bad[d.at + k] = static_cast<uint8_t>(d.value >> (8 * k));
        }
        ObjRef<IObjCache> back(MakeObjCache(&doc, kVersion));
        back->ObjCacheAdd(MakeStr(u"before"), nullptr, nullptr, 0, 1);
        EXPECT_FALSE(ObjCacheLoadBlock(back.Get(), bad.data(), real)) << d.label;
        EXPECT_EQ(back->ObjCacheGet(1), nullptr) << d.label;
        EXPECT_EQ(back->ObjCachePack(), 16u) << d.label;
    }
    ObjRef<IObjCache> back(MakeObjCache(&doc, kVersion));
    EXPECT_TRUE(ObjCacheLoadBlock(back.Get(), good.data(), good.size()));
}

TEST_F(ObjCacheTest, AnswersItsKindAndNothingToOtherMessages)
{
    EXPECT_EQ(MsgU32(cache->Msg(MSG_DbOType, nullptr)), kObjKindObjCache);
    EXPECT_EQ(cache->Msg(0x1D0C, nullptr), nullptr);
}

} // namespace
