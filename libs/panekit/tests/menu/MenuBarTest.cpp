// The menu bar over the popup fixture's window: its entries and their hit
// spans, drop-downs opened, switched and closed by scripted mouse packets,
// commands of plain bar entries, and the MAINMENU switch.

#include <string>
#include <vector>

#include "PopupFixture.h"
#include "panekit/controls/ControlMakers.h"

namespace {

constexpr uint32_t kBarId = 7;
constexpr uint32_t kBarSet = 5;

class MenuBars : public PopupFixture {
protected:
    void SetUp() override
    {
        PopupFixture::SetUp();
        if (pgp[hScriptMgr])
            pgp[hScriptMgr]->Release();
        pgp[hScriptMgr] = nullptr;
        scripts = Install(hScriptMgr, new ScriptTarget());
    }
    void TearDown() override
    {
        if (bar) {
            bar->Msg(MSG_WinMgrCloseDropDowns, nullptr);
            bar->Release();
        }
        PopupFixture::TearDown();
    }
    // The bar over the set built so far, laid out and drawn once.
    void MakeBar()
    {
        EndSet();
        bar = MakeMenuBar(m_win, kBarId, kBarSet);
        ASSERT_NE(bar, nullptr);
        m_win->WinRebuild();
        bar->CtlDraw();
        rect = *bar->CtlGetRect();
    }
    void Mouse(int32_t code, int32_t x, int32_t y)
    {
        MOUSEPKT p{};
        p.code = code;
        p.x = x;
        p.y = y;
        p.control = bar;
        p.window = m_win;
        tagPOINT pt{x, y};
        MSGS_WinMgrMapPoint m{bar, &pt};
        pgp[hWinMgr]->Msg(MSG_WinMgrClientToScreen, &m);
        p.sx = pt.x;
        p.sy = pt.y;
        bar->Msg(MSG_CtlMouse, &p);
    }
    // The open drop-down's window rectangle, or empty when none is open.
    std::vector<int32_t> OpenRect()
    {
        auto* open = static_cast<IMObject*>(pgp[hWinSys111]);
        if (!open)
            return {};
        int32_t r[4] = {};
        open->Msg(MSG_WinGetRect, r);
        return {r[0], r[1], r[2], r[3]};
    }
    tagPOINT BarToScreen(int32_t x, int32_t y)
    {
        tagPOINT pt{x, y};
        MSGS_WinMgrMapPoint m{bar, &pt};
        pgp[hWinMgr]->Msg(MSG_WinMgrClientToScreen, &m);
        return pt;
    }
    // The bar entries: File and Edit open menus 2 and 3, Run runs at once;
    // the navigation entry never shows.
    void StandardSet()
    {
        Entry(1, -1, 1, u"Main");
        Entry(1, -2, 0, u"File");
        Entry(1, -3, 0, u"Edit");
        Entry(1, 0, 0, u"Run", nullptr, u"RUN;");
        Entry(2, 1, 0, u"Open", u"^O", u"|OPEN;");
        Entry(3, 1, 0, u"Undo", u"^Z", u"UNDO;");
    }

    ScriptTarget* scripts = nullptr;
    IControl* bar = nullptr;
    RECT rect{};
};

TEST_F(MenuBars, TheBarDocksAtTheTopAndAnswersItsKind)
{
    StandardSet();
    MakeBar();
    EXPECT_EQ(MsgU32(bar->Msg(MSG_DbOType, nullptr)), DBOTYPE_MENUBAR);
    EXPECT_EQ(m_win->Msg(MSG_WinGetMenuBar, nullptr), bar);
    EXPECT_GT(rect.bottom, rect.top);
    EXPECT_EQ(bar->Msg(MSG_CtlKey, MsgParm(u'a')), nullptr) << "keys go on to other handlers";
}

TEST_F(MenuBars, PressMoveAndPressOpenSwitchAndCloseTheDropDowns)
{
    StandardSet();
    MakeBar();
    const int32_t y = (rect.top + rect.bottom) / 2;
    // A press at the first entry's start opens menu 2 there, under the bar.
    Mouse(MC_LDOWN, rect.left + 3, y);
    const tagPOINT file = BarToScreen(rect.left + 2, rect.bottom);
    auto opened = OpenRect();
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], file.x);
    EXPECT_EQ(opened[1], file.y);
    EXPECT_EQ(pgp[hMenuBarWin], m_win);

    // Moving right switches to Edit's menu where Edit's span starts.
    int32_t edit = -1;
    for (int32_t x = rect.left + 3; x < rect.right && edit < 0; ++x) {
        Mouse(MC_MOVE, x, y);
        const auto now = OpenRect();
        if (!now.empty() && now[0] != file.x)
            edit = x;
    }
    ASSERT_GT(edit, 0);
    EXPECT_EQ(OpenRect()[0], BarToScreen(edit, 0).x);

    // A second press on the bar closes the menu; nothing ran.
    Mouse(MC_LDOWN, edit, y);
    EXPECT_TRUE(OpenRect().empty());
    EXPECT_TRUE(scripts->commands.empty());

    // A right press acts as a left press; a right release closes again.
    Mouse(MC_RDOWN, rect.left + 3, y);
    EXPECT_FALSE(OpenRect().empty());
    Mouse(MC_RUP, rect.left + 3, y);
    EXPECT_TRUE(OpenRect().empty());

    // Closing requests from the window manager and the popup protocol.
    const uint32_t closers[] = {MSG_WinMgrCloseDropDowns, MSG_CtlMenuCancel, MSG_CtlMenuEnd, MSG_WinFrameTakesMouse};
    for (uint32_t close : closers) {
        Mouse(MC_LDOWN, rect.left + 3, y);
        ASSERT_FALSE(OpenRect().empty()) << close;
        bar->Msg(close, nullptr);
        EXPECT_TRUE(OpenRect().empty()) << close;
    }
}

TEST_F(MenuBars, APlainEntryRunsItsCommandAndEmptyBarSpaceDoesNot)
{
    StandardSet();
    MakeBar();
    const int32_t y = (rect.top + rect.bottom) / 2;
    // Find Run by pressing along the bar from the right end of the entries.
    bool ran = false;
    for (int32_t x = rect.left + 3; x < rect.right && !ran; ++x) {
        Mouse(MC_LDOWN, x, y);
        Mouse(MC_LUP, x, y);
        bar->Msg(MSG_WinMgrCloseDropDowns, nullptr);
        ran = !scripts->commands.empty();
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(scripts->commands, (std::vector<std::u16string>{u"RUN;"}));
    // Far right: no entry, no command, no menu.
    scripts->commands.clear();
    Mouse(MC_LDOWN, rect.right - 3, y);
    Mouse(MC_LUP, rect.right - 3, y);
    EXPECT_TRUE(scripts->commands.empty());
    EXPECT_TRUE(OpenRect().empty());
}

TEST_F(MenuBars, MoreThanSixtyFourEntriesAreCutAndMenuBarsCanBeSwitchedOff)
{
    std::vector<std::u16string> labels;
    for (int i = 0; i < 70; ++i)
        Entry(1, 0, 0, u"x", nullptr, i < 64 ? u"IN;" : u"OUT;");
    MakeBar();
    const int32_t y = (rect.top + rect.bottom) / 2;
    for (int32_t x = rect.left; x <= rect.right; x += 2) {
        Mouse(MC_LDOWN, x, y);
        Mouse(MC_LUP, x, y);
    }
    for (const std::u16string& c : scripts->commands)
        EXPECT_EQ(c, u"IN;");

    // MAINMENU 0: the bar leaves the frame and ignores the mouse.
    session->mainMenu = 0;
    m_win->WinRebuild();
    EXPECT_EQ(m_win->Msg(MSG_WinGetMenuBar, nullptr), nullptr);
    scripts->commands.clear();
    Mouse(MC_LDOWN, rect.left + 3, y);
    EXPECT_TRUE(scripts->commands.empty());
    session->mainMenu = 1;
}

TEST_F(MenuBars, TheMakerKeywordReadsIdAndSet)
{
    StandardSet();
    EndSet();
    const struct {
        const char16_t* line;
        bool made;
    } cases[] = {{u" 12, 5", true}, {u" 12", false}, {u"", false}};
    for (const auto& c : cases) {
        const char16_t* cursor = c.line;
        IMObject* top = m_win;
        IMObject* made = MakeMenuBar(&cursor, &top);
        EXPECT_EQ(made != nullptr, c.made);
        if (made) {
            EXPECT_EQ(MsgU32(made->Msg(MSG_DbId, nullptr)), 12u);
            EXPECT_EQ(MsgU32(made->Msg(MSG_DbOType, nullptr)), DBOTYPE_MENUBAR);
        }
    }
}

} // namespace
