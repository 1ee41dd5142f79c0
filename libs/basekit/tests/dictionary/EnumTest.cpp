/*
 * Checks enums that translate between words and int32 values. MakeEnum takes a name, a word list
 * in which each word ends with a null and an extra null closes the list, and an optional value
 * table with one entry per word followed by -1; without the table, a word's position is its value.
 * An enum also carries a second word list, which is the first one until EnumSetLists supplies
 * another. IEnumMgr keeps enums by name, ignoring case, and occupies the global pgp slot while it
 * lives.
 */
#include <KvCoreFixture.h>
#include <basekit/core/ObjRef.h>
#include <basekit/dictionary/IEnumMgr.h>

#include <string>

namespace {

constexpr char16_t kStates[] = u"normal\0hover\0selected\0disabled\0";
constexpr int32_t kStateValues[] = {0, 1, 2, 3, -1};
constexpr char16_t kStates2[] = u"N\0H\0S\0D\0";
constexpr char16_t kFlags[] = u"none\0bold\0italic\0";
constexpr int32_t kFlagValues[] = {0, 4, 8, -1};

// Turns a null answer into visible text, so a failing EXPECT_EQ prints something instead of
// building a string from null.
std::u16string Text(const char16_t* s)
{
    return s ? std::u16string(s) : u"<null>";
}

class EnumTest : public KvCoreFixture {};

TEST_F(EnumTest, NamesAndValuesTranslateBothWays)
{
    ObjRef<IEnum> e(MakeEnum(u"CTRLSTATE", kStates, kStateValues));
    ASSERT_TRUE(e);
    EXPECT_EQ(Text(e->EnumName()), u"CTRLSTATE");
    EXPECT_EQ(Text(e->EnumName2()), u"CTRLSTATE");
    EXPECT_EQ(Text(e->EnumNameOf(2)), u"selected");
    EXPECT_EQ(e->EnumNameOf(7), nullptr);
    EXPECT_EQ(e->EnumNameOf(-1), nullptr);
    // EnumIndexOf answers one more than the word's position and ignores case, so 0 means not
    // found: HOVER sits at position 1 and answers 2.
    EXPECT_EQ(e->EnumIndexOf(u"HOVER"), 2u);
    EXPECT_EQ(e->EnumIndexOf(u"normal"), 1u);
    EXPECT_EQ(e->EnumIndexOf(u"pressed"), 0u);

    // The table's values, not the positions, pick the word.
    ObjRef<IEnum> flags(MakeEnum(u"FLAGS", kFlags, kFlagValues));
    EXPECT_EQ(Text(flags->EnumNameOf(8)), u"italic");
    // 2 is a valid position but no word's value, so nothing is found.
    EXPECT_EQ(flags->EnumNameOf(2), nullptr);
}

TEST_F(EnumTest, WithoutATableTheValuesArePositions)
{
    ObjRef<IEnum> e(MakeEnum(u"GFTYPE", kStates, nullptr));
    EXPECT_EQ(Text(e->EnumNameOf(1)), u"hover");
    EXPECT_EQ(Text(e->EnumNameOf(0)), u"normal");
    // The four words take values 0 to 3, so 4 is past the end.
    EXPECT_EQ(e->EnumNameOf(4), nullptr);
}

TEST_F(EnumTest, ListsAreKeptByPointerAndTheSecondListIsSeparate)
{
    ObjRef<IEnum> e(MakeEnum(u"CTRLSTATE", kStates, kStateValues));
    const char16_t* names = nullptr;
    const char16_t* names2 = nullptr;
    const int32_t* values = nullptr;
    e->EnumGetLists(&names, &names2, &values);
    // The enum keeps the caller's arrays themselves, not copies, so they must outlive it; these
    // constexpr arrays last for the whole program.
    EXPECT_EQ(names, kStates);
    EXPECT_EQ(names2, kStates);
    EXPECT_EQ(values, kStateValues);

    e->EnumSetLists(kStates, kStates2, kStateValues);
    EXPECT_EQ(Text(e->EnumNameOf2(3)), u"D");
    // The second list is searched on its own: "s" matches "S" at position 2 of kStates2 and
    // answers 3.
    EXPECT_EQ(e->EnumIndexOf2(u"s"), 3u);
    EXPECT_EQ(Text(e->EnumNameOf(3)), u"disabled");
    e->EnumGetLists(&names, &names2, &values);
    EXPECT_EQ(names2, kStates2);
}

TEST_F(EnumTest, RegistryFindsByNameAndReplacesOnAdd)
{
    ObjRef<IEnumMgr> mgr(MakeEnumMgr());
    ASSERT_TRUE(mgr);
    // Making the manager stores it in the global pgp slot; Reset at the end must clear that slot
    // again.
    EXPECT_EQ(pgp[hEnumMgr], mgr.Get());
    IEnum* first = mgr->EnumMgrAdd(u"CTRLSTATE", kStates, kStateValues);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mgr->EnumMgrFind(u"ctrlstate"), first);
    EXPECT_EQ(mgr->EnumMgrFind(u"GFTYPE"), nullptr);
    EXPECT_EQ(mgr->EnumMgrFind(nullptr), nullptr);

    // Adding a name already held, in any letter case, replaces the earlier enum.
    IEnum* second = mgr->EnumMgrAdd(u"CtrlState", kFlags, kFlagValues);
    EXPECT_EQ(mgr->EnumMgrFind(u"CTRLSTATE"), second);
    EXPECT_EQ(Text(second->EnumNameOf(4)), u"bold");
    // A null name is refused.
    EXPECT_EQ(mgr->EnumMgrAdd(nullptr, kFlags, nullptr), nullptr);

    mgr.Reset();
    EXPECT_EQ(pgp[hEnumMgr], nullptr);
}

} // namespace
