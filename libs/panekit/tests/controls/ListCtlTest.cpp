// The list box: sorted and insertion-order stores, marks, clicks and double
// clicks, the hit test in one column and in columns, the wheel and the
// reorder drag; and the keyword makers of the list controls and the sheet.

#include "ListFixture.h"

// Each test starts with list 5 at (kLeft, kTop), 200 by 100, sending its notices to the recorder;
// tests call Show before pressing so the list has its rectangle.
class ListBox : public ListTreeFixture {
protected:
    void SetUp() override
    {
        ListTreeFixture::SetUp();
        const CTRLLOC loc = CtlAt(kLeft, kTop, 200, 100);
        list = MakeListCtl(top, 5, &loc);
        ASSERT_NE(list, nullptr);
        list->CtlSetNotify(&notices);
    }
    void Add(std::initializer_list<const char16_t*> names)
    {
        // Each item's data is its name's first character, so the data tells which item moved or
        // was found.
        for (const char16_t* n : names)
            list->ListAddItem(n, uint32_t(n[0]));
    }
    std::vector<std::u16string> Texts()
    {
        std::vector<std::u16string> out;
        // Reads texts until ListGetItemText returns null past the last index.
        for (uint32_t i = 0; const char16_t* t = list->ListGetItemText(i); ++i)
            out.emplace_back(t);
        return out;
    }
    void Show()
    {
        Layout();
        list->CtlDraw();
    }
    // The x of the text drawn for a name in the last draw, or -1.
    int32_t TextX(const std::u16string& name)
    {
        for (const auto& t : draw.texts)
            if (t.text == name)
                return t.x;
        return -1;
    }
    IListCtl* list = nullptr;
};

TEST_F(ListBox, KeepsItemsSortedOrInTheOrderAdded)
{
    struct Case {
        bool keepOrder;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {false, {u"a", u"b", u"c"}},
        {true, {u"b", u"a", u"c"}},
    };
    // A fresh list per case adds b, a, c: sorted it reads a, b, c, kept in order it stays b, a, c,
    // so a's data is at 0 or 1 while c sits at 2 either way.
    for (const Case& c : cases) {
        const CTRLLOC loc = CtlAt(kLeft, kTop, 200, 100);
        IListCtl* l = MakeListCtl(top, 9, &loc);
        if (c.keepOrder)
            l->ListKeepOrder();
        for (const char16_t* n : {u"b", u"a", u"c"})
            l->ListAddItem(n, uint32_t(n[0]));
        std::vector<std::u16string> got;
        for (uint32_t i = 0; const char16_t* t = l->ListGetItemText(i); ++i)
            got.emplace_back(t);
        EXPECT_EQ(got, c.expected) << c.keepOrder;
        EXPECT_EQ(l->ListGetItemData(0), uint32_t(c.expected[0][0]));
        EXPECT_EQ(l->ListFindText(u"c"), 2);
        EXPECT_EQ(l->ListFindData(uint32_t(u'a')), c.keepOrder ? 1 : 0);
        // Only the kept-order list has a value index.
        EXPECT_EQ(l->ListGetValueIndex() != nullptr, c.keepOrder);
        l->Release();
    }
}

TEST_F(ListBox, AddingANamePresentChangesItsDataOnly)
{
    list->ListAddItem(u"a", 1);
    // The second add of a only replaces its data, 1 with 2; the count stays one, so index 1 reads
    // 0, and an unknown text or data gives -1.
    list->ListAddItem(u"a", 2);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"a"});
    EXPECT_EQ(list->ListGetItemData(0), 2u);
    EXPECT_EQ(list->ListGetItemData(1), 0u);
    EXPECT_EQ(list->ListFindText(u"zz"), -1);
    EXPECT_EQ(list->ListFindData(99), -1);
}

TEST_F(ListBox, TheSelectionIsOnlyAnIndexBelowTheCount)
{
    Add({u"a", u"b"});
    struct Case {
        uint32_t set;
        int32_t got;
    };
    // After 1 selects b, setting 2 with two items, or all ones, clears the selection to -1 rather
    // than keeping b.
    for (const Case& c : {Case{1, 1}, Case{2, -1}, Case{0xFFFFFFFFu, -1}}) {
        list->ListSetCurSel(c.set);
        EXPECT_EQ(list->ListGetCurSel(), c.got) << c.set;
    }
    list->ListClear();
    EXPECT_EQ(list->ListGetCurSel(), -1);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(ListBox, MarksAnswerOnlyForListedItemsAndMoveTheTextRight)
{
    Add({u"b", u"c"});
    EXPECT_TRUE(list->ListSetItemMark(0, 7));
    // Index 2 is past the two items, so setting its mark fails.
    EXPECT_FALSE(list->ListSetItemMark(2, 7));
    // A name sorted in before a marked item leaves the mark with its item.
    Add({u"a"});
    Show();
    // A marked item's text starts 20 pixels further right: b, now index 1 with mark 7, is drawn at
    // kLeft + 24, the others at kLeft + 4.
    EXPECT_EQ(TextX(u"a"), kLeft + 4);
    EXPECT_EQ(TextX(u"b"), kLeft + 24);
    EXPECT_EQ(TextX(u"c"), kLeft + 4);
    EXPECT_TRUE(list->ListSetItemMark(1, 0));
    draw.Clear();
    list->CtlDraw();
    EXPECT_EQ(TextX(u"b"), kLeft + 4);
}

TEST_F(ListBox, ADoubleClicksReleaseReportsNothingAndTheNextClickDoes)
{
    Add({u"a", u"b", u"c"});
    Show();
    // The middle of row 1, item b, so every notice carries value 1 and the list's id 5.
    const int32_t y = kTop + kRowHeight + 5;
    Mouse(list, MC_LDOWN, 50, y);
    Mouse(list, MC_LUP, 50, y);
    Mouse(list, MC_LDBLCLK, 50, y);
    // This release after the double click sends nothing; the following press and release make a
    // new click, three notices in all, and capture ends released.
    Mouse(list, MC_LUP, 50, y);
    Mouse(list, MC_LDOWN, 50, y);
    Mouse(list, MC_LUP, 50, y);
    std::vector<uint32_t> ids;
    for (const auto& n : notices.got) {
        ids.push_back(n.msg);
        EXPECT_EQ(n.value, 1u);
        EXPECT_EQ(n.id, 5u);
        EXPECT_EQ(n.sender, list);
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{MSG_ListClick, MSG_ListDblClick, MSG_ListClick}));
    EXPECT_EQ(winMgr.capture, nullptr);
}

TEST_F(ListBox, APressOnTheSelectedItemChangesNothingAndDoesNotRedraw)
{
    Add({u"a", u"b"});
    Show();
    Mouse(list, MC_LDOWN, 50, kTop + 5);
    EXPECT_EQ(list->ListGetCurSel(), 0);
    draw.Clear();
    // A second press on the already selected row 0 must neither draw text nor fill.
    Mouse(list, MC_LDOWN, 50, kTop + 5);
    EXPECT_TRUE(draw.texts.empty());
    EXPECT_TRUE(draw.fills.empty());
}

TEST_F(ListBox, PressesBeyondTheItemsSelectNothing)
{
    Add({u"a"});
    Show();
    // Row 3 is past the single item and kTop - 5 is above the list; neither selects.
    Mouse(list, MC_LDOWN, 50, kTop + 3 * kRowHeight + 5);
    Mouse(list, MC_LDOWN, 50, kTop - 5);
    EXPECT_EQ(list->ListGetCurSel(), -1);
}

TEST_F(ListBox, InReorderModeDraggingAnItemMovesItWithItsDataAndMark)
{
    list->ListKeepOrder();
    list->ListSetReorder();
    Add({u"x", u"y", u"z"});
    list->ListSetItemMark(2, 9);
    Show();
    // Press on z in row 2, drag through row 1 to row 0 and release: z moves to the top with its
    // data, its mark 9 and the selection, giving z, x, y.
    Mouse(list, MC_LDOWN, 50, kTop + 2 * kRowHeight + 5);
    Mouse(list, MC_LDRAG, 50, kTop + kRowHeight + 5);
    Mouse(list, MC_LDRAG, 50, kTop + 5);
    Mouse(list, MC_LUP, 50, kTop + 5);
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"z", u"x", u"y"}));
    EXPECT_EQ(list->ListGetItemData(0), uint32_t(u'z'));
    EXPECT_EQ(list->ListGetCurSel(), 0);
    draw.Clear();
    list->CtlDraw();
    EXPECT_EQ(TextX(u"z"), kLeft + 24);
    EXPECT_EQ(TextX(u"y"), kLeft + 4);
}

TEST_F(ListBox, WithoutReorderADragOnlyMovesTheSelection)
{
    Add({u"x", u"y", u"z"});
    Show();
    Mouse(list, MC_LDOWN, 50, kTop + 2 * kRowHeight + 5);
    // The same press and drag without reorder moves only the selection, to x in row 0.
    Mouse(list, MC_LDRAG, 50, kTop + 5);
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"x", u"y", u"z"}));
    EXPECT_EQ(list->ListGetCurSel(), 0);
}

// 100 pixels high: the drawing starts a new column after four 20-pixel
// rows, and the hit test counts the same four.
TEST_F(ListBox, InColumnsAPressFindsTheItemDrawnThere)
{
    list->ListSetColumnWidth(60);
    // Ten items a to j at four per 60-pixel column fill columns a-d, e-h and i-j.
    for (char16_t c = u'a'; c <= u'j'; ++c) {
        const char16_t name[2] = {c, 0};
        list->ListAddItem(name, c);
    }
    Show();
    struct Case {
        int32_t col, row;
        int32_t item;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{1, 0, 4}, Case{1, 2, 6}, Case{2, 1, 9}}) {
        // A press 10 pixels into a column and 5 into a row: column 1, row 2 is item 4 + 2 = 6, g,
        // whose text was drawn at kLeft + 64 and at the row's bottom less 4, kTop + 56.
        const int32_t x = kLeft + c.col * 60 + 10, y = kTop + c.row * kRowHeight + 5;
        Mouse(list, MC_LDOWN, x, y);
        EXPECT_EQ(list->ListGetCurSel(), c.item) << c.col << "," << c.row;
        bool drawnThere = false;
        // The texts are not cleared between presses, so the item may have been drawn by Show or by
        // a later redraw.
        for (const auto& t : draw.texts)
            drawnThere |= t.text == std::u16string(1, char16_t(u'a' + c.item)) && t.x == kLeft + c.col * 60 + 4 &&
                          t.y == kTop + (c.row + 1) * kRowHeight - 4;
        EXPECT_TRUE(drawnThere) << c.item;
    }
}

TEST_F(ListBox, TheWheelScrollsByOneItemAndNotAboveTheFirst)
{
    for (char16_t c = u'a'; c <= u'h'; ++c) {
        const char16_t name[2] = {c, 0};
        list->ListAddItem(name, c);
    }
    Show();
    // Two steps down and one up leave b at the top, so a press on row 0 selects item 1.
    Mouse(list, MC_WHEEL, 50, 50, -120);
    Mouse(list, MC_WHEEL, 50, 50, -120);
    Mouse(list, MC_WHEEL, 50, 50, 120);
    Mouse(list, MC_LDOWN, 50, kTop + 5);
    EXPECT_EQ(list->ListGetCurSel(), 1);
    // Three more steps up stop at a, the first item, so row 1 again holds b.
    for (int i = 0; i < 3; ++i)
        Mouse(list, MC_WHEEL, 50, 50, 120);
    Mouse(list, MC_LDOWN, 50, kTop + kRowHeight + 5);
    EXPECT_EQ(list->ListGetCurSel(), 1);
}

// ---- The keyword makers ------------------------------------------------------------

TEST_F(ListBox, KeywordsMakeTheirControlsOnlyFromFieldsThatParse)
{
    using Maker = IMObject* (*)(const char16_t**, IMObject**);
    struct Case {
        Maker make;
        const char16_t* line;
        uint32_t kind;   // 0: nothing is made
    };
    // The combo lines differ only in the last field, 220, and the sheet lines in LEFT; without it,
    // with x as the id, or with the id alone, the maker returns null.
    const Case cases[] = {
        {MakeTreeList, u"31,PARENT,0,0,100,100,0", DBOTYPE_TREELIST},
        {MakeTreeList2, u"32,PARENT,0,0,100,100,0", DBOTYPE_TREELIST},
        {MakeListCtl, u"33,PARENT,0,0,100,100,0", DBOTYPE_LIST},
        {MakeComboCtl, u"1220,PARENT,90,-34,-110,24,0,220", DBOTYPE_COMBO},
        {MakeComboCtl, u"1220,PARENT,90,-34,-110,24,0", 0},
        {MakeTreeList, u"x,PARENT,0,0,100,100,0", 0},
        {MakeListCtl, u"33", 0},
        {MakePropSheetCtl, u"60,PARENT,0,0,300,200,0,120,LEFT", DBOTYPE_PSHEET},
        {MakePropSheetCtl, u"60,PARENT,0,0,300,200,0,120", 0},
    };
    for (const Case& c : cases) {
        const char16_t* cursor = c.line;
        // A maker reads the line through the cursor and takes a parents array, here holding only
        // top.
        IMObject* parents[1] = {top};
        IMObject* made = c.make(&cursor, parents);
        EXPECT_EQ(made ? MsgU32(made->Msg(MSG_DbOType, nullptr)) : 0u, c.kind);
        // A maker moves the cursor exactly when it makes a control; a failed line leaves it at the
        // start.
        EXPECT_EQ(cursor != c.line, made != nullptr);
        if (made)
            made->Release();
    }
}
