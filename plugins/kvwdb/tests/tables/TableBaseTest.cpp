// The machinery every table shares, on a table of its own kind with plain
// named entries: registration and CheckId, the counter, Enum and
// FindByName over the list, placement, MarkUsed and Import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "tables/CKvwTable.h"

namespace {

// Slot number the test table takes in the document's block list; the first test checks that
// DocGetIBlock finds the table there and that its item kind equals this number.
constexpr uint16_t kBaseTestSub = 3;
constexpr uint16_t kBaseTestEntryKind = 0x90;
// A message id handled only by BaseTestEntry. MarkUsed is given it as the message for setting
// marks, and the entry stores MsgBool(parm) in used.
constexpr uint32_t kBaseTestSetUsed = 0x3309;

// A plain named table entry. It answers the table-item questions itself and hands ids, erasing and
// removal to CKvwEntity.
class BaseTestEntry : public CKvwEntity {
public:
    // The entry is appended to the table, then numbered by the document, so by the time Add
    // returns it is at the end of the list and Id() answers its id.
    BaseTestEntry(IMObject* doc, IMObject* table, const char16_t* name)
        : CKvwEntity(doc, nullptr, NoProps{}), m_name(MakeStr(name))
    {
        table->Msg(MSG_DbAppend, this);
        doc->Msg(MSG_DocAssignId, this);
    }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_EntIsTableItem: return MsgParm(1);
        case MSG_EntItemKind: return MsgParm(kBaseTestEntryKind);
        case MSG_EntItemName: return m_name.Get();
        case kBaseTestSetUsed: used = MsgBool(parm); return nullptr;
        }
        return CKvwEntity::Msg(id, parm);
    }
    uint32_t Id() { return MsgU32(Msg(MSG_DbId, nullptr)); }
    // Starts true, so a false value after MarkUsed shows that the table cleared the mark rather
    // than never setting it.
    bool used = true;

private:
    ObjRef<IStr> m_name;
};

class TableBaseTest : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        // Only this table is built here, with no default tables, so every entry a test sees was
        // added by that test.
        table = new CKvwTable(doc, doc->DocGetIBlockList(), kBaseTestSub);
    }
    BaseTestEntry* Add(const char16_t* name)
    {
        return new BaseTestEntry(doc, table, name);
    }
    std::vector<std::u16string> Names()
    {
        std::vector<std::u16string> names;
        table->ForEachEntry([&names](IMObject* e) {
            names.emplace_back(static_cast<IStr*>(e->Msg(MSG_EntItemName, nullptr))->StrText());
        });
        return names;
    }
    // Binds a number to an entry through MSG_EntTableRegister; CheckId, Registered and Unregister
    // read the bindings this makes.
    void Register(uint32_t number, IMObject* entry)
    {
        MSGS_EntTableRegister m{number, entry};
        table->Msg(MSG_EntTableRegister, &m);
    }
    CKvwTable* table = nullptr;
};

TEST_F(TableBaseTest, EntersItsSlotAndAnswersAsATable)
{
    EXPECT_EQ(doc->DocGetIBlock(kBaseTestSub), table);
    EXPECT_EQ(MsgU32(table->Msg(MSG_EntIsTableItem, nullptr)), 1u);
    EXPECT_EQ(MsgU32(table->Msg(MSG_EntType, nullptr)), 0u);
    EXPECT_EQ(MsgU32(table->Msg(MSG_EntItemKind, nullptr)), kBaseTestSub);
    EXPECT_EQ(MsgU32(table->Msg(MSG_DbOType, nullptr)), OBJKIND_ENTITY);
}

TEST_F(TableBaseTest, LeavesItsSlotWhenItGoes)
{
    table->Msg(MSG_DbRemove, nullptr);
    table->Release();
    EXPECT_EQ(doc->DocGetIBlock(kBaseTestSub), nullptr);
}

TEST_F(TableBaseTest, CounterAnswersThenCountsOn)
{
    // MSG_EntNameNext answers the counter and then advances it: 256, then 257, leaving 258.
    table->SetCounter(256);
    EXPECT_EQ(MsgU32(table->Msg(MSG_EntNameNext, nullptr)), 256u);
    EXPECT_EQ(MsgU32(table->Msg(MSG_EntNameNext, nullptr)), 257u);
    EXPECT_EQ(table->Counter(), 258u);
}

TEST_F(TableBaseTest, CheckIdFallsBackOnlyWhenAsked)
{
    BaseTestEntry* a = Add(u"A");
    BaseTestEntry* b = Add(u"B");
    Register(0, a);
    Register(300, b);
    // Number 300 is bound to b and number 0 to a. The unbound number 7 falls back to a (bound at
    // 0) only when the fallback is 0; kKvwNoFallback, or a fallback of 5 (also unbound), answers
    // 0.
    struct Case {
        uint32_t number;
        uint32_t fallback;
        uint32_t want;
    } const cases[] = {
        {300, 0, b->Id()},
        {0, kKvwNoFallback, a->Id()},
        {7, 0, a->Id()},
        {7, kKvwNoFallback, 0},
        {7, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table->CheckId(c.number, c.fallback), c.want) << c.number << " " << c.fallback;
}

TEST_F(TableBaseTest, UnregisterEmptiesEverySlotOfTheEntry)
{
    BaseTestEntry* a = Add(u"A");
    BaseTestEntry* b = Add(u"B");
    // One entry can hold several numbers; unregistering a must empty both 0 and 2 and leave b at
    // 1.
    Register(0, a);
    Register(2, a);
    Register(1, b);
    table->Unregister(a);
    EXPECT_EQ(table->Registered(0), nullptr);
    EXPECT_EQ(table->Registered(2), nullptr);
    EXPECT_EQ(table->Registered(1), b);
}

TEST_F(TableBaseTest, EnumVisitsEntriesInListOrderAndSkipsErasedOnes)
{
    Add(u"one");
    BaseTestEntry* two = Add(u"two");
    Add(u"three");
    two->Msg(MSG_DbSetErased, MsgParm(1));
    KvwRecorder callback;
    // 0x3303 is the message Enum sends for each entry. The recorder keeps every message it gets,
    // so only those carrying 0x3303 are counted.
    table->Enum(&callback, 0x3303);
    std::vector<std::u16string> seen;
    for (const auto& [id, parm] : callback.got)
        if (id == 0x3303)
            seen.emplace_back(static_cast<IStr*>(static_cast<IMObject*>(parm)->Msg(MSG_EntItemName, nullptr))->StrText());
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"one", u"three"}));
}

TEST_F(TableBaseTest, FindByNameIgnoresCaseAndAnswersTheFirstInListOrder)
{
    BaseTestEntry* first = Add(u"Arial");
    Add(u"ARIAL");
    BaseTestEntry* other = Add(u"smooth.fnt");
    // Two names differing only in case must answer the earlier one. An empty name or a null name
    // answers 0 instead of matching anything.
    struct Case {
        const char16_t* name;
        uint32_t want;
    } const cases[] = {
        {u"arial", first->Id()},
        {u"Arial", first->Id()},
        {u"SMOOTH.FNT", other->Id()},
        {u"simplex.shx", 0},
        {u"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table->FindByName(c.name), c.want);
}

TEST_F(TableBaseTest, PlaceAfterMovesTheEntryBehindTheNthOrLeavesItAtTheEnd)
{
    // Position 1 places the new entry behind the first. Position 0, or any position at or past the
    // three old entries (3, 9), leaves it at the end.
    struct Case {
        uint32_t position;
        std::vector<std::u16string> want;
    } const cases[] = {
        {0, {u"a", u"b", u"c", u"new"}},
        {1, {u"a", u"new", u"b", u"c"}},
        {3, {u"a", u"b", u"c", u"new"}},
        {9, {u"a", u"b", u"c", u"new"}},
    };
    for (const Case& c : cases) {
        // Each case first empties the table by removing and releasing every entry, so earlier
        // cases leave nothing behind.
        table->ForEachEntry([](IMObject* e) {
            e->Msg(MSG_DbRemove, nullptr);
            e->Release();
        });
        Add(u"a");
        Add(u"b");
        Add(u"c");
        table->PlaceAfter(Add(u"new"), c.position);
        EXPECT_EQ(Names(), c.want) << c.position;
    }
}

TEST_F(TableBaseTest, MarkUsedClearsEveryMarkAndSkipsErasedUsers)
{
    BaseTestEntry* live = Add(u"live");
    BaseTestEntry* onlyErased = Add(u"erased");
    BaseTestEntry* unused = Add(u"unused");
    auto* user = new KvwCircle(doc, Entities());
    user->fill.styleId = live->Id();
    auto* gone = new KvwCircle(doc, Entities());
    gone->fill.styleId = onlyErased->Id();
    gone->Msg(MSG_DbSetErased, MsgParm(1));
    // MarkUsed is expected to clear every entry's mark, then run the callback over the drawing's
    // entities but not the erased circle. Only the entry that a live circle's fill refers to ends
    // up marked.
    table->MarkUsed(kBaseTestSetUsed, [this](IMObject* o) {
        auto* fill = static_cast<MSGS_FStyleFillRec*>(o->Msg(MSG_FStyleGetFillRec, nullptr));
        if (fill && fill->styleId)
            if (IMObject* e = table->EntryById(fill->styleId))
                e->Msg(kBaseTestSetUsed, MsgParm(1));
    });
    EXPECT_TRUE(live->used);
    EXPECT_FALSE(onlyErased->used);
    EXPECT_FALSE(unused->used);
}

TEST_F(TableBaseTest, ImportAnswersTheNamesakeOrTheCopyItMade)
{
    BaseTestEntry* here = Add(u"Dots");
    ObjRef<IStr> name(MakeStr(u"DOTS"));
    KvwRecorder source;
    source.answers[MSG_EntItemName] = name.Get();
    int copies = 0;
    // Counts how often Import asks for a copy. A name that matches without regard to case, like
    // "DOTS" against "Dots", must not call it.
    auto copy = [this, &copies](IMObject*, const char16_t* n) -> IMObject* {
        ++copies;
        return Add(n);
    };
    EXPECT_EQ(table->Import(&source, copy), here->Id());
    EXPECT_EQ(copies, 0);
    name->StrSet(u"Stripes");
    // With no namesake left, Import makes a copy, and the id it answers is the one FindByName then
    // gives for the new name.
    uint32_t made = table->Import(&source, copy);
    EXPECT_NE(made, 0u);
    EXPECT_EQ(table->FindByName(u"Stripes"), made);
}

TEST_F(TableBaseTest, TheCurrentEntryIsNotAnsweredOnceItIsGone)
{
    BaseTestEntry* a = Add(u"A");
    // After its entry is removed and released, the current entry is answered as null, not as a
    // dangling pointer.
    table->SetCurId(a->Id());
    EXPECT_EQ(table->CurEntry(), a);
    a->Msg(MSG_DbRemove, nullptr);
    a->Release();
    EXPECT_EQ(table->CurEntry(), nullptr);
}

} // namespace
