// Finding table entries by name through the tables' name index: every way
// an entry joins, leaves, moves or is renamed is seen by the next look-up,
// in each of the five tables, and the first entry in list order still
// answers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "file/DefaultTables.h"
#include "tables/CKvwTable.h"

namespace {

// One table seen through the document: how an entry is added and found.
struct NamedTable {
    const char* what;
    std::function<IMObject*(IMObject* doc, const char16_t* name)> add;
    uint32_t find;
    uint16_t slot;
};

const NamedTable kNamedTables[] = {
    {"font",
     [](IMObject* doc, const char16_t* name) {
         MSGS_FontAdd m{name, 0, 0};
         return static_cast<IMObject*>(doc->Msg(MSG_FontAdd, &m));
     },
     MSG_FontFindByName, IBLOCK_FONTS},
    {"fill style",
     [](IMObject* doc, const char16_t* name) {
         MSGS_FStyleAdd m{FSTYLE_SOLID, name, 0};
         return static_cast<IMObject*>(doc->Msg(MSG_FStyleAdd, &m));
     },
     MSG_FStyleFindByName, IBLOCK_FSTYLES},
    {"layer",
     [](IMObject* doc, const char16_t* name) {
         MSGS_LayerAdd m{name, 0, 0xFFFFFFFF};
         return static_cast<IMObject*>(doc->Msg(MSG_LayerAdd, &m));
     },
     MSG_LayerFindByName, IBLOCK_LAYERS},
    {"grid",
     [](IMObject* doc, const char16_t* name) {
         MSGS_GridAdd m{GRID_RECT, name, 0, 0xFFFFFFFF};
         return static_cast<IMObject*>(doc->Msg(MSG_GridAdd, &m));
     },
     MSG_GridFindByName, IBLOCK_GRIDS},
    {"line style",
     [](IMObject* doc, const char16_t* name) {
         MSGS_LStyleAdd m{LSADD_PATTERN, name, 0};
         return static_cast<IMObject*>(doc->Msg(MSG_LStyleAdd, &m));
     },
     MSG_LStyleFindByName, IBLOCK_LSTYLES},
};

uint32_t IdOf(IMObject* o)
{
    return o ? MsgU32(o->Msg(MSG_DbId, nullptr)) : 0;
}

IStr* NameStrOf(IMObject* entry)
{
    return static_cast<IStr*>(entry->Msg(MSG_EntItemName, nullptr));
}

} // namespace

class NameIndexTest : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        UseDefaultTables();
    }
    uint32_t Find(const NamedTable& t, const char16_t* name)
    {
        return MsgU32(doc->Msg(t.find, const_cast<char16_t*>(name)));
    }
    IMObject* Table(const NamedTable& t) { return doc->DocGetIBlock(t.slot); }
};

TEST_F(NameIndexTest, ARecordRenamedInPlaceAndReportedIsFoundByItsNewNameOnly)
{
    for (const NamedTable& t : kNamedTables) {
        IMObject* entry = t.add(doc, u"Before");
        ASSERT_NE(entry, nullptr) << t.what;
        ASSERT_EQ(Find(t, u"before"), IdOf(entry)) << t.what;
        // As an editor does: the name in the record, then the data-changed word.
        NameStrOf(entry)->StrSet(u"After");
        entry->Msg(MSG_EntDataChanged, nullptr);
        EXPECT_EQ(Find(t, u"AFTER"), IdOf(entry)) << t.what;
        EXPECT_EQ(Find(t, u"Before"), 0u) << t.what;
    }
}

TEST_F(NameIndexTest, AnEntryRenamedWithoutAWordIsNoLongerFoundByItsOldName)
{
    for (const NamedTable& t : kNamedTables) {
        IMObject* first = t.add(doc, u"Twin");
        IMObject* second = t.add(doc, u"twin");
        ASSERT_EQ(Find(t, u"twin"), IdOf(first)) << t.what;
        NameStrOf(first)->StrSet(u"Single");
        EXPECT_EQ(Find(t, u"TWIN"), IdOf(second)) << t.what;
    }
}

TEST_F(NameIndexTest, AGridRenamedByItsOwnMessageIsFoundByItsNewName)
{
    const NamedTable& grids = kNamedTables[3];
    IMObject* grid = grids.add(doc, u"Fine");
    grid->Msg(MSG_GridSetName, const_cast<char16_t*>(u"Coarse"));
    EXPECT_EQ(Find(grids, u"coarse"), IdOf(grid));
    EXPECT_EQ(Find(grids, u"fine"), 0u);
}

TEST_F(NameIndexTest, TheFirstNamesakeInListOrderAnswersAfterEveryChangeOfTheList)
{
    for (const NamedTable& t : kNamedTables) {
        IMObject* table = Table(t);
        IMObject* a = t.add(doc, u"Same");
        IMObject* b = t.add(doc, u"SAME");
        ASSERT_EQ(Find(t, u"same"), IdOf(a)) << t.what;
        // b moves in front of a.
        b->Msg(MSG_DbInsBefore, a);
        EXPECT_EQ(Find(t, u"same"), IdOf(b)) << t.what << ": moved";
        // Erased, the next namesake answers; brought back, it answers again.
        b->Msg(MSG_DbSetErased, MsgParm(1));
        EXPECT_EQ(Find(t, u"same"), IdOf(a)) << t.what << ": erased";
        b->Msg(MSG_DbSetErased, MsgParm(0));
        EXPECT_EQ(Find(t, u"same"), IdOf(b)) << t.what << ": unerased";
        // Taken out of the table, it is not found; put back at its end, a answers.
        b->Msg(MSG_DbRemove, nullptr);
        EXPECT_EQ(Find(t, u"same"), IdOf(a)) << t.what << ": removed";
        table->Msg(MSG_DbAppend, b);
        EXPECT_EQ(Find(t, u"same"), IdOf(a)) << t.what << ": appended";
        // Gone for good, the other still answers.
        a->Msg(MSG_DbRemove, nullptr);
        a->Release();
        EXPECT_EQ(Find(t, u"same"), IdOf(b)) << t.what << ": released";
    }
}

TEST_F(NameIndexTest, AnEntryAddedAfterALookUpIsFound)
{
    for (const NamedTable& t : kNamedTables) {
        EXPECT_EQ(Find(t, u"Latecomer"), 0u) << t.what;
        IMObject* entry = t.add(doc, u"Latecomer");
        EXPECT_EQ(Find(t, u"latecomer"), IdOf(entry)) << t.what;
    }
}
