// The two tree lists driven through their protocol and mouse packets: the
// tree layout, selection, expand boxes, find answers, deletion and the bar
// limit; the style-painted list's rows, hover and item clicks.

#include "ListFixture.h"

namespace {

// Holds one list kind: its constructor and the index its TreeFindText answers when nothing
// matches. That is 0 for the self-painted list and -1 for the style-painted one.
struct TreeKind {
    const char* name;
    ITreeCtl* (*make)(IMObject*, uint32_t, const CTRLLOC*);
    int32_t noMatch;
};

// Each entry becomes one instantiation of every TEST_P below, and its name field becomes the
// suffix of the test names.
const TreeKind kKinds[] = {
    {"SelfPainted", MakeTreeList, 0},
    {"StylePainted", MakeTreeList2, -1},
};

} // namespace

class TreeList : public ListTreeFixture, public ::testing::WithParamInterface<TreeKind> {
protected:
    // Builds the list as child 7 of top, 200 by 150 at the fixture's corner, with notices as its
    // target. This is why every notice checked below carries id 7 and this list as sender.
    void SetUp() override
    {
        ListTreeFixture::SetUp();
        const CTRLLOC loc = CtlAt(kLeft, kTop, 200, 150);
        list = GetParam().make(top, 7, &loc);
        ASSERT_NE(list, nullptr);
        list->CtlSetNotify(&notices);
    }
    // Data values count up from 100 in the order given, so the first item filled always has data
    // 100, and GettersAnswerNothingPastTheEnd relies on that.
    void Fill(std::initializer_list<std::pair<const char16_t*, uint32_t>> items, bool expanded = true)
    {
        uint32_t data = 100;
        for (const auto& [text, level] : items)
            list->TreeAddItem(text, data++, nullptr, level, expanded);
    }
    ITreeCtl* list = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Kinds, TreeList, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Items are A at level 0 (collapsed), B at level 1 under it, and C at level 0. B is hidden, so the
// rows read A then C until A's expand box opens B between them.
TEST_P(TreeList, ACollapsedItemHidesItsDeeperItemsUntilItsExpandBoxIsClicked)
{
    list->TreeAddItem(u"A", 1, nullptr, 0, false);
    list->TreeAddItem(u"B", 2, nullptr, 1, true);
    list->TreeAddItem(u"C", 3, nullptr, 0, true);
    Layout();
    list->CtlDraw();

    // The notice value is the item's index among all items, hidden ones included. So C answers 2,
    // not its row number 1 and not its data 3.
    Click(list, 1);   // the second row shows C
    ASSERT_EQ(notices.Count(MSG_TreeSelChanged), 1u);
    EXPECT_EQ(notices.got.back().value, 2u);
    EXPECT_EQ(notices.got.back().id, 7u);
    EXPECT_EQ(notices.got.back().sender, list);

    Click(list, 0, 22);   // on A's expand box: no selection notice
    EXPECT_EQ(notices.Count(MSG_TreeSelChanged), 1u);
    EXPECT_EQ(list->TreeGetCurSel(), 2);

    // A's expand box has opened B, so row 1 now shows B, whose index is 1.
    Click(list, 1);   // now B
    EXPECT_EQ(notices.got.back().value, 1u);
    EXPECT_EQ(list->TreeGetCurSel(), 1);
}

// Matching ignores case, so "bETA" finds Beta at index 1. Both an unknown text and a null text
// answer the kind's own no-match value.
TEST_P(TreeList, FindsTextWithoutRegardToCaseAndAnswersItsOwnNoMatch)
{
    Fill({{u"Alpha", 0}, {u"Beta", 0}});
    EXPECT_EQ(list->TreeFindText(u"bETA"), 1);
    EXPECT_EQ(list->TreeFindText(u"Gamma"), GetParam().noMatch);
    EXPECT_EQ(list->TreeFindText(nullptr), GetParam().noMatch);
}

// An index past the end answers a null text and data 0. A list that has never had a selection
// answers -1.
TEST_P(TreeList, GettersAnswerNothingPastTheEnd)
{
    Fill({{u"Alpha", 0}});
    EXPECT_EQ(std::u16string(list->TreeGetItemText(0)), u"Alpha");
    EXPECT_EQ(list->TreeGetItemData(0), 100u);
    EXPECT_EQ(list->TreeGetItemText(1), nullptr);
    EXPECT_EQ(list->TreeGetItemData(1), 0u);
    EXPECT_EQ(list->TreeGetCurSel(), -1);
}

TEST_P(TreeList, ClearForgetsItemsAndSelection)
{
    Fill({{u"Alpha", 0}, {u"Beta", 0}});
    list->TreeSetCurSel(1);
    EXPECT_EQ(list->TreeGetCurSel(), 1);
    list->TreeClear();
    EXPECT_EQ(list->TreeGetCurSel(), -1);
    EXPECT_EQ(list->TreeGetItemText(0), nullptr);
}

// Twelve rows with data 0 to 11. The scroll bar is the list's child with id 8. Position 100 lies
// far past the end, and after MSG_ScrollNotify the first shown row is the last item, so a press on
// row 0 selects index 11.
TEST_P(TreeList, ABarPositionPastTheLastShownItemIsLimitedToIt)
{
    for (int i = 0; i < 12; ++i)
        list->TreeAddItem(u"row", uint32_t(i));
    Layout();
    list->CtlDraw();
    auto* bar = AsView<IScrollBarCtl>(list->DbFindChildId(8));
    ASSERT_NE(bar, nullptr);
    bar->ScrollSetPos(100);
    list->Msg(MSG_ScrollNotify, nullptr);
    Click(list, 0);
    EXPECT_EQ(notices.got.back().value, 11u);
}

TEST_P(TreeList, TellsItsTargetWhenItGoes)
{
    // Releasing the list sends MSG_TreeGone with its id to the target. The pointer is cleared so
    // nothing later uses the released list.
    list->Release();
    list = nullptr;
    ASSERT_EQ(notices.Count(MSG_TreeGone), 1u);
    EXPECT_EQ(notices.got.back().id, 7u);
}

TEST_P(TreeList, APressBelowTheLastRowSelectsNothing)
{
    Fill({{u"Alpha", 0}});
    Layout();
    list->CtlDraw();
    // Row 3 lies two rows below the only item, so the press selects nothing and sends no notice.
    Click(list, 3);
    EXPECT_EQ(notices.Count(MSG_TreeSelChanged), 0u);
    EXPECT_EQ(list->TreeGetCurSel(), -1);
}

// ---- The self-painted list ----------------------------------------------------------

class TreeList1 : public ListTreeFixture {};

// On the self-painted list, deleting leaves item 0 with its data 5, and finding by data answers 0.
TEST_F(TreeList1, LeavesTheStylePaintedListsMessagesUnanswered)
{
    const CTRLLOC loc = CtlAt(kLeft, kTop, 200, 150);
    ITreeCtl* list = MakeTreeList(top, 7, &loc);
    list->TreeAddItem(u"Alpha", 5);
    list->TreeDeleteItem(0);
    EXPECT_EQ(list->TreeGetItemData(0), 5u);
    EXPECT_EQ(list->TreeFindData(5), 0);
}

TEST_F(TreeList1, DrawsTheTextsIndentedByLevelAfterTheirExpandBox)
{
    const CTRLLOC loc = CtlAt(kLeft, kTop, 200, 150);
    ITreeCtl* list = MakeTreeList(top, 7, &loc);
    list->TreeAddItem(u"Root", 1, nullptr, 0, true);
    list->TreeAddItem(u"Leaf", 2, nullptr, 1, true);
    list->TreeAddItem(u"Next", 3, nullptr, 0, true);
    Layout();
    draw.Clear();
    list->CtlDraw();
    ASSERT_EQ(draw.texts.size(), 3u);
    // Column start 20, then 20 per level, 4 of gap and 20 for an expand box.
    EXPECT_EQ(draw.texts[0].x, kLeft + 20 + 4 + 20);
    EXPECT_EQ(draw.texts[1].x, kLeft + 20 + 20 + 4);
    EXPECT_EQ(draw.texts[2].x, kLeft + 20 + 4);
    // The baseline of the second text sits 4 pixels above the bottom of row 1.
    EXPECT_EQ(draw.texts[1].y, kTop + 2 * kRowHeight - 4);
}

// ---- The style-painted list -------------------------------------------------------

class TreeList2 : public ListTreeFixture {
protected:
    // Items A, B and C carry their own character codes as data, so TreeFindData(u'C') finds index
    // 2.
    void SetUp() override
    {
        ListTreeFixture::SetUp();
        const CTRLLOC loc = CtlAt(kLeft, kTop, 200, 150);
        list = MakeTreeList2(top, 7, &loc);
        ASSERT_NE(list, nullptr);
        list->CtlSetNotify(&notices);
        for (const char16_t* t : {u"A", u"B", u"C"})
            list->TreeAddItem(t, uint32_t(t[0]));
    }
    ITreeCtl* list = nullptr;
};

TEST_F(TreeList2, DeletingAnItemSelectsTheItemNowAtTheSelectedPlace)
{
    struct Case {
        uint32_t sel;
        uint32_t del;
        int32_t selAfter;
        const char16_t* selText;
    };
    // Tracing {0, 2}: deleting C, which lies after the selection, leaves A selected at 0. For {1,
    // 5} the index is past the end, so nothing is deleted and B stays selected.
    const Case cases[] = {
        {1, 1, 1, u"C"},   // the next item moves up into the place
        {2, 2, 0, u"A"},   // past the new end: item 0
        {0, 2, 0, u"A"},
        {1, 5, 1, u"B"},   // past the end: nothing is deleted
    };
    for (const Case& c : cases) {
        list->TreeClear();
        for (const char16_t* t : {u"A", u"B", u"C"})
            list->TreeAddItem(t, uint32_t(t[0]));
        list->TreeSetCurSel(c.sel);
        list->TreeDeleteItem(c.del);
        // Streams sel and del so that a failure names the case.
        EXPECT_EQ(list->TreeGetCurSel(), c.selAfter) << c.sel << " " << c.del;
        EXPECT_EQ(std::u16string(list->TreeGetItemText(uint32_t(c.selAfter))), c.selText);
    }
}

TEST_F(TreeList2, FindsDataSetsTextsAndTakesTooltips)
{
    // No item has data 1, so the search answers -1. A text set at index 9, past the end, is
    // ignored.
    EXPECT_EQ(list->TreeFindData(uint32_t(u'C')), 2);
    EXPECT_EQ(list->TreeFindData(1), -1);
    list->TreeSetItemText(1, u"Beta");
    list->TreeSetItemText(9, u"nowhere");
    EXPECT_EQ(std::u16string(list->TreeGetItemText(1)), u"Beta");
    // The list takes each text's reference, listed or not; the sanitizer
    // build finds any it keeps or drops twice.
    list->TreeSetItemTooltip(0, MakeStr(u"first"));
    // Replaces item 0's first tooltip.
    list->TreeSetItemTooltip(0, MakeStr(u"second"));
    list->TreeSetItemTooltip(9, MakeStr(u"unlisted"));
    list->TreeDeleteItem(0);
}

TEST_F(TreeList2, SetCurSelPastTheEndSelectsTheFirstItem)
{
    // Index 7 is past the three items, so the selection falls back to item 0.
    list->TreeSetCurSel(7);
    EXPECT_EQ(list->TreeGetCurSel(), 0);
}

TEST_F(TreeList2, ReportsRightReleasesAndDoubleClicksWithTheirCode)
{
    Layout();
    list->CtlDraw();
    for (int32_t code : {MC_RUP, MC_LDBLCLK, MC_RDBLCLK}) {
        // kTop + kRowHeight + 5 falls inside row 1, which shows B. Each code is reported as
        // MSG_TreeItemClick with index 1 and that mouse code, and none of them changes the
        // selection.
        Mouse(list, code, kLeft + 50, kTop + kRowHeight + 5);
        ASSERT_EQ(notices.got.back().msg, uint32_t(MSG_TreeItemClick));
        EXPECT_EQ(notices.got.back().value, 1u);
        EXPECT_EQ(notices.got.back().code, uint32_t(code));
        EXPECT_EQ(notices.got.back().id, 7u);
    }
    EXPECT_EQ(notices.Count(MSG_TreeSelChanged), 0u);
}

TEST_F(TreeList2, TheHoverFollowsThePointerAndReturnsToTheSelectionWhenItLeaves)
{
    Layout();
    list->CtlDraw();
    // Selects A in row 0. The hover then follows the pointer to C in row 2 and, on MC_LEAVE,
    // returns to the selected A.
    Click(list, 0);
    Mouse(list, MC_MOVE, kLeft + 50, kTop + 2 * kRowHeight + 5);
    EXPECT_EQ(style.Hot(), u"C");
    Mouse(list, MC_LEAVE, 0, 0);
    EXPECT_EQ(style.Hot(), u"A");
}

// With every item at level 0 the rows paint as list rows, and only the selected row 1 is marked.
// Adding D at level 2 turns row 3 into a tree row at level 2.
TEST_F(TreeList2, PaintsListRowsMarkingTheSelectionUntilAnItemHasALevel)
{
    Layout();
    list->TreeSetCurSel(1);
    style.rows.clear();
    list->CtlDraw();
    ASSERT_EQ(style.rows.size(), 3u);
    EXPECT_FALSE(style.rows[0].tree);
    EXPECT_EQ(style.rows[1].marked, 1);
    EXPECT_EQ(style.rows[0].marked, 0);

    list->TreeAddItem(u"D", 0, nullptr, 2);
    style.rows.clear();
    list->CtlDraw();
    ASSERT_EQ(style.rows.size(), 4u);
    EXPECT_TRUE(style.rows[3].tree);
    EXPECT_EQ(style.rows[3].level, 2u);
}

TEST_F(TreeList2, ClickingTheExpandBoxTogglesTheItemsChildren)
{
    list->TreeClear();
    list->TreeAddItem(u"Root", 1, nullptr, 0, true);
    list->TreeAddItem(u"Leaf", 2, nullptr, 1, true);
    Layout();
    style.rows.clear();
    list->CtlDraw();
    EXPECT_EQ(style.rows.size(), 2u);
    // Collapses Root, so only one row is painted. The expand box click sends no selection notice.
    Click(list, 0, 12);   // 10 into the first level's indent
    style.rows.clear();
    list->CtlDraw();
    EXPECT_EQ(style.rows.size(), 1u);
    EXPECT_EQ(notices.Count(MSG_TreeSelChanged), 0u);
}
