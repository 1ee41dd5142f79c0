// The drop-down and rectangular menus: their rows, size and place from the
// measured labels, the middle row, choosing, submenus, Esc and the limit of
// 64 entries; and the window manager's two menu requests.

#include "PopupFixture.h"

namespace {

// A row of the row menus: 4 pixels of frame, then rows of trunc(10 x 1.3) +
// 10 pixels.
constexpr int32_t kRow = 13 + 10;
constexpr int32_t kTop = 4;

int32_t RowY(int32_t row)
{
    return kTop + row * kRow + kRow / 2;
}

} // namespace

class PopupMenus : public PopupFixture {};

TEST_F(PopupMenus, ADropDownSkipsNavigationEntriesAndMakesRoomForTheAcceleratorColumn)
{
    Entry(2, -1, 1, u"Main...");
    Entry(2, 1, 0, u"Open", u"^O", u"|OPEN;");
    Separator(2);
    Entry(2, 1, 0, u"Save as", nullptr, u"|SAVEAS;");
    Entry(2, 1, 0, u"Print", u"CTRL+P", u"|PRINT;");
    Entry(3, 1, 0, u"Elsewhere");
    EndSet();
    IControl* popup = MakePopupMenuD(owner, 30, 40, 5, 2, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(MsgU32(popup->Msg(MSG_DbOType, nullptr)), DBOTYPE_POPUP);
    const tagPOINT at = OwnerToScreen(30, 40);
    // Widest label "Save as" (49) + 42, widest accelerator "CTRL+P" (42) + 2;
    // four rows, the separator counted.
    EXPECT_EQ(WindowRect(popup), (std::vector<int32_t>{at.x, at.y, 49 + 42 + 42 + 2, 4 * kRow + 8}));

    // A release on the fourth row runs "Print" through the script target,
    // after the owner was told the menu ended.
    ScriptTarget target;
    popup->Msg(MSG_CtlSetUserData, &target);
    Mouse(popup, MC_MOVE, 20, RowY(3));
    EXPECT_EQ(owner->open, popup);
    Mouse(popup, MC_LUP, 20, RowY(3));
    EXPECT_EQ(owner->Heard(MSG_CtlMenuEnd), 1u);
    EXPECT_EQ(target.commands, (std::vector<std::u16string>{u"|PRINT;"}));
    popup->Msg(MSG_CtlMenuClose, nullptr);
    popup->Release();
}

TEST_F(PopupMenus, ADropDownCancelsWhenThePointerGoesLeftOrBeyondARowAboveOrBelow)
{
    Entry(2, 1, 0, u"One");
    Entry(2, 1, 0, u"Two");
    EndSet();
    IControl* popup = MakePopupMenuD(owner, 0, 0, 5, 2, 0);
    ASSERT_NE(popup, nullptr);
    const int32_t height = 2 * kRow + 8;
    const struct Case {
        int32_t x, y;
        bool cancels;
    } cases[] = {
        {-1, 10, true}, {500, 10, false}, {10, -kRow, false}, {10, -kRow - 1, true},
        {10, height - 1 + kRow, false}, {10, height + kRow, true},
    };
    for (const Case& c : cases) {
        owner->heard.clear();
        Mouse(popup, MC_MOVE, c.x, c.y);
        EXPECT_EQ(owner->Heard(MSG_CtlMenuCancel), c.cancels ? 1u : 0u) << c.x << "," << c.y;
    }
    // Esc goes to the owner as a cancel too.
    owner->heard.clear();
    EXPECT_TRUE(popup->CtlKey(KEY_ESC));
    EXPECT_FALSE(popup->CtlKey('a'));
    EXPECT_EQ(owner->Heard(MSG_CtlMenuCancel), 1u);
    popup->Msg(MSG_CtlMenuClose, nullptr);
    popup->Release();
}

TEST_F(PopupMenus, ADropDownOpensItsSubmenuWhoseChoiceEndsTheChainAndWhoseCancelKeepsItOpen)
{
    Entry(2, -50, 0, u"More");
    Entry(2, 1, 0, u"Last");
    Entry(50, 5, 0, u"Deep", nullptr, u"DEEP;");
    EndSet();
    // The submenu opens 24 left of and 12 above the release: its row 0
    // lies at (16, 3 + RowY(0)) of the drop-down.
    const int32_t subX = 20 - 24 + 20, subY = RowY(0) - 12 + RowY(0);
    const struct Case {
        int32_t code, x, y;
        bool chosen;
    } cases[] = {{MC_LUP, subX, subY, true}, {MC_MOVE, -100, subY, false}};
    for (const Case& c : cases) {
        owner->heard.clear();
        IControl* popup = MakePopupMenuD(owner, 0, 0, 5, 2, 0);
        ASSERT_NE(popup, nullptr);
        ScriptTarget target;
        popup->Msg(MSG_CtlSetUserData, &target);
        Mouse(popup, MC_LUP, 20, RowY(0));
        ASSERT_TRUE(IsOpen(popup));
        // The drop-down passes the packet on to its submenu.
        Mouse(popup, c.code, c.x, c.y);
        EXPECT_TRUE(IsOpen(popup));
        EXPECT_EQ(owner->Heard(MSG_CtlMenuCancel), 0u);
        if (c.chosen) {
            EXPECT_EQ(owner->Heard(MSG_CtlMenuEnd), 1u);
            EXPECT_EQ(target.commands, (std::vector<std::u16string>{u"DEEP;"}));
        } else {
            // The submenu is gone: the drop-down's own rows answer again.
            EXPECT_TRUE(target.commands.empty());
            Mouse(popup, MC_LUP, 20, RowY(1));
            EXPECT_EQ(owner->Heard(MSG_CtlMenuEnd), 1u);
        }
        popup->Msg(MSG_CtlMenuClose, nullptr);
        EXPECT_FALSE(IsOpen(popup));
        popup->Release();
    }
}

TEST_F(PopupMenus, ARectangularMenuPutsItsMiddleRowUnderThePointer)
{
    const struct Case {
        int entries;
        int32_t rows;
        int32_t mid;
        int32_t shift;   // down by half a text row when the rows are even
    } cases[] = {{4, 5, 2, 0}, {3, 4, 1, 13 / 2}, {1, 2, 0, 13 / 2}};
    for (const Case& c : cases) {
        menus->records.clear();
        for (int i = 0; i < c.entries; ++i)
            Entry(7, 0, 0, u"Entry");
        EndSet();
        IControl* popup = MakePopupMenuR(owner, 200, 150, 5, 7, 0);
        ASSERT_NE(popup, nullptr);
        const tagPOINT at = OwnerToScreen(200, 150);
        const int32_t width = 35 + 42, height = c.rows * kRow + 8;
        EXPECT_EQ(WindowRect(popup),
                  (std::vector<int32_t>{at.x - width / 2, at.y + c.shift - height / 2, width, height}))
            << c.entries;
        // The pointer, where the menu was opened, lies on the middle row.
        const int32_t pointerY = at.y - WindowRect(popup)[1];
        EXPECT_EQ((pointerY - 3) / kRow, c.mid) << c.entries;
        popup->Msg(MSG_CtlMenuClose, nullptr);
        popup->Release();
    }
}

TEST_F(PopupMenus, ARectangularMenuChoosesAroundTheMiddleRowAndReportsTheItem)
{
    Entry(7, 7, 0, u"A", nullptr, u"A;");
    Entry(7, 7, 0, u"B", nullptr, u"B;");
    Entry(7, 7, 0, u"C", nullptr, u"C;");
    Entry(7, 7, 0, u"D", nullptr, u"D;");
    EndSet();
    // Rows: A B [middle] C D.
    const struct Case {
        int32_t row;
        const char16_t* command;   // null: the middle row
    } cases[] = {{0, u"A;"}, {1, u"B;"}, {2, nullptr}, {3, u"C;"}, {4, u"D;"}};
    for (const Case& c : cases) {
        owner->heard.clear();
        IControl* popup = MakePopupMenuR(owner, 200, 150, 5, 7, 0);
        ASSERT_NE(popup, nullptr);
        ScriptTarget target;
        popup->Msg(MSG_CtlSetUserData, &target);
        Mouse(popup, MC_RUP, 20, RowY(c.row));
        EXPECT_FALSE(IsOpen(popup)) << c.row;
        if (c.command) {
            EXPECT_EQ(target.commands, (std::vector<std::u16string>{c.command})) << c.row;
            ASSERT_EQ(owner->Heard(MSG_DocMenuChosen), 1u);
            EXPECT_EQ(MsgU32(owner->parms[0]), 7u);
        } else {
            // The first entry leads back to this menu: the middle row ends
            // the menu and, in the plain flavour, the statement.
            EXPECT_TRUE(target.commands.empty());
            EXPECT_EQ(target.ends, 1);
        }
        popup->Release();
    }
}

TEST_F(PopupMenus, TheContinueFlavoursMiddleRowEndsTheMenuButNotTheStatement)
{
    Entry(7, 7, 0, u"A");
    EndSet();
    IControl* popup = MakePopupMenuRC(owner, 200, 150, 5, 7, 0);
    ASSERT_NE(popup, nullptr);
    ScriptTarget target;
    popup->Msg(MSG_CtlSetUserData, &target);
    Mouse(popup, MC_LUP, 20, RowY(0));   // mid = 1 / 2 = 0
    EXPECT_FALSE(IsOpen(popup));
    EXPECT_EQ(target.ends, 0);
    popup->Release();
}

TEST_F(PopupMenus, AFirstLevelRectangularMenuTakesTheRowFromTheHeightAloneAndCancelsOutsideTheRows)
{
    Entry(7, 7, 0, u"A", nullptr, u"A;");
    Entry(7, 7, 0, u"B", nullptr, u"B;");
    EndSet();
    const struct Case {
        int32_t x, y;
        const char16_t* command;   // null: cancelled without a command
    } cases[] = {
        {-40, RowY(0), u"A;"},           // left of the menu, level with row 0
        {900, RowY(2), u"B;"},           // right of it, level with row 2
        {10, -(kRow - 4), u"A;"},        // (y - 3) / row truncates to 0
        {10, -(kRow - 2), nullptr},      // a whole row above
        {10, 3 + 3 * kRow, nullptr},     // below the last row
    };
    for (const Case& c : cases) {
        IControl* popup = MakePopupMenuR(owner, 200, 150, 5, 7, 0);
        ASSERT_NE(popup, nullptr);
        ScriptTarget target;
        popup->Msg(MSG_CtlSetUserData, &target);
        Mouse(popup, MC_LUP, c.x, c.y);
        EXPECT_FALSE(IsOpen(popup)) << c.x << "," << c.y;
        if (c.command) {
            EXPECT_EQ(target.commands, (std::vector<std::u16string>{c.command})) << c.x << "," << c.y;
        } else {
            EXPECT_TRUE(target.commands.empty()) << c.x << "," << c.y;
        }
        popup->Release();
    }
}

TEST_F(PopupMenus, EscInANestedRectangularMenuClosesOnlyThatMenu)
{
    Entry(7, -8, 0, u"Sub");
    Entry(7, 7, 0, u"Other");
    Entry(8, 7, 0, u"Inner", nullptr, u"IN;");
    EndSet();
    IControl* popup = MakePopupMenuR(owner, 200, 150, 5, 7, 0);
    ASSERT_NE(popup, nullptr);
    Mouse(popup, MC_LUP, 20, RowY(0));
    EXPECT_TRUE(IsOpen(popup));
    ASSERT_EQ(owner->Heard(MSG_DocMenuChosen), 1u);
    EXPECT_EQ(MsgU32(owner->parms[0]), 8u);
    // The submenu is at the top of the popup stack: Esc reaches it there.
    pgp[hWinMgr]->Msg(MSG_CtlKey, MsgParm(KEY_ESC));
    EXPECT_TRUE(IsOpen(popup));
    // Esc again reaches the first-level menu, which closes.
    pgp[hWinMgr]->Msg(MSG_CtlKey, MsgParm(KEY_ESC));
    EXPECT_FALSE(IsOpen(popup));
    popup->Release();
}

TEST_F(PopupMenus, AnEntryWithIdThreeIsMarkedOnlyForAFactoryTarget)
{
    // Drawing goes through the style manager; what is checked here is that
    // the menu asks the target, and only when an entry has id 3.
    Entry(7, 7, 3, u"Factory");
    EndSet();
    IControl* popup = MakePopupMenuR(owner, 200, 150, 5, 7, 0);
    ASSERT_NE(popup, nullptr);
    struct Asked : ScriptTarget {
        void* Msg(uint32_t id, void* parm) override
        {
            asked += id == MSG_EntIsFactory;
            return ScriptTarget::Msg(id, parm);
        }
        int asked = 0;
    } target;
    target.factory = true;
    popup->Msg(MSG_CtlSetUserData, &target);
    popup->CtlDraw();
    EXPECT_GE(target.asked, 1);
    popup->Msg(MSG_CtlMenuClose, nullptr);
    popup->Release();
}

TEST_F(PopupMenus, AMenuOfMoreThanSixtyFourEntriesShowsTheFirstSixtyFour)
{
    // Separators are not measured: their rows are 10 pixels, so that 64 of
    // them fit on the screen.
    for (int i = 0; i < 70; ++i)
        Separator(2);
    EndSet();
    IControl* popup = MakePopupMenuD(owner, 0, 0, 5, 2, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(WindowRect(popup)[3], 64 * 10 + 8);
    popup->Msg(MSG_CtlMenuClose, nullptr);
    popup->Release();
}

TEST_F(PopupMenus, AMissingSetOrAnEmptyMenuMakesNoPopup)
{
    Entry(2, -1, 1, u"Main...");   // a navigation entry alone shows nothing
    EndSet();
    EXPECT_EQ(MakePopupMenuD(owner, 0, 0, 5, 2, 0), nullptr);
    EXPECT_EQ(MakePopupMenuR(owner, 0, 0, 5, 3, 0), nullptr);
    EXPECT_EQ(MakePopupMenuRC(owner, 0, 0, 6, 2, 0), nullptr);
    EXPECT_EQ(MakePopupMenuC(owner, 0, 0, 5, 3, 0), nullptr);
    EXPECT_EQ(owner->Heard(MSG_CtlMenuClose), 0u);
}

// ---- The window manager's requests -------------------------------------------

TEST_F(PopupMenus, TheContextMenuFollowsTheRightButtonSettingAndAskTheDocumentForZeros)
{
    constexpr uint32_t kDocMenu = 201;
    struct DocDouble : IMObject {
        void* Msg(uint32_t id, void*) override
        {
            if (id == MSG_DocGetMenuSet)
                return reinterpret_cast<void*>(uintptr_t(5));
            if (id == MSG_DocGetCircMenu)
                return reinterpret_cast<void*>(uintptr_t(kDocMenu));
            return nullptr;
        }
    } doc;
    owner->doc = &doc;
    Entry(kDocMenu, -1, 1, u"Main...");
    Entry(kDocMenu, 201, 0, u"Line", nullptr, u"LINE;");
    EndSet();
    auto* scripts = pgp[hScriptMgr];
    auto* scriptDouble = new Recorder();
    pgp[hScriptMgr] = scriptDouble;
    const struct Case {
        int32_t rbType;
        uint32_t set, menu;
        bool opens;
        int32_t width;     // of the popup window
        size_t ends;
    } cases[] = {
        {1, 0, 0, true, 141, 0},        // circular, set and menu from the document
        {2, 5, 0, true, 28 + 42, 0},    // rectangular
        {2, 5, 3, false, 0, 0},         // a menu without entries
        {0, 5, 7, false, 0, 1},         // ends the statement instead
        {5, 5, 7, false, 0, 0},
    };
    for (const Case& c : cases) {
        session->rbType = c.rbType;
        scriptDouble->ids.clear();
        pgp[hWinSys111] = nullptr;
        MSGS_WinMgrContextMenu m{owner, 10, 20, c.set, c.menu};
        EXPECT_EQ(pgp[hWinMgr]->Msg(MSG_WinMgrContextMenu, &m), nullptr);
        EXPECT_EQ(scriptDouble->Count(MSG_ScriptEndStmt), c.ends) << c.rbType;
        // The popup's window became the open popup.
        auto* open = static_cast<IMObject*>(pgp[hWinSys111]);
        if (!c.opens) {
            EXPECT_EQ(open, nullptr) << c.rbType;
            continue;
        }
        ASSERT_NE(open, nullptr) << c.rbType;
        int32_t r[4] = {};
        open->Msg(MSG_WinGetRect, r);
        EXPECT_EQ(r[2], c.width) << c.rbType;
        pgp[hWinMgr]->Msg(MSG_CtlKey, MsgParm(KEY_ESC));
    }
    pgp[hScriptMgr] = scripts;
    scriptDouble->Release();
}

TEST_F(PopupMenus, APopupMenuRequestMakesTheContinueFlavourWithTheTarget)
{
    Entry(104, 0, 0, u"Erase", nullptr, u"ERASE;");
    EndSet();
    ScriptTarget target;
    MSGS_WinMgrPopupMenu m{owner, &target, 50, 60, 5, 104};
    auto* popup = static_cast<IControl*>(pgp[hWinMgr]->Msg(MSG_WinMgrPopupMenu, &m));
    ASSERT_NE(popup, nullptr);
    // Rows: [Continue] Erase; the entry runs through the target.
    Mouse(popup, MC_LUP, 10, RowY(1));
    EXPECT_EQ(target.commands, (std::vector<std::u16string>{u"ERASE;"}));
    popup->Release();
    // A control in no window gets no popup.
    MenuOwner loose(nullptr, &measure);
    MSGS_WinMgrPopupMenu out{&loose, &target, 0, 0, 5, 104};
    EXPECT_EQ(pgp[hWinMgr]->Msg(MSG_WinMgrPopupMenu, &out), nullptr);
}
