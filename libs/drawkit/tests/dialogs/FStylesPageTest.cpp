// The "Fill Styles" page in a real property sheet over the fill-style table
// double: what showing it lists and marks, a click that makes a style
// current, the style menu's four choices and its dismissal, and adding a
// style by the kind list with the button released by hand.

#include "StyleFixture.h"
#include "StylesPageFixture.h"

class FStylesPageTest : public StylesPageFixture<StyleFixture> {
protected:
    void SetUp() override
    {
        StyleFixture::SetUp();
        noFill = styles->Add(FSTYLE_HOLLOW, u"No Fill");
        solid = styles->Add(FSTYLE_SOLID, u"Solid");
        brush = styles->Add(FSTYLE_BRUSH, u"Bricks");
        noFill->refusal = solid->refusal = FSTYLEDEL_PROTECTED;
        styles->solidId = styles->current = solid->id;
        ASSERT_NO_FATAL_FAILURE(OpenPage(MakeFStylesPSPage, styles, 1410u));
    }
    std::vector<std::u16string> Names() { return NamesOf(styles->styles); }

    StyleDouble* noFill = nullptr;
    StyleDouble* solid = nullptr;
    StyleDouble* brush = nullptr;
};

TEST_F(FStylesPageTest, ShowingListsTheTableOnceSelectsTheCurrentStyleAndEveryShowingMarksTheDrawing)
{
    EXPECT_EQ(MsgU32(page->Msg(MSG_DbOType, nullptr)), DBOTYPE_PSPAGE);
    auto* name = static_cast<MSGS_PSPageName*>(page->Msg(MSG_PSPageGetTitle, nullptr));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name->title), u"Fill Styles");
    EXPECT_EQ(styles->Count(MSG_FStyleEnum), 1);
    EXPECT_EQ(Sel(), solid);
    EXPECT_EQ(styles->Count(MSG_DocSetModified), 1);
    page->PSPageActivate(static_cast<IDraw*>(page->Msg(MSG_CtlGetDraw, nullptr)));
    EXPECT_EQ(styles->Count(MSG_DocSetModified), 2);
    EXPECT_EQ(styles->Count(MSG_FStyleEnum), 1);   // filled on the first showing only
}

TEST_F(FStylesPageTest, AClickMakesTheStyleCurrentAndSelectsItWithoutRebuilding)
{
    page->Msg(MSG_GCtlItemPicked, brush);
    EXPECT_EQ(styles->current, brush->id);
    EXPECT_EQ(Sel(), brush);
    EXPECT_EQ(styles->Count(MSG_FStyleEnum), 1);
}

struct FStylesMenuCase {
    const char* what;
    int32_t choice;
    uint32_t refusal;            // what the table answers a delete
    int rebuilds;
    std::vector<std::u16string> names;
    const char16_t* selected;    // by name; null: nothing
    const char16_t* current;
    size_t edits;
};

[[maybe_unused]] static void PrintTo(const FStylesMenuCase& c, std::ostream* os)
{
    *os << c.what;
}

class FStylesMenuTest : public FStylesPageTest, public ::testing::WithParamInterface<FStylesMenuCase> {};

// "Bricks" is current and selected when its menu opens.
TEST_P(FStylesMenuTest, TheChoiceActsOnTheStyleAndRefreshesTheStrip)
{
    const FStylesMenuCase& c = GetParam();
    brush->refusal = c.refusal;
    page->Msg(MSG_GCtlItemPicked, brush);
    const int enums = styles->Count(MSG_FStyleEnum);
    Menu(brush, c.choice);
    EXPECT_EQ(styles->Count(MSG_FStyleEnum) - enums, c.rebuilds);
    EXPECT_EQ(Names(), c.names);
    auto* sel = static_cast<StyleDouble*>(Sel());
    EXPECT_EQ(sel ? sel->Name() : u"<none>", c.selected ? c.selected : u"<none>");
    StyleDouble* cur = styles->ById(styles->current);
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(cur->Name(), c.current);
    if (c.names.size() < 3)
        return;   // the style was deleted
    ASSERT_EQ(brush->editOwners.size(), c.edits);
    if (c.edits) {
        EXPECT_EQ(brush->editOwners[0], page);
        ASSERT_NE(brush->editor, nullptr);
        const int redraws = styles->Count(MSG_DocRedraw);
        CloseBox(brush->editor);   // the page hears the end and has the views redrawn
        EXPECT_EQ(styles->Count(MSG_DocRedraw), redraws + 1);
        Drain();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, FStylesMenuTest,
    ::testing::Values(
        FStylesMenuCase{"copy", 1, 0, 1, {u"No Fill", u"Solid", u"Bricks", u"Copy of Bricks"}, u"Copy of Bricks",
                        u"Bricks", 0},
        FStylesMenuCase{"edit", 2, 0, 1, {u"No Fill", u"Solid", u"Bricks"}, nullptr, u"Bricks", 1},
        FStylesMenuCase{"continue", 3, 0, 0, {u"No Fill", u"Solid", u"Bricks"}, u"Bricks", u"Bricks", 0},
        FStylesMenuCase{"delete", 4, 0, 1, {u"No Fill", u"Solid"}, u"Solid", u"Solid", 0},
        FStylesMenuCase{"delete refused, in use", 4, FSTYLEDEL_INUSE, 1, {u"No Fill", u"Solid", u"Bricks"}, u"Bricks",
                        u"Bricks", 0},
        FStylesMenuCase{"delete refused, protected", 4, FSTYLEDEL_PROTECTED, 1, {u"No Fill", u"Solid", u"Bricks"},
                        u"Bricks", u"Bricks", 0},
        FStylesMenuCase{"dismissed", 0, 0, 1, {u"No Fill", u"Solid", u"Bricks"}, nullptr, u"Bricks", 0}));

TEST_F(FStylesPageTest, AddingMakesTheNewStyleCurrentAndOpensItsEditorThroughTheStrip)
{
    struct Case {
        const char* what;
        int32_t kind;              // -1: the kind list is dismissed
        size_t styleCount;
        bool editorOpens;
    };
    for (const Case& c : {Case{"hollow", int32_t(FSTYLE_HOLLOW), 4, false}, Case{"solid", int32_t(FSTYLE_SOLID), 5, false},
                          Case{"brush", int32_t(FSTYLE_BRUSH), 6, true}, Case{"dismissed", -1, 6, false}}) {
        SCOPED_TRACE(c.what);
        styles->pickKind = c.kind;
        const uint32_t before = styles->current;
        MSGS_BtnNotify press{1400, nullptr, 1};
        page->Msg(MSG_BtnNotify, &press);
        ASSERT_EQ(styles->styles.size(), c.styleCount);
        if (c.kind < 0) {
            EXPECT_EQ(styles->current, before);
            continue;
        }
        StyleDouble* made = styles->styles.back();
        EXPECT_EQ(styles->current, made->id);
        EXPECT_EQ(Sel(), made);
        ASSERT_EQ(made->editOwners.size(), 1u);
        EXPECT_EQ(made->editOwners[0], thumbs);
        EXPECT_EQ(made->editor != nullptr, c.editorOpens);
        if (made->editor) {
            // The editor's end reaches the page through the strip.
            const int redraws = styles->Count(MSG_DocRedraw);
            CloseBox(made->editor);
            EXPECT_EQ(styles->Count(MSG_DocRedraw), redraws + 1);
        }
    }
    // The release, not the press, of the button does nothing more.
    MSGS_BtnNotify release{1400, nullptr, 0};
    const int menus = styles->Count(MSG_FStyleNewKindMenu);
    page->Msg(MSG_BtnNotify, &release);
    EXPECT_EQ(styles->Count(MSG_FStyleNewKindMenu), menus);
}

// The kind list takes the mouse, so the page lets the button go itself with
// the window manager's own packet, turned into a left release.
TEST_F(FStylesPageTest, TheButtonActsOnItsPressAndIsReleasedByASyntheticPacket)
{
    auto* button = static_cast<IMObject*>(page->Msg(MSG_DbFindChildId, MsgParm(1400u)));
    ASSERT_NE(button, nullptr);
    styles->pickKind = FSTYLE_SOLID;
    auto* current = static_cast<MOUSEPKT*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetMousePkt, nullptr));
    ASSERT_NE(current, nullptr);
    MOUSEPKT press{MC_LDOWN, 20, 10, 0, static_cast<IControl*>(AsView<IControl>(button)), nullptr, 0, 0, 0};
    button->Msg(MSG_CtlMouse, &press);
    EXPECT_EQ(styles->Count(MSG_FStyleNewKindMenu), 1);
    EXPECT_EQ(styles->kindMenuPkt, current);
    EXPECT_EQ(current->code, MC_LUP);
    EXPECT_FALSE(MsgBool(button->Msg(MSG_BtnGetState, nullptr)));
    EXPECT_NE(pgp[hWinMgr]->Msg(MSG_WinMgrGetCapture, nullptr), button);
    EXPECT_EQ(styles->styles.size(), 4u);
}

// Editors opened from the page are closed with it: they are in the close
// group keyed by its address.
TEST_F(FStylesPageTest, ClosingThePagesGroupClosesItsEditorsAndTheyReportBack)
{
    Menu(brush, 2);
    ASSERT_NE(brush->editor, nullptr);
    const int redraws = styles->Count(MSG_DocRedraw);
    pgp[hWinMgr]->Msg(MSG_WinMgrCloseGroup, thumbs);   // not its group: nothing
    EXPECT_EQ(styles->Count(MSG_DocRedraw), redraws);
    pgp[hWinMgr]->Msg(MSG_WinMgrCloseGroup, page);
    Drain();
    EXPECT_EQ(styles->Count(MSG_DocRedraw), redraws + 1);
}
