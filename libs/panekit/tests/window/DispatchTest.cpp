// The window manager's routing of packets and keys: what is dropped, who
// gets a packet first, and which object gets a key.

#include "WinFixture.h"
#include "hostkit/Display.h"
#include "hostkit/KeyState.h"

namespace {

// Collects the codes of a probe's packets in arrival order, so a test can compare the whole
// sequence a control received rather than only its last packet.
std::vector<int32_t> Codes(const Probe* p)
{
    std::vector<int32_t> codes;
    for (const MOUSEPKT& m : p->packets)
        codes.push_back(m.code);
    return codes;
}

} // namespace

// Two probes side by side on one window: the left covers x 0 to 100 and the right 100 to 200, so a
// point at x 150 lands on the right one.
class Dispatch : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        left = AddProbe(0, 0, 100, 100);
        right = AddProbe(100, 0, 200, 100);
        // Layout runs before any packet is sent, so that each probe has its place when the manager
        // looks up the control under a point.
        m_win->WinLayout();
    }
    IMObject* Mgr() { return pgp[hWinMgr]; }
    Probe* left = nullptr;
    Probe* right = nullptr;
};

TEST_F(Dispatch, ASwallowDropsEverythingUpToTheNextRelease)
{
    Mgr()->Msg(MSG_WinMgrSwallowMouse, nullptr);
    Mouse(hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, 10, 10);
    Mouse(hk::HM_MOUSEMOVE, hk::HM_MK_LBUTTON, 11, 10);
    Mouse(hk::HM_LBUTTONUP, 0, 12, 10);   // dropped too, and ends the swallow
    Mouse(hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, 13, 10);
    // Only the press after the release arrives: the first press, the drag and the release itself
    // were all dropped.
    EXPECT_EQ(Codes(left), std::vector<int32_t>{MC_LDOWN});
}

TEST_F(Dispatch, ABlockDropsEveryPacketUntilLifted)
{
    // Unlike a swallow, a block is not ended by a release; only an explicit false lifts it, as the
    // second press shows.
    Mgr()->Msg(MSG_WinMgrBlockMouse, MsgParmBool(true));
    Mouse(hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, 10, 10);
    Mouse(hk::HM_LBUTTONUP, 0, 10, 10);
    EXPECT_TRUE(left->packets.empty());
    Mgr()->Msg(MSG_WinMgrBlockMouse, MsgParmBool(false));
    Mouse(hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, 10, 10);
    EXPECT_EQ(Codes(left), std::vector<int32_t>{MC_LDOWN});
}

TEST_F(Dispatch, TheFirstMoveIntoAControlOnlyTellsTheOldOneItWasLeft)
{
    Mouse(hk::HM_MOUSEMOVE, 0, 50, 50);
    Mouse(hk::HM_MOUSEMOVE, 0, 150, 50);
    // The move into the right probe is spent telling the left one MC_LEAVE, so the right probe
    // sees nothing until the next move at 151.
    EXPECT_EQ(Codes(left), (std::vector<int32_t>{MC_MOVE, MC_LEAVE}));
    EXPECT_TRUE(right->packets.empty());
    Mouse(hk::HM_MOUSEMOVE, 0, 151, 50);
    EXPECT_EQ(Codes(right), std::vector<int32_t>{MC_MOVE});
    // Leaving the window tells the control last under the pointer.
    Send(hk::HM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Codes(right), (std::vector<int32_t>{MC_MOVE, MC_LEAVE}));
}

TEST_F(Dispatch, LeavingTheWindowWhileACaptureIsHeldIsNoLeave)
{
    Mouse(hk::HM_MOUSEMOVE, 0, 150, 50);
    Mouse(hk::HM_MOUSEMOVE, 0, 151, 50);
    // The capture goes to the left probe while the pointer sits over the right one, so the test
    // can tell whose leave would be sent.
    Mgr()->Msg(MSG_WinMgrSetCapture, left);
    right->packets.clear();
    left->packets.clear();
    // The pointer went into another window of the program (an open menu's).
    Send(hk::HM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(right->packets.empty());
    EXPECT_TRUE(left->packets.empty());
    Mgr()->Msg(MSG_WinMgrSetCapture, nullptr);
    Send(hk::HM_MOUSELEAVE, 0, 0);
    // Once the capture is gone, the same window leave reaches the right probe as the control last
    // under the pointer.
    EXPECT_EQ(Codes(right), std::vector<int32_t>{MC_LEAVE});
}

TEST_F(Dispatch, ACaptureHolderGetsTheReleaseOutsideItButNotTheWheel)
{
    Mouse(hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, 10, 10);
    Mgr()->Msg(MSG_WinMgrSetCapture, left);
    EXPECT_EQ(Mgr()->Msg(MSG_WinMgrGetCapture, nullptr), left);
    Mouse(hk::HM_LBUTTONUP, 0, 150, 50);
    // The release at x 150 lies over the right probe, yet the capture sends it to the left one.
    ASSERT_EQ(Codes(left), (std::vector<int32_t>{MC_LDOWN, MC_LUP}));
    EXPECT_EQ(left->packets[1].x, 150) << "the point stays in the window's pixels";
    EXPECT_TRUE(right->packets.empty());
    // The wheel goes to the control under the mouse, whoever holds the capture.
    Mgr()->Msg(MSG_WinMgrSetCapture, nullptr);
    Mouse(hk::HM_MOUSEMOVE, 0, 150, 60);
    Mouse(hk::HM_MOUSEMOVE, 0, 151, 60);
    Mgr()->Msg(MSG_WinMgrSetCapture, left);
    right->packets.clear();
    left->packets.clear();
    // The wheel's point is on the screen (kX + 151, kY + 60), and the delta sits in the upper 16
    // bits of wParam: 120 << 16.
    Send(hk::HM_MOUSEWHEEL, uint64_t(120) << 16, hk::HostPointParam(kX + 151, kY + 60));
    EXPECT_EQ(Codes(right), std::vector<int32_t>{MC_WHEEL});
    EXPECT_TRUE(left->packets.empty());
}

TEST_F(Dispatch, ARightPressTheCommandManagerClaimsReachesNoControl)
{
    // The command manager installed here claims the right press, so the press never becomes a
    // control packet, and the manager is not sent MSG_CtlMouse either.
    auto* cmds = Install(hCmdMgr, new Recorder(MSG_CmdMgrRightPress, reinterpret_cast<void*>(1)));
    Mouse(hk::HM_RBUTTONDOWN, hk::HM_MK_RBUTTON, 10, 10);
    EXPECT_TRUE(left->packets.empty());
    EXPECT_EQ(cmds->Count(MSG_CmdMgrRightPress), 1u);
    EXPECT_EQ(cmds->Count(MSG_CtlMouse), 0u);
}

TEST_F(Dispatch, ARightPressWhileAnAlertShowsClosesTheAlertOnly)
{
    auto* tools = Install(hToolsMgr, new Recorder());
    auto* alert = Install(hCurAlert, new Recorder());
    (void)alert;
    Mouse(hk::HM_RBUTTONDOWN, hk::HM_MK_RBUTTON, 10, 10);
    // With an alert current, the right press is turned into one MSG_ToolsClosePopup to the tools
    // manager, and the control under the point hears nothing.
    EXPECT_EQ(tools->Count(MSG_ToolsClosePopup), 1u);
    EXPECT_TRUE(left->packets.empty());
}

TEST_F(Dispatch, APointOverNoControlGoesToTheCommandManagerOrElseTheApplication)
{
    auto* app = Install(hApplication, new Recorder());
    Mouse(hk::HM_LBUTTONDOWN, hk::HM_MK_LBUTTON, 300, 250);
    // Over no control and with no command manager, the press goes to the application.
    EXPECT_EQ(app->codes, std::vector<int32_t>{MC_LDOWN});
    auto* cmds = Install(hCmdMgr, new Recorder());
    Mouse(hk::HM_LBUTTONUP, 0, 300, 250);
    EXPECT_EQ(cmds->codes, std::vector<int32_t>{MC_LUP});
    // Once a command manager exists, it takes the release, and the application, which had the
    // press, is told MC_LEAVE.
    EXPECT_EQ(app->codes, (std::vector<int32_t>{MC_LDOWN, MC_LEAVE})) << "the application hears it was left";
}

TEST_F(Dispatch, KeysGoToTheFirstTakerInOrder)
{
    auto* app = Install(hApplication, new Recorder());
    pgp[hFocusCtl] = left;
    Send(hk::HM_CHAR, 'x', 0);
    EXPECT_EQ(left->keys, std::vector<uint32_t>{'x'}) << "the focus control before the application";
    EXPECT_EQ(app->Count(MSG_CtlKey), 0u);

    // A tracker that takes a key keeps it from everyone else.
    auto* tracker = new Recorder(MSG_CtlKey, reinterpret_cast<void*>(1));
    Mgr()->Msg(MSG_WinMgrSetTracker, tracker);
    Send(hk::HM_CHAR, 'y', 0);
    EXPECT_EQ(tracker->Count(MSG_CtlKey), 1u);
    // The left probe still holds only 'x': the tracker's taking of 'y' kept it from the focus
    // control.
    EXPECT_EQ(left->keys.size(), 1u);

    // Esc with a modal object stacked goes to that object only, tracker or not.
    auto* modal = new Recorder(MSG_CtlKey, reinterpret_cast<void*>(1));
    Mgr()->Msg(14916, modal);   // push
    // Esc (27) with a modal object pushed reaches only that object; the tracker's count stays at
    // one.
    Send(hk::HM_CHAR, 27, 0);
    EXPECT_EQ(modal->Count(MSG_CtlKey), 1u);
    EXPECT_EQ(tracker->Count(MSG_CtlKey), 1u);
    Mgr()->Msg(14916, nullptr);   // pop
    Mgr()->Msg(MSG_WinMgrSetTracker, nullptr);
    // Both objects are popped and cleared from the manager first, so it holds no pointer to them
    // once the test's references are released.
    modal->Release();
    tracker->Release();

    // With a command manager every key goes there.
    auto* cmds = Install(hCmdMgr, new Recorder());
    Send(hk::HM_CHAR, 'z', 0);
    EXPECT_EQ(cmds->Count(MSG_CtlKey), 1u);
    EXPECT_EQ(left->keys.size(), 1u);
    // The focus slot is cleared so it does not point at a probe after the fixture's teardown.
    pgp[hFocusCtl] = nullptr;
}

TEST_F(Dispatch, HotKeysReachTheirTargetsAndAreReplacedBySameKey)
{
    auto* first = new Recorder();
    auto* second = new Recorder();
    const uint32_t msg = 0x7001;
    MSGS_WinMgrAddHotKey add{'k', 1, 1, 0, {}, first, msg};
    Mgr()->Msg(MSG_WinMgrAddHotKey, &add);
    add.target = second;
    // Adding the same key again with a new target replaces the first entry, so only the second
    // recorder is sent msg.
    Mgr()->Msg(MSG_WinMgrAddHotKey, &add);
    // The host's hot-key id packs the modifier flags in the upper 16 bits and the upper-case key
    // in the lower 16, that is flags * 65536 + 'K'.
    const int32_t id = int32_t((hk::HOTKEY_CONTROL | hk::HOTKEY_SHIFT) * 65536 + 'K');
    const hk::HostMsg hot{nullptr, hk::HM_HOTKEY, uint64_t(id), 0, 0};
    RunWinLib(&hot);
    EXPECT_EQ(first->Count(msg), 0u);
    EXPECT_EQ(second->Count(msg), 1u);
    Mgr()->Msg(MSG_WinMgrRemoveHotKeys, nullptr);
    // After every hot key is removed, the same host message reaches no one, and the second count
    // stays at one.
    RunWinLib(&hot);
    EXPECT_EQ(second->Count(msg), 1u);
    first->Release();
    second->Release();
}

TEST_F(Dispatch, SystemDialogNestingStaysWithinItsRange)
{
    for (int i = 0; i < 7; ++i)
        Mgr()->Msg(MSG_WinMgrSysDlgNesting, MsgParmBool(true));
    // Eight increments in all must leave the nesting no higher than 5.
    const int32_t afterSeven = MsgI32(Mgr()->Msg(MSG_WinMgrSysDlgNesting, MsgParmBool(true)));
    EXPECT_GE(afterSeven, 0);
    EXPECT_LE(afterSeven, 5);
    Mgr()->Msg(MSG_WinMgrSysDlgNesting, MsgParmBool(false));
    for (int i = 0; i < 8; ++i)
        EXPECT_GE(MsgI32(Mgr()->Msg(MSG_WinMgrSysDlgNesting, MsgParmBool(false))), 0);
}

TEST_F(Dispatch, FittingKeepsAWindowOnItsMonitor)
{
    hk::HostRect mon[1];
    ASSERT_EQ(hk::HostMonitors(mon, 1), 1);
    // The last pixel column and row of the first monitor; the expected values in the cases are
    // measured from them.
    const int32_t right = mon[0].right - 1, bottom = mon[0].bottom - 1;
    const struct Case {
        int32_t x, y, w, h;
        int32_t wantX, wantY, wantW, wantH;
    } cases[] = {
        {100, 100, 200, 100, 100, 100, 200, 100},
        {right - 50, 10, 200, 100, right - 200, 10, 200, 100},
        {mon[0].left - 30, 10, 200, 100, mon[0].left, 10, 200, 100},
        {10, 10, right + 500, 100, mon[0].left, 10, right - mon[0].left, 100},
        {10, bottom - 50, 100, 100, 10, bottom - 26 - 100, 100, 100},
    };
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y, w = c.w, h = c.h;
        MSGS_WinMgrFit fit{&x, &y, &w, &h};
        Mgr()->Msg(MSG_WinMgrFitToMonitor, &fit);
        EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
        EXPECT_EQ(w, c.wantW) << c.x << "," << c.y;
        EXPECT_EQ(h, c.wantH) << c.x << "," << c.y;
    }
}
