// The string list: adding, finding, inserting, removing, swapping, moving,
// matching, and growing its one buffer.
#include <KvCoreFixture.h>

#include <string>
#include <vector>

namespace {

using StrList = KvCoreFixture;

// Collects copies of the strings that StrListAt reaches from index 0 up to its first null answer,
// so a test can compare a whole list in one expectation.
std::vector<std::u16string> Visible(IStrList* l)
{
    std::vector<std::u16string> out;
    // The declaration in the condition ends the loop when StrListAt returns null, and each string
    // is copied into the vector straight away.
    for (uint32_t i = 0; const char16_t* s = l->StrListAt(i); ++i)
        out.emplace_back(s);
    return out;
}

// Builds a list by adding the strings in order; the caller owns it and must call Release.
IStrList* ListOf(std::initializer_list<const char16_t*> strings)
{
    IStrList* l = MakeStrList();
    for (const char16_t* s : strings)
        l->StrListAdd(s);
    return l;
}

using Strings = std::vector<std::u16string>;

TEST_F(StrList, AddFindAndWalk)
{
    IStrList* l = MakeStrList();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->StrListIsStrList());
    // StrListAdd answers a one-based number (1, then 2), but StrListAt takes zero-based indexes,
    // so index 1 is "b" and index 2 is past the end.
    EXPECT_EQ(l->StrListAdd(u"a"), 1u);
    EXPECT_EQ(l->StrListAdd(u"b"), 2u);
    EXPECT_EQ(std::u16string(l->StrListAt(1)), u"b");
    EXPECT_EQ(l->StrListAt(2), nullptr);
    // The lookup ignores case ("B" finds "b"), answers one-based and gives 0 when nothing matches.
    EXPECT_EQ(l->StrListIndexOf(u"B"), 2u);
    EXPECT_EQ(l->StrListIndexOf(u"c"), 0u);
    EXPECT_EQ(l->StrListCount(), 2u);

    // The buffer holds the strings back to back, each with its own terminator. StrListNext steps
    // past one string, lands on the final zero unit after the last one, and answers null from
    // there.
    const char16_t* first = l->StrListBuffer();
    const char16_t* second = l->StrListNext(first);
    EXPECT_EQ(std::u16string(second), u"b");
    const char16_t* end = l->StrListNext(second);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(*end, 0);
    EXPECT_EQ(l->StrListNext(end), nullptr);
    // Msg gives a null answer for both ids tried here.
    EXPECT_EQ(l->Msg(0, nullptr), nullptr);
    EXPECT_EQ(l->Msg(0x230F, nullptr), nullptr);
    l->Release();
}

TEST_F(StrList, AnEmptyStringCountsButEndsTheList)
{
    IStrList* l = MakeStrList();
    // An empty string leaves two zero units at the start of the buffer, the same shape that marks
    // the end of the list, yet it is counted.
    l->StrListAdd(u"");
    const char16_t* buffer = l->StrListBuffer();
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(l->StrListCount(), 1u);
    // The next add answers 1, as if the list were empty, while the count goes up to 2.
    EXPECT_EQ(l->StrListAdd(u"a"), 1u);
    EXPECT_EQ(l->StrListCount(), 2u);
    l->StrListClear();
    EXPECT_EQ(l->StrListCount(), 0u);
    EXPECT_EQ(l->StrListAt(0), nullptr);
    l->Release();
}

TEST_F(StrList, RemoveInsertSwapAndMove)
{
    // Each case edits a fresh list of "a", "b", "c" and gives the strings StrListAt should then
    // reach. An index past the end leaves the list unchanged, except for inserts and move targets,
    // where it means the end.
    struct Case {
        const char* name;
        void (*edit)(IStrList*);
        Strings after;
    };
    const Case cases[] = {
        {"remove 0", [](IStrList* l) { l->StrListRemove(0); }, {u"b", u"c"}},
        {"remove past the end", [](IStrList* l) { l->StrListRemove(3); }, {u"a", u"b", u"c"}},
        {"insert at 0", [](IStrList* l) { l->StrListInsert(u"x", 0); }, {u"x", u"a", u"b", u"c"}},
        {"insert at 2", [](IStrList* l) { l->StrListInsert(u"x", 2); }, {u"a", u"b", u"x", u"c"}},
        {"insert at 3 appends", [](IStrList* l) { l->StrListInsert(u"x", 3); }, {u"a", u"b", u"c", u"x"}},
        {"swap 0 2", [](IStrList* l) { EXPECT_TRUE(l->StrListSwap(0, 2)); }, {u"c", u"b", u"a"}},
        {"swap 2 1", [](IStrList* l) { EXPECT_TRUE(l->StrListSwap(2, 1)); }, {u"a", u"c", u"b"}},
        {"swap past the end", [](IStrList* l) { EXPECT_FALSE(l->StrListSwap(0, 3)); }, {u"a", u"b", u"c"}},
        {"move 0 2", [](IStrList* l) { EXPECT_TRUE(l->StrListMove(0, 2)); }, {u"b", u"c", u"a"}},
        {"move 2 0", [](IStrList* l) { EXPECT_TRUE(l->StrListMove(2, 0)); }, {u"c", u"a", u"b"}},
        {"move to far away", [](IStrList* l) { EXPECT_TRUE(l->StrListMove(1, 50)); }, {u"a", u"c", u"b"}},
        {"move from past the end", [](IStrList* l) { EXPECT_FALSE(l->StrListMove(3, 0)); }, {u"a", u"b", u"c"}},
        {"append to the last", [](IStrList* l) { EXPECT_EQ(l->StrListAppendToLast(u"yz"), 4u); }, {u"a", u"b", u"cyz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IStrList* l = ListOf({u"a", u"b", u"c"});
        c.edit(l);
        // Comparing the count as well checks that it agrees with the strings reachable by index.
        EXPECT_EQ(Visible(l), c.after);
        EXPECT_EQ(l->StrListCount(), c.after.size());
        l->Release();
    }
}

TEST_F(StrList, AppendingToAListWithoutStringsMakesTheFirst)
{
    IStrList* l = MakeStrList();
    // On a list without strings, the appended text becomes the first string, and a later add goes
    // after it.
    EXPECT_EQ(l->StrListAppendToLast(u"first"), 2u);
    EXPECT_EQ(Visible(l), Strings{u"first"});
    l->StrListAdd(u"second");
    EXPECT_EQ(Visible(l), (Strings{u"first", u"second"}));
    l->Release();
}

TEST_F(StrList, MatchFindsTextInsideStrings)
{
    IStrList* l = ListOf({u"hello", u"world"});
    // Without the flag, "lo" finds "hello" (1). With the flag, the same text finds nothing while
    // "OR" finds "world" (2), so the flag changes which strings match.
    EXPECT_EQ(l->StrListMatch(u"lo", false), 1u);
    EXPECT_EQ(l->StrListMatch(u"lo", true), 0u);
    EXPECT_EQ(l->StrListMatch(u"OR", true), 2u);
    EXPECT_EQ(l->StrListMatch(u"xyz", false), 0u);
    l->Release();
}

TEST_F(StrList, GrowsForLongStringsAndAppendsAndClonesThem)
{
    IStrList* l = MakeStrList();
    // Each string is 5000 units long, so three adds, an append that doubles the last string and an
    // insert at the front all force the buffer to grow.
    std::u16string longText(5000, u'q');
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(l->StrListAdd(longText.c_str()), static_cast<uint32_t>(i + 1));
    l->StrListAppendToLast(longText.c_str());
    l->StrListInsert(u"front", 0);
    Strings want{u"front", longText, longText, longText + longText};
    EXPECT_EQ(Visible(l), want);

    // Strings longer than any fixed buffer keep their whole text.
    EXPECT_TRUE(l->StrListSwap(0, 3));
    EXPECT_EQ(Visible(l), (Strings{longText + longText, longText, longText, u"front"}));

    // The clone keeps its four strings after the source is cleared, so it does not share the
    // source's buffer.
    IStrList* copy = l->StrListClone();
    ASSERT_NE(copy, nullptr);
    l->StrListClear();
    EXPECT_EQ(copy->StrListCount(), 4u);
    EXPECT_EQ(Visible(copy), (Strings{longText + longText, longText, longText, u"front"}));
    copy->Release();
    l->Release();
}

TEST_F(StrList, AddingAndRemovingOverAndOverDoesNotGrowTheBuffer)
{
    IStrList* l = MakeStrList();
    std::u16string text(1000, u'w');
    const char16_t* buffer = nullptr;
    // Each round adds a 1000-unit string and a short one, then removes both, so the list is empty
    // between rounds.
    for (int i = 0; i < 200; ++i) {
        l->StrListAdd(text.c_str());
        l->StrListAdd(u"x");
        l->StrListRemove(0);
        l->StrListRemove(0);
        if (i == 0)
            buffer = l->StrListBuffer();
    }
    // After 200 rounds the buffer is still where it was after the first round, so the freed space
    // is reused instead of the buffer growing.
    EXPECT_EQ(l->StrListBuffer(), buffer);
    EXPECT_EQ(l->StrListCount(), 0u);
    l->Release();
}

} // namespace
