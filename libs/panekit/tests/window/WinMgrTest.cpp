// The window manager's services beside dispatch: focus, the popup slot and
// menus, the stacking order, monitors, the caption-button strip, cursors
// and the close list; and how the window manager goes.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include <SDL.h>

#include "WinFixture.h"
#include "basekit/timers/ITimeMgr.h"
#include "hostkit/Display.h"
#include "panekit/controls/Tooltip.h"
#include "panekit/session/ISessionMgr.h"

namespace {

IMObject* Mgr()
{
    return pgp[hWinMgr];
}

SESSIONDATA* Session()
{
    return static_cast<SESSIONDATA*>(pgp[hSessionMgr]->Msg(MSG_SessGetData, nullptr));
}

// A control that records the focus and menu messages it gets and answers
// MSG_CtlAskClosing as told.
class FocusProbe : public CControl {
public:
    FocusProbe(IMObject* parent, bool closing = false) : CControl(parent, 0), m_askClosing(closing) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_CtlSetFocus:
        case MSG_CtlKillFocus:
        case MSG_CtlMenuClose:
        case MSG_CtlSetUserData: heard.push_back(id); break;
        case MSG_CtlAskClosing: return reinterpret_cast<void*>(intptr_t(m_askClosing));
        case MSG_CtlGetDoc: return doc;
        }
        return CControl::Msg(id, parm);
    }
    size_t Heard(uint32_t id) const { return size_t(std::count(heard.begin(), heard.end(), id)); }
    std::vector<uint32_t> heard;
    IMObject* doc = nullptr;

private:
    bool m_askClosing;
};

// A stand-in for a slot's service: answers one id and records the rest.
class Service : public Recorder {
public:
    using Recorder::Recorder;
};

} // namespace

class WinMgrServices : public WinFixture {};

// ---- Focus --------------------------------------------------------------------

TEST_F(WinMgrServices, FocusMovesFromControlToControlAndNullGivesItToTheApplication)
{
    auto* app = Install(hApplication, new Recorder());
    auto* a = new FocusProbe(m_win);
    auto* b = new FocusProbe(m_win);

    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrSetFocus, a), nullptr);
    EXPECT_EQ(pgp[hFocusCtl], a);
    EXPECT_EQ(a->Heard(MSG_CtlSetFocus), 1u);

    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrSetFocus, b), a);
    EXPECT_EQ(a->Heard(MSG_CtlKillFocus), 1u);
    EXPECT_EQ(b->Heard(MSG_CtlSetFocus), 1u);

    // The same control again changes nothing.
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrSetFocus, b), b);
    EXPECT_EQ(b->Heard(MSG_CtlSetFocus), 1u);

    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrSetFocus, nullptr), b);
    EXPECT_EQ(pgp[hFocusCtl], app);
    EXPECT_EQ(app->Count(MSG_CtlSetFocus), 1u);
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrGetKeyTarget, nullptr), app);
}

TEST_F(WinMgrServices, FocusIsRefusedWhileAPopupShowsAndAClosingControlIsNotTold)
{
    Install(hApplication, new Recorder());
    auto* closing = new FocusProbe(m_win, true);
    auto* other = new FocusProbe(m_win);
    Mgr()->Msg(MSG_WinMgrSetFocus, closing);

    Mgr()->Msg(MSG_WinMgrPopupShown, nullptr);
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrSetFocus, other), closing);
    EXPECT_EQ(pgp[hFocusCtl], closing);
    EXPECT_EQ(other->Heard(MSG_CtlSetFocus), 0u);

    Mgr()->Msg(MSG_WinMgrPopupHidden, nullptr);
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrSetFocus, other), closing);
    EXPECT_EQ(pgp[hFocusCtl], other);
    EXPECT_EQ(closing->Heard(MSG_CtlKillFocus), 0u);
}

TEST_F(WinMgrServices, AClosingWindowTakesTheFocusOfItsControlsWithIt)
{
    auto* app = Install(hApplication, new Recorder());
    IWindow* dialog = MakeWindow(WT_DIALOG, nullptr, 150, 150, 200, 100, true, false);
    ASSERT_NE(dialog, nullptr);
    auto* inside = new FocusProbe(dialog);
    Mgr()->Msg(MSG_WinMgrSetFocus, inside);
    pgp[hDocWindow] = dialog;
    dialog->WinClose();
    EXPECT_EQ(pgp[hFocusCtl], app);
    EXPECT_EQ(pgp[hDocWindow], nullptr);
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrGetDocWindow, nullptr), nullptr);
}

// ---- Popups and menus ---------------------------------------------------------

TEST_F(WinMgrServices, ANewPopupClosesTheOpenOneAndCancellingEmptiesTheSlot)
{
    auto* cmds = Install(hCmdMgr, new Recorder());
    auto* first = new FocusProbe(m_win);
    auto* second = new FocusProbe(m_win);
    Mgr()->Msg(MSG_WinMgrSetPopup, first);
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrGetPopup, nullptr), first);
    Mgr()->Msg(MSG_WinMgrSetPopup, first);
    EXPECT_EQ(first->Heard(MSG_CtlMenuClose), 0u);
    Mgr()->Msg(MSG_WinMgrSetPopup, second);
    EXPECT_EQ(first->Heard(MSG_CtlMenuClose), 1u);
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrGetPopup, nullptr), second);

    Mgr()->Msg(MSG_WinMgrCancelPopups, nullptr);
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrGetPopup, nullptr), nullptr);
    const std::vector<uint32_t> told{MSG_CtlHideTooltip, MSG_CmdMgrHidePrompt};
    EXPECT_EQ(cmds->ids, told);
}

// ---- The stacking order -------------------------------------------------------

TEST_F(WinMgrServices, RaisingADocumentWindowLeavesTheDialogOnTop)
{
    IWindow* dialog = MakeWindow(WT_DIALOG, nullptr, 150, 150, 200, 100, true, false);
    IWindow* doc2 = MakeWindow(WT_DOCUMENT, nullptr, 120, 120, 300, 200, true, false);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(doc2, nullptr);
    // Made last, the second document is on top until something is raised.
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrTopDocOrDialog, nullptr), doc2);
    for (IWindow* raised : {m_win, doc2, dialog}) {
        MSGS_WinMgrRaise r{raised, 13};
        Mgr()->Msg(MSG_WinMgrRaiseWindow, &r);
        EXPECT_EQ(Mgr()->Msg(MSG_WinMgrTopDocOrDialog, nullptr), dialog);
    }
    dialog->WinClose();
    MSGS_WinMgrRaise r{m_win, 13};
    Mgr()->Msg(MSG_WinMgrRaiseWindow, &r);
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrTopDocOrDialog, nullptr), m_win);
    doc2->WinClose();
}

TEST_F(WinMgrServices, TheTopWindowIsAnOpenDocumentFloatingWindowOrDialog)
{
    IWindow* popup = MakeWindow(WT_POPUP, nullptr, 10, 10, 50, 50, true, false);
    ASSERT_NE(popup, nullptr);
    // Popups never count; without the host's focus the topmost counting one answers.
    IMObject* top = static_cast<IMObject*>(Mgr()->Msg(MSG_WinMgrGetTopWindow, nullptr));
    EXPECT_EQ(top, m_win);
    popup->WinClose();
}

// ---- Monitors -----------------------------------------------------------------

TEST_F(WinMgrServices, TheMonitorTableHoldsEveryMonitorWithInclusiveEdges)
{
    RECT* table = nullptr;
    const int64_t n = reinterpret_cast<intptr_t>(Mgr()->Msg(MSG_WinMgrGetMonitorRect, &table));
    ASSERT_EQ(n, hk::HostMonitorCount());
    ASSERT_GE(n, 1);
    ASSERT_NE(table, nullptr);
    hk::HostRect host[1];
    ASSERT_EQ(hk::HostMonitorBounds(host, 1), 1);
    EXPECT_EQ(table[0].left, host[0].left);
    EXPECT_EQ(table[0].top, host[0].top);
    EXPECT_EQ(table[0].right, host[0].right - 1);
    EXPECT_EQ(table[0].bottom, host[0].bottom - 1);
}

TEST_F(WinMgrServices, FittingPullsAWindowBackAndClampsOneLargerThanTheMonitor)
{
    RECT* table = nullptr;
    ASSERT_GE(reinterpret_cast<intptr_t>(Mgr()->Msg(MSG_WinMgrGetMonitorRect, &table)), 1);
    const RECT m = table[0];
    const int32_t width = m.right - m.left, height = m.bottom - m.top;
    const struct Case {
        int32_t x, y, w, h;
        int32_t wantX, wantY, wantW, wantH;
    } cases[] = {
        // Inside: unchanged.
        {m.left + 10, m.top + 10, 200, 100, m.left + 10, m.top + 10, 200, 100},
        // Over the right edge: moved left by the excess.
        {m.right - 50, m.top + 10, 200, 100, m.right - 200, m.top + 10, 200, 100},
        // Left of the monitor: pulled in.
        {m.left - 30, m.top + 10, 200, 100, m.left, m.top + 10, 200, 100},
        // Wider than the monitor: clamped to its width.
        {m.left + 10, m.top + 10, width + 500, 100, m.left, m.top + 10, width, 100},
        // Near the bottom: 26 pixels stay free below.
        {m.left + 10, m.bottom - 50, 100, 100, m.left + 10, m.bottom - 26 - 100, 100, 100},
        // Taller than the monitor: clamped to its height.
        {m.left + 10, m.top + 10, 100, height + 300, m.left + 10, m.top, 100, height},
    };
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y, w = c.w, h = c.h;
        MSGS_WinMgrFit fit{&x, &y, &w, &h};
        Mgr()->Msg(MSG_WinMgrFitToMonitor, &fit);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(w, c.wantW) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        EXPECT_EQ(h, c.wantH) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

// ---- Frame and caption buttons ------------------------------------------------

TEST_F(WinMgrServices, TheCaptionStripNumbersItsButtonsFromTheRight)
{
    const RECT r{0, 0, 399, 299};
    const struct Case {
        int32_t mainMenu;
        int32_t x, y;
        int32_t want;
    } cases[] = {
        // Strip: x 331 to 395, y 5 to 31.
        {1, 395, 10, 1},   // right edge: close
        {1, 394, 10, 1},
        {1, 374, 10, 1},
        {1, 373, 10, 2},   // maximise or restore
        {1, 354, 10, 2},
        {1, 353, 10, 3},   // minimise
        {1, 334, 10, 3},
        {1, 331, 10, 3},   // its leftmost pixels count as minimise, never a fourth button
        {1, 330, 10, 0},   // left of it
        {1, 396, 10, 0},   // right of it
        {1, 380, 4, 0},    // above it
        {1, 380, 5, 1},
        {1, 380, 31, 1},
        {1, 380, 32, 0},   // below it
        // Without the main menu: one pixel wider each way and two higher.
        {0, 396, 10, 1},
        {0, 330, 10, 3},
        {0, 380, 3, 1},
        {0, 380, 2, 0},
    };
    for (const Case& c : cases) {
        Session()->mainMenu = c.mainMenu;
        MSGS_WinMgrRectPoint m{&r, c.x, c.y};
        EXPECT_EQ(reinterpret_cast<intptr_t>(Mgr()->Msg(MSG_WinMgrInCaptionButtons, &m)), c.want)
            << "menu " << c.mainMenu << " at " << c.x << "," << c.y;
    }
}

TEST_F(WinMgrServices, TheFrameHitTestTakesTheEdgeBandButNotTheButtons)
{
    Session()->mainMenu = 1;
    const RECT r{0, 0, 399, 299};
    const struct Case {
        int32_t x, y;
        bool want;
    } cases[] = {
        {200, 7, true},   {200, 8, false}, {200, 292, true}, {200, 291, false},
        {7, 150, true},   {8, 150, false}, {392, 150, true}, {391, 150, false},
        {380, 6, false},  // a caption button, not the frame
        {200, 150, false},
    };
    for (const Case& c : cases) {
        MSGS_WinMgrRectPoint m{&r, c.x, c.y};
        EXPECT_EQ(Mgr()->Msg(MSG_WinMgrFrameHitTest, &m) != nullptr, c.want) << c.x << "," << c.y;
    }
}

TEST_F(WinMgrServices, TheFirstClickOnTheThirdButtonMinimisesAFramedWindow)
{
    Install(hApplication, new Recorder());
    // Windows of the framework's own frame have caption buttons.
    Session()->untitledDocWins = 1;
    Session()->mainMenu = 1;
    IWindow* framed = MakeWindow(WT_DOCUMENT, nullptr, 100, 100, 400, 300, true, false);
    ASSERT_NE(framed, nullptr);
    ASSERT_TRUE(framed->WinHasCaptionButtons());
    framed->WinLayout();
    const RECT* r = static_cast<const RECT*>(framed->Msg(MSG_CtlGetRect, nullptr));
    const int32_t x = r->right - 4 - 2 - 2 * 20 - 5, y = r->top + 10;
    const hk::HostMsg down{framed->WinGetHwnd(), hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, hk::HostPointParam(x, y), 0};
    RunWinLib(&down);
    EXPECT_TRUE(MsgBool(framed->Msg(MSG_WinIsMinimized, nullptr)));
    framed->WinClose();
}

TEST_F(WinMgrServices, TheFrameVersionAndTheButtonsLeftEdge)
{
    MSGS_WinMgrFrameVersion v{0, {0, 0}};
    Mgr()->Msg(MSG_WinMgrFrameVersion, &v);
    EXPECT_EQ(v.out[0], 6);
    EXPECT_EQ(v.out[1], 24);
    auto* inside = new FocusProbe(m_win);
    int32_t rect[4] = {};
    ASSERT_TRUE(MsgBool(m_win->Msg(MSG_WinGetRect, rect)));
    EXPECT_EQ(reinterpret_cast<intptr_t>(Mgr()->Msg(MSG_WinMgrCaptionButtonsLeft, inside)), rect[0] + rect[2] - 68);
}

// ---- Cursors ------------------------------------------------------------------

TEST_F(WinMgrServices, TheBusyCursorGivesBackTheCursorShownBeforeIt)
{
    const struct Case {
        uint32_t before;
        hk::HostCursor shape;
    } cases[] = {{CSR_IBEAM, hk::HCUR_IBEAM}, {CSR_HAND, hk::HCUR_HAND}, {9, hk::HCUR_SIZENWSE}};
    for (const Case& c : cases) {
        Mgr()->Msg(MSG_WinMgrSetCursor, MsgParm(c.before));
        Mgr()->Msg(MSG_WinMgrSetBusy, MsgParmBool(true));
        EXPECT_EQ(hk::HostShownCursor(nullptr), hk::HCUR_WAIT);
        // Controls ask for their cursor as the mouse moves: the wait cursor stays.
        Mgr()->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
        Mgr()->Msg(MSG_WinMgrSetCursor, MsgParm(c.before));
        EXPECT_EQ(hk::HostShownCursor(nullptr), hk::HCUR_WAIT);
        Mgr()->Msg(MSG_WinMgrSetBusy, MsgParmBool(true));
        Mgr()->Msg(MSG_WinMgrSetBusy, MsgParmBool(false));
        EXPECT_EQ(hk::HostShownCursor(nullptr), c.shape) << c.before;
    }
}

TEST_F(WinMgrServices, CursorIdsMapToTheirShapes)
{
    const struct Case {
        uint32_t id;
        hk::HostCursor shape;
    } cases[] = {
        {0, hk::HCUR_NONE},      {1, hk::HCUR_SIZENS},     {4, hk::HCUR_SIZENS},  {2, hk::HCUR_SIZEWE},
        {8, hk::HCUR_SIZEWE},    {3, hk::HCUR_SIZENESW},   {12, hk::HCUR_SIZENESW}, {6, hk::HCUR_SIZENWSE},
        {9, hk::HCUR_SIZENWSE},  {15, hk::HCUR_SIZEALL},   {7, hk::HCUR_WAIT},    {10, hk::HCUR_HAND},
        {11, hk::HCUR_NO},       {13, hk::HCUR_ARROW},     {14, hk::HCUR_IBEAM},  {31, hk::HCUR_ARROW},
        {5, hk::HCUR_NONE},      {400, hk::HCUR_ARROW},
    };
    for (const Case& c : cases) {
        Mgr()->Msg(MSG_WinMgrSetCursor, MsgParm(c.id));
        EXPECT_EQ(hk::HostShownCursor(nullptr), c.shape) << c.id;
    }
}

// On the headless display no image cursor can be made: ids 16 and 17 show
// the arrow. (With a window system they show images, see the display case.)
TEST_F(WinMgrServices, ImageCursorsFallBackToTheArrowWhereTheyCannotBeMade)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "dummy")
        GTEST_SKIP() << "a window system makes image cursors";
    for (uint32_t id : {uint32_t(CSR_HELP), uint32_t(CSR_BLUEARROW)}) {
        Mgr()->Msg(MSG_WinMgrSetCursor, MsgParm(CSR_IBEAM));
        Mgr()->Msg(MSG_WinMgrSetCursor, MsgParm(id));
        uint32_t image = 1;
        EXPECT_EQ(hk::HostShownCursor(&image), hk::HCUR_ARROW) << id;
        EXPECT_EQ(image, 0u);
    }
}

// ---- Modal stack --------------------------------------------------------------

TEST_F(WinMgrServices, TheModalStackRefusesASixteenthPushAndPopsInOrder)
{
    // The top of the stack gets Esc first.
    std::vector<Recorder*> pushed;
    for (int i = 0; i < 16; ++i) {
        pushed.push_back(new Recorder(MSG_CtlKey, reinterpret_cast<void*>(1)));
        Mgr()->Msg(MSG_WinMgrPushModal, pushed.back());
    }
    Mgr()->Msg(MSG_CtlKey, MsgParm(KEY_ESC));
    EXPECT_EQ(pushed[15]->Count(MSG_CtlKey), 0u);   // refused
    EXPECT_EQ(pushed[14]->Count(MSG_CtlKey), 1u);
    Mgr()->Msg(MSG_WinMgrPushModal, nullptr);
    Mgr()->Msg(MSG_CtlKey, MsgParm(KEY_ESC));
    EXPECT_EQ(pushed[13]->Count(MSG_CtlKey), 1u);
    for (int i = 0; i < 20; ++i)
        Mgr()->Msg(MSG_WinMgrPushModal, nullptr);   // popping an empty stack does nothing
    for (Recorder* r : pushed)
        r->Release();
}

TEST_F(WinMgrServices, RemovingAModalObjectTakesOnlyItsEntryWhereverItStands)
{
    // Objects 0 to 2 are pushed in that order; 3 never is.
    constexpr int kNone = -1;
    constexpr int kStranger = 3;
    const struct Case {
        const char* name;
        int removed;
        std::vector<int> escOrder;   // who gets Esc, popping after each
    } cases[] = {
        {"the oldest", 0, {2, 1}},
        {"the middle", 1, {2, 0}},
        {"the newest", 2, {1, 0}},
        {"an object not on the stack", kStranger, {2, 1, 0}},
        {"null", kNone, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ObjRef<Recorder>> objs;
        for (int i = 0; i <= kStranger; ++i)
            objs.emplace_back(new Recorder(MSG_CtlKey, reinterpret_cast<void*>(1)));
        for (int i = 0; i < kStranger; ++i)
            Mgr()->Msg(MSG_WinMgrPushModal, objs[i].Get());
        Mgr()->Msg(MSG_WinMgrRemoveModal, c.removed == kNone ? nullptr : objs[c.removed].Get());
        std::vector<int> got;
        while (MsgBool(Mgr()->Msg(MSG_CtlKey, MsgParm(KEY_ESC)))) {
            for (int i = 0; i <= kStranger; ++i)
                if (objs[i]->Count(MSG_CtlKey) > 0 && std::find(got.begin(), got.end(), i) == got.end())
                    got.push_back(i);
            Mgr()->Msg(MSG_WinMgrPushModal, nullptr);
        }
        EXPECT_EQ(got, c.escOrder);
    }
}

// ---- The close list -----------------------------------------------------------

namespace {

// An object of the close list: a window double (answers the window kind and
// records the close) or a plain object that counts its releases.
class Member : public IMObject {
public:
    Member(bool window, int* released) : m_window(window), m_released(released) {}
    ~Member() override
    {
        if (m_released)
            ++*m_released;
    }
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_DbOType)
            return reinterpret_cast<void*>(uintptr_t(m_window ? uint32_t(DBOTYPE_WINDOW) : 0x10001u));
        if (id == MSG_WinClose)
            ++closed;
        if (id == MSG_WinClose && onClose)
            onClose();
        return nullptr;
    }
    int closed = 0;
    std::function<void()> onClose;

private:
    bool m_window;
    int* m_released;
};

intptr_t Group(uint32_t id, uintptr_t key, IMObject* o)
{
    MSGS_WinMgrCloseGroup m{key, o};
    return reinterpret_cast<intptr_t>(Mgr()->Msg(id, &m));
}

} // namespace

TEST_F(WinMgrServices, ThePairIsHeldOnceAndRemovedOnce)
{
    Member w(true, nullptr);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupAdd, 4, &w), 0);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupAdd, 4, &w), 0);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupRemove, 4, &w), 1);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupRemove, 4, &w), 0);
    Mgr()->Msg(MSG_WinMgrCloseGroup, MsgParm(4));
    EXPECT_EQ(w.closed, 0);
}

TEST_F(WinMgrServices, ClosingAGroupClosesWindowsReleasesObjectsAndSparesOtherKeys)
{
    int released = 0;
    Member w0(true, nullptr), w7(true, nullptr), wBoth(true, nullptr);
    auto* o0 = new Member(false, &released);
    auto* o7 = new Member(false, &released);
    Group(MSG_WinMgrCloseGroupAdd, 0, &w0);
    Group(MSG_WinMgrCloseGroupAdd, 7, &w7);
    Group(MSG_WinMgrCloseGroupAdd, 0, o0);
    Group(MSG_WinMgrCloseGroupAdd, 7, o7);
    Group(MSG_WinMgrCloseGroupAdd, 0, &wBoth);
    Group(MSG_WinMgrCloseGroupAdd, 7, &wBoth);

    Mgr()->Msg(MSG_WinMgrCloseGroup, MsgParm(3));   // no entries: nothing
    EXPECT_EQ(w0.closed + w7.closed + wBoth.closed + released, 0);

    Mgr()->Msg(MSG_WinMgrCloseGroup, MsgParm(0));
    EXPECT_EQ(w0.closed, 1);
    EXPECT_EQ(wBoth.closed, 1);
    EXPECT_EQ(w7.closed, 0);
    EXPECT_EQ(released, 1);   // o0
    // Closing again finds nothing left under key 0.
    Mgr()->Msg(MSG_WinMgrCloseGroup, MsgParm(0));
    EXPECT_EQ(w0.closed, 1);

    Mgr()->Msg(MSG_WinMgrCloseGroup, MsgParm(7));
    EXPECT_EQ(w7.closed, 1);
    EXPECT_EQ(wBoth.closed, 2);
    EXPECT_EQ(released, 2);
}

// Owners key their groups by their own addresses: two keys that differ
// only above the low 32 bits are two groups.
TEST_F(WinMgrServices, KeysAreWholeAddresses)
{
    if (sizeof(uintptr_t) < 8)
        GTEST_SKIP() << "addresses have 32 bits";
    Member low(true, nullptr), high(true, nullptr);
    const uintptr_t lowKey = 5;
    const uintptr_t highKey = lowKey | (uintptr_t(1) << 40);
    Group(MSG_WinMgrCloseGroupAdd, lowKey, &low);
    Group(MSG_WinMgrCloseGroupAdd, highKey, &high);
    Mgr()->Msg(MSG_WinMgrCloseGroup, reinterpret_cast<void*>(highKey));
    EXPECT_EQ(high.closed, 1);
    EXPECT_EQ(low.closed, 0);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupRemove, lowKey, &low), 1);
}

TEST_F(WinMgrServices, AWindowThatChangesTheListWhileClosingLeavesItWhole)
{
    Member a(true, nullptr), b(true, nullptr), c(true, nullptr);
    // Closing a takes b out of the group and adds c under another key, as
    // an editing dialog that closes its companions might.
    a.onClose = [&] {
        Group(MSG_WinMgrCloseGroupRemove, 1, &b);
        Group(MSG_WinMgrCloseGroupAdd, 2, &c);
    };
    Group(MSG_WinMgrCloseGroupAdd, 1, &a);
    Group(MSG_WinMgrCloseGroupAdd, 1, &b);
    Mgr()->Msg(MSG_WinMgrCloseGroup, MsgParm(1));
    EXPECT_EQ(a.closed, 1);
    EXPECT_EQ(b.closed, 0);
    Mgr()->Msg(MSG_WinMgrCloseGroup, MsgParm(2));
    EXPECT_EQ(c.closed, 1);
}

TEST_F(WinMgrServices, TheWindowFormsTakeTheControlsWindow)
{
    auto* inside = new FocusProbe(m_win);
    FocusProbe loose(nullptr);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupAddWin, 9, &loose), 0);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupAddWin, 9, inside), 1);
    // The window itself is the entry: removing it by the window works too.
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupRemove, 9, m_win), 1);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupAddWin, 9, inside), 1);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupRemoveWin, 9, inside), 1);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupRemoveWin, 9, inside), 0);
    EXPECT_EQ(Group(MSG_WinMgrCloseGroupRemoveWin, 9, &loose), 0);
}

TEST_F(WinMgrServices, AControlThatGoesAwayLeavesNeitherFocusNorPopupBehind)
{
    auto* gone = new FocusProbe(nullptr);
    auto* next = new FocusProbe(m_win);
    Mgr()->Msg(MSG_WinMgrSetFocus, gone);
    Mgr()->Msg(MSG_WinMgrSetPopup, gone);
    gone->Release();
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrGetPopup, nullptr), nullptr);
    // The next focus change tells nobody that is gone (the sanitizer would see it).
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrSetFocus, next), nullptr);
    Mgr()->Msg(MSG_WinMgrSetPopup, next);
    EXPECT_EQ(next->Heard(MSG_CtlSetFocus), 1u);
}

// A press in a popup leaves the press packet naming the popup's window;
// once the popup closes, the next popup asked for at the last press (as an
// object's menu opened from the keyboard is) must not reach the closed one.
TEST_F(WinMgrServices, AClosedPopupLeavesNoMousePacketNamingIt)
{
    IWindow* popup = MakeWindow(WT_POPUP, nullptr, 10, 10, 120, 80, true, false);
    ASSERT_NE(popup, nullptr);
    const hk::HostMsg press{popup->WinGetHwnd(), hk::HM_LBUTTONDOWN, 0, (20 << 16) | 30, 0};
    RunWinLib(&press);
    const auto* pressed = static_cast<const MOUSEPKT*>(Mgr()->Msg(MSG_WinMgrGetDownMousePkt, nullptr));
    ASSERT_NE(pressed, nullptr);
    ASSERT_EQ(pressed->window, popup);
    popup->WinClose();
    const struct Case {
        const char* what;
        uint32_t ask;
    } cases[] = {
        {"the press packet", MSG_WinMgrGetDownMousePkt},
        {"the last packet", MSG_WinMgrGetMousePkt},
    };
    for (const Case& c : cases) {
        const auto* pkt = static_cast<const MOUSEPKT*>(Mgr()->Msg(c.ask, nullptr));
        ASSERT_NE(pkt, nullptr) << c.what;
        EXPECT_NE(pkt->window, popup) << c.what;
        EXPECT_NE(pkt->control, static_cast<IMObject*>(popup)) << c.what;
    }
    // The menu asked for at the press finds no control and opens nothing.
    MSGS_WinMgrPopupMenu again{pressed->control ? pressed->control : pressed->window, nullptr, 5, 5, 0, 0};
    if (again.control) {
        EXPECT_EQ(Mgr()->Msg(MSG_WinMgrPopupMenu, &again), nullptr);
    }
}

// A report that monitors changed makes no window message; it marks the
// monitor table to be read again at its next use.
TEST_F(WinMgrServices, AMonitorChangeIsCountedForTheTable)
{
    const uint32_t before = hk::HostMonitorChanges();
    SDL_Event e{};
    e.type = SDL_DISPLAYEVENT;
    e.display.event = SDL_DISPLAYEVENT_CONNECTED;
    hk::HostMsg out[4];
    EXPECT_EQ(hk::DisplayTranslate(&e, out, 4), 0);
    EXPECT_EQ(hk::HostMonitorChanges(), before + 1);
    RECT* table = nullptr;
    EXPECT_EQ(reinterpret_cast<intptr_t>(Mgr()->Msg(MSG_WinMgrGetMonitorRect, &table)), hk::HostMonitorCount());
}

TEST_F(WinMgrServices, ActivatingADocumentWindowKeepsTheDialogAboveIt)
{
    IWindow* dialog = MakeWindow(WT_DIALOG, nullptr, 150, 150, 200, 100, true, false);
    ASSERT_NE(dialog, nullptr);
    // While a system file dialog is open nothing is activated.
    Mgr()->Msg(MSG_WinMgrSysDlgNesting, MsgParmBool(true));
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrActivateMain, m_win), nullptr);
    Mgr()->Msg(MSG_WinMgrSysDlgNesting, MsgParmBool(false));
    Mgr()->Msg(MSG_WinMgrActivateMain, m_win);
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrTopDocOrDialog, nullptr), dialog);
    dialog->WinClose();
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrTopDocOrDialog, nullptr), m_win);
}

// ---- The end ------------------------------------------------------------------

// Other threads read the window manager from slot 3 to wake the loop, and its
// own entries wait in the main queue: the last release takes it out of both
// before it is destroyed, even when the slot still holds it.
TEST_F(WinMgrServices, TheLastReleaseLeavesSlotThreeAndTheMainQueueBeforeTheWindowManagerGoes)
{
    IMObject* mgr = Mgr();
    auto* queue = GPObj<IMsgQueue>(hMsgQueue);
    ASSERT_NE(queue, nullptr);
    // The part of the end of the run that comes before the window manager's
    // release: its windows close and the interface list goes before it.
    mgr->Msg(MSG_SysShutdown, nullptr);
    if (IMObject* faces = pgp[hIntFaceList]) {
        pgp[hIntFaceList] = nullptr;
        faces->Release();
    }
    ASSERT_TRUE(queue->MQPost(mgr, MSG_WinMgrActivateMain));

    mgr->Release();
    EXPECT_EQ(pgp[hWinMgr], nullptr);
    // The entry for the window manager is not delivered to what is left of it.
    EXPECT_FALSE(queue->MQDispatch());
}
