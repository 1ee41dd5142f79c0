// The named-object index: names found without regard to case, ids moved,
// entries removed, and stored blocks read back whole or refused whole.
#include "DocDouble.h"

#include <KvCoreFixture.h>

#include <string>
#include <vector>

namespace {

class NamedObjIdxTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        index.Reset(MakeNamedObjIdx(&doc, kVersion));
        ASSERT_TRUE(index);
    }
    void TearDown() override
    {
        index.Reset();
        KvCoreFixture::TearDown();
    }
    std::vector<uint8_t> Packed(INamedObjIdx* x)
    {
        std::vector<uint8_t> block(x->NamedIdxPack());
        EXPECT_TRUE(x->NamedIdxSave(block.data()));
        return block;
    }
    static uint32_t Word(const std::vector<uint8_t>& b, size_t at)
    {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
    }
    // The entries of a block as {id, name} pairs, read independently of the index.
    static std::vector<std::pair<uint32_t, std::u16string>> Entries(const std::vector<uint8_t>& b)
    {
        std::vector<std::pair<uint32_t, std::u16string>> out;
        size_t at = 12;
        for (uint32_t i = 0; i < Word(b, 8); ++i) {
            uint32_t id = Word(b, at);
            at += 4;
            std::u16string name;
            for (; b[at] | b[at + 1]; at += 2)
                name.push_back(static_cast<char16_t>(b[at] | (b[at + 1] << 8)));
            at += 2;
            out.emplace_back(id, name);
        }
        return out;
    }

    static constexpr unsigned kVersion = 131;
    DocDouble doc;
    ObjRef<INamedObjIdx> index;
};

TEST_F(NamedObjIdxTest, AnEmptyIndexPacksToTheHeader)
{
    std::vector<uint8_t> block = Packed(index.Get());
    ASSERT_EQ(block.size(), 12u);
    EXPECT_EQ(Word(block, 0), 12u);
    EXPECT_EQ(block[4] | (block[5] << 8), int(kVersion));
    EXPECT_EQ(Word(block, 8), 0u);
}

TEST_F(NamedObjIdxTest, TheSameNameInCapitalsMovesTheIdOfTheFirstEntry)
{
    EXPECT_EQ(index->NamedIdxAdd(7, u"Door"), 0u);
    EXPECT_EQ(index->NamedIdxAdd(9, u"DOOR"), 9u);
    EXPECT_EQ(index->NamedIdxFindId(u"door"), 9u);
    auto entries = Entries(Packed(index.Get()));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], std::make_pair(9u, std::u16string(u"Door")));
}

TEST_F(NamedObjIdxTest, ANameWithIdZeroCountsAsNotFound)
{
    EXPECT_EQ(index->NamedIdxAdd(0, u"x"), 0u);
    EXPECT_EQ(index->NamedIdxFindId(u"x"), 0u);
    EXPECT_EQ(index->NamedIdxAdd(5, u"X"), 1u);   // appended as a second entry
    // The first entry still answers the name.
    EXPECT_EQ(index->NamedIdxFindId(u"x"), 0u);
    EXPECT_EQ(Entries(Packed(index.Get())).size(), 2u);
}

TEST_F(NamedObjIdxTest, RemovingAnIdRemovesEveryEntryWithIt)
{
    index->NamedIdxAdd(3, u"a");
    index->NamedIdxAdd(4, u"b");
    index->NamedIdxAdd(3, u"c");
    index->NamedIdxAdd(0, u"d");
    index->NamedIdxAdd(3, u"d");
    index->NamedIdxRemoveId(3);
    for (const char16_t* n : {u"a", u"c", u"d"})
        EXPECT_EQ(index->NamedIdxFindId(n), 0u);
    EXPECT_EQ(index->NamedIdxFindId(u"B"), 4u);
    auto entries = Entries(Packed(index.Get()));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], std::make_pair(4u, std::u16string(u"b")));
    EXPECT_EQ(entries[1], std::make_pair(0u, std::u16string(u"d")));
}

TEST_F(NamedObjIdxTest, APackedIndexLoadsBackInOrder)
{
    index->NamedIdxAdd(12, u"second");
    index->NamedIdxAdd(11, u"first");
    std::vector<uint8_t> block = Packed(index.Get());
    ObjRef<INamedObjIdx> back(MakeNamedObjIdx(&doc, kVersion));
    back->NamedIdxAdd(99, u"replaced");
    ASSERT_TRUE(back->NamedIdxLoad(block.data()));
    EXPECT_EQ(back->NamedIdxFindId(u"replaced"), 0u);
    EXPECT_EQ(back->NamedIdxFindId(u"SECOND"), 12u);
    EXPECT_EQ(back->NamedIdxFindId(u"first"), 11u);
    EXPECT_EQ(Packed(back.Get()), block);
}

TEST_F(NamedObjIdxTest, FindObjAsksTheOwnerForTheId)
{
    DocDouble entity;
    doc.Hold(42, &entity);
    index->NamedIdxAdd(42, u"thing");
    index->NamedIdxAdd(43, u"gone");
    EXPECT_EQ(index->NamedIdxFindObj(u"THING"), &entity);
    EXPECT_EQ(index->NamedIdxFindObj(u"gone"), nullptr);
    EXPECT_EQ(index->NamedIdxFindObj(u"none"), nullptr);
    EXPECT_EQ(index->NamedIdxFindObj(nullptr), nullptr);
}

TEST_F(NamedObjIdxTest, PackingTwiceWithoutAChangeGivesTheSameBlockAndChangesDiscardIt)
{
    index->NamedIdxAdd(1, u"a");
    uint32_t size = index->NamedIdxPack();
    EXPECT_EQ(index->NamedIdxPack(), size);
    index->NamedIdxAdd(2, u"bb");
    auto entries = Entries(Packed(index.Get()));
    EXPECT_EQ(entries.size(), 2u);
    index->NamedIdxPack();
    index->NamedIdxRemoveId(1);
    EXPECT_EQ(Entries(Packed(index.Get())).size(), 1u);
    index->NamedIdxPack();
    index->NamedIdxAdd(5, u"BB");
    EXPECT_EQ(Entries(Packed(index.Get()))[0].first, 5u);
}

TEST_F(NamedObjIdxTest, DamagedBlocksLeaveAnEmptyTable)
{
    index->NamedIdxAdd(1, u"ab");
    index->NamedIdxAdd(2, u"cd");
    const std::vector<uint8_t> good = Packed(index.Get());   // 12 + 2 * (4 + 6) bytes
    struct Damage {
        const char* label;
        size_t at;
        uint32_t value;
        size_t real;
    };
    const Damage damages[] = {
        {"size word beyond the real bytes", 0, 33, 32},
        {"size word below the header", 0, 4, 32},
        {"count beyond the block", 8, 0x40000000, 32},
        {"name without its end", 0, 30, 30},
        {"real bytes shorter than the header", 0, 32, 8},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bad = good;
        for (int k = 0; k < 4; ++k)
            bad[d.at + k] = static_cast<uint8_t>(d.value >> (8 * k));
        ObjRef<INamedObjIdx> back(MakeNamedObjIdx(&doc, kVersion));
        back->NamedIdxAdd(7, u"before");
        EXPECT_FALSE(NamedIdxLoadBlock(back.Get(), bad.data(), d.real)) << d.label;
        EXPECT_EQ(back->NamedIdxFindId(u"before"), 0u) << d.label;
        EXPECT_EQ(back->NamedIdxPack(), 12u) << d.label;
    }
}

TEST_F(NamedObjIdxTest, AnswersItsKindAndNothingToOtherMessages)
{
    EXPECT_EQ(MsgU32(index->Msg(MSG_DbOType, nullptr)), kObjKindNamedObjIdx);
    EXPECT_EQ(index->Msg(0x1C08, nullptr), nullptr);
}

} // namespace
