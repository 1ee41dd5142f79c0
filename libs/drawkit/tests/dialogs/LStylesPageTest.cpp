// The "Line Styles" page in a real property sheet over the line-style table
// double: what showing it lists and marks, a click that makes a style
// current, the style menu's four choices and its dismissal, adding a style
// of either kind by the kind list with the button released by hand, and
// the editors it opened closing with it.

#include "LStyleFixture.h"
#include "StylesPageFixture.h"

class LStylesPageTest : public StylesPageFixture<LStyleFixture> {
protected:
    void SetUp() override
    {
        LStyleFixture::SetUp();
        solid = lstyles->Add(LSADD_PATTERN, u"Solid");
        hidden = lstyles->Add(LSADD_PATTERN, u"Hidden");
        dots = lstyles->Add(LSADD_SEGMENTS, u"Dots");
        solid->isProtected = true;
        lstyles->solidId = solid->id;
        lstyles->current = dots->id;
        ASSERT_NO_FATAL_FAILURE(OpenPage(MakeLStylesPSPage, lstyles, 1510u));
    }
    std::vector<std::u16string> Names() { return NamesOf(lstyles->styles); }

    LStyleDouble* solid = nullptr;
    LStyleDouble* hidden = nullptr;
    LStyleDouble* dots = nullptr;
};

TEST_F(LStylesPageTest, ShowingListsTheTableOnceSelectsTheCurrentStyleAndEveryShowingMarksTheDrawing)
{
    EXPECT_EQ(MsgU32(page->Msg(MSG_DbOType, nullptr)), DBOTYPE_PSPAGE);
    auto* name = static_cast<MSGS_PSPageName*>(page->Msg(MSG_PSPageGetTitle, nullptr));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name->title), u"Line Styles");
    EXPECT_EQ(lstyles->Count(MSG_LStyleEnum), 1);
    EXPECT_EQ(Sel(), dots);
    EXPECT_EQ(lstyles->Count(MSG_DocSetModified), 1);
    page->PSPageActivate(static_cast<IDraw*>(page->Msg(MSG_CtlGetDraw, nullptr)));
    EXPECT_EQ(lstyles->Count(MSG_DocSetModified), 2);
    EXPECT_EQ(lstyles->Count(MSG_LStyleEnum), 1);   // filled on the first showing only
}

TEST_F(LStylesPageTest, AClickMakesTheStyleCurrentAndSelectsItWithoutRebuilding)
{
    page->Msg(MSG_GCtlItemPicked, hidden);
    EXPECT_EQ(lstyles->current, hidden->id);
    EXPECT_EQ(Sel(), hidden);
    EXPECT_EQ(lstyles->Count(MSG_LStyleEnum), 1);
}

struct LStylesMenuCase {
    const char* what;
    int32_t choice;
    bool isProtected;   // the table refuses the delete
    int rebuilds;
    std::vector<std::u16string> names;
    const char16_t* selected;   // by name; null: nothing
    const char16_t* current;
    size_t edits;
};

[[maybe_unused]] static void PrintTo(const LStylesMenuCase& c, std::ostream* os) { *os << c.what; }

class LStylesMenuTest : public LStylesPageTest, public ::testing::WithParamInterface<LStylesMenuCase> { };

// "Hidden" is current and selected when its menu opens.
TEST_P(LStylesMenuTest, TheChoiceActsOnTheStyleAndRefreshesTheStrip)
{
    const LStylesMenuCase& c = GetParam();
    hidden->isProtected = c.isProtected;
    page->Msg(MSG_GCtlItemPicked, hidden);
    const int enums = lstyles->Count(MSG_LStyleEnum);
    Menu(hidden, c.choice);
    EXPECT_EQ(lstyles->Count(MSG_LStyleEnum) - enums, c.rebuilds);
    EXPECT_EQ(Names(), c.names);
    auto* sel = static_cast<LStyleDouble*>(Sel());
    EXPECT_EQ(sel ? sel->Name() : u"<none>", c.selected ? c.selected : u"<none>");
    LStyleDouble* cur = lstyles->ById(lstyles->current);
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(cur->Name(), c.current);
    if (c.names.size() < 3)
        return;   // the style was deleted
    ASSERT_EQ(hidden->editOwners.size(), c.edits);
    if (c.edits) {
        EXPECT_EQ(hidden->editOwners[0], page);
        ASSERT_NE(hidden->editor, nullptr);
        const int redraws = lstyles->Count(MSG_DocRedraw);
        CloseBox(hidden->editor);   // the page hears the end and has the views redrawn
        EXPECT_EQ(lstyles->Count(MSG_DocRedraw), redraws + 1);
        Drain();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, LStylesMenuTest,
    ::testing::Values(
        LStylesMenuCase{
            "copy", 1, false, 1, {u"Solid", u"Hidden", u"Dots", u"Copy of Hidden"}, u"Copy of Hidden", u"Hidden", 0},
        LStylesMenuCase{"edit", 2, false, 1, {u"Solid", u"Hidden", u"Dots"}, nullptr, u"Hidden", 1},
        LStylesMenuCase{"continue", 3, false, 0, {u"Solid", u"Hidden", u"Dots"}, u"Hidden", u"Hidden", 0},
        LStylesMenuCase{"delete", 4, false, 1, {u"Solid", u"Dots"}, u"Solid", u"Solid", 0},
        LStylesMenuCase{
            "delete refused, protected", 4, true, 1, {u"Solid", u"Hidden", u"Dots"}, u"Hidden", u"Hidden", 0},
        LStylesMenuCase{"dismissed", 0, false, 1, {u"Solid", u"Hidden", u"Dots"}, nullptr, u"Hidden", 0}));

TEST_F(LStylesPageTest, DeletingAnotherStyleThanTheCurrentOneAlsoMakesSolidCurrent)
{
    Menu(hidden, 4);
    EXPECT_EQ(lstyles->current, solid->id);
    EXPECT_EQ(Sel(), solid);
}

TEST_F(LStylesPageTest, AddingMakesTheNewStyleCurrentAndOpensItsEditorThroughTheStrip)
{
    struct Case {
        const char* what;
        int32_t kind;   // -1: the kind list is dismissed
        size_t styleCount;
    };
    for (const Case& c : {Case{"segment lengths", int32_t(LSADD_SEGMENTS), 4},
                          Case{"bit pattern", int32_t(LSADD_PATTERN), 5}, Case{"dismissed", -1, 5}}) {
        SCOPED_TRACE(c.what);
        lstyles->pickKind = c.kind;
        const uint32_t before = lstyles->current;
        MSGS_BtnNotify press{1500, nullptr, 1};
        page->Msg(MSG_BtnNotify, &press);
        ASSERT_EQ(lstyles->styles.size(), c.styleCount);
        if (c.kind < 0) {
            EXPECT_EQ(lstyles->current, before);
            continue;
        }
        LStyleDouble* made = lstyles->styles.back();
        EXPECT_EQ(made->Name(), u"(New Line Style)");
        EXPECT_EQ(lstyles->current, made->id);
        EXPECT_EQ(Sel(), made);
        ASSERT_EQ(made->editOwners.size(), 1u);
        EXPECT_EQ(made->editOwners[0], thumbs);
        ASSERT_NE(made->editor, nullptr);
        // The editor of the kind is open on it.
        EXPECT_EQ(Child(made->editor, 1608) != nullptr, c.kind == int32_t(LSADD_PATTERN));
        // The editor's end reaches the page through the strip.
        const int redraws = lstyles->Count(MSG_DocRedraw);
        CloseBox(made->editor);
        EXPECT_EQ(lstyles->Count(MSG_DocRedraw), redraws + 1);
        Drain();
    }
    // The release, not the press, of the button does nothing more.
    MSGS_BtnNotify release{1500, nullptr, 0};
    const int menus = lstyles->Count(MSG_LStyleFillList);
    page->Msg(MSG_BtnNotify, &release);
    EXPECT_EQ(lstyles->Count(MSG_LStyleFillList), menus);
}

// The kind list takes the mouse, so the page lets the button go itself with
// the window manager's own packet, turned into a left release.
TEST_F(LStylesPageTest, TheButtonActsOnItsPressAndIsReleasedByASyntheticPacket)
{
    auto* button = static_cast<IMObject*>(page->Msg(MSG_DbFindChildId, MsgParm(1500u)));
    ASSERT_NE(button, nullptr);
    auto* current = static_cast<MOUSEPKT*>(pgp[hWinMgr]->Msg(MSG_WinMgrGetMousePkt, nullptr));
    ASSERT_NE(current, nullptr);
    MOUSEPKT press{MC_LDOWN, 20, 10, 0, static_cast<IControl*>(AsView<IControl>(button)), nullptr, 0, 0, 0};
    button->Msg(MSG_CtlMouse, &press);
    EXPECT_EQ(lstyles->Count(MSG_LStyleFillList), 1);
    EXPECT_EQ(lstyles->kindMenuPkt, current);
    EXPECT_EQ(current->code, MC_LUP);
    EXPECT_FALSE(MsgBool(button->Msg(MSG_BtnGetState, nullptr)));
    EXPECT_NE(pgp[hWinMgr]->Msg(MSG_WinMgrGetCapture, nullptr), button);
}

// Editors opened from the page are closed with it: they are in the close
// group keyed by its address, and their styles' samples show the name again.
TEST_F(LStylesPageTest, ClosingThePagesGroupClosesItsEditorsAndTheyReportBack)
{
    Menu(dots, 2);
    ASSERT_NE(dots->editor, nullptr);
    EXPECT_FALSE(dots->showName);
    const int redraws = lstyles->Count(MSG_DocRedraw);
    pgp[hWinMgr]->Msg(MSG_WinMgrCloseGroup, thumbs);   // not its group: nothing
    EXPECT_EQ(lstyles->Count(MSG_DocRedraw), redraws);
    pgp[hWinMgr]->Msg(MSG_WinMgrCloseGroup, page);
    Drain();
    EXPECT_EQ(lstyles->Count(MSG_DocRedraw), redraws + 1);
    EXPECT_TRUE(dots->showName);
}
