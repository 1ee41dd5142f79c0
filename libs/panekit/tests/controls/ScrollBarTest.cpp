// The scroll bar driven by mouse packets against a style-manager double
// that answers the part under the pointer, and by the timer manager's clock
// stepped by hand for the arrow repeat.

#include "EditFixture.h"

#include <vector>

namespace {

// Answers the hit test with the part a test sets and, during a drag, moves
// the position where the test says the pointer is; keeps every paint.
class FakeScrollStyle : public IUIStyleMgr {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_UIStyleHitScrollBar) {
            auto* m = static_cast<MSGS_UIStyleHitScrollBar*>(parm);
            if (m->dragging) {
                *m->pos = dragTo;
                return MsgParm(uint32_t(SBP_THUMB));
            }
            return MsgParm(uint32_t(part));
        }
        if (id == MSG_UIStylePaintScrollBar)
            paints.push_back(*static_cast<MSGS_UIStylePaintScrollBar*>(parm));
        return nullptr;
    }
    int32_t part = SBP_NONE;
    double dragTo = 0;
    std::vector<MSGS_UIStylePaintScrollBar> paints;
};

class ScrollNotices : public IMObject {
public:
    explicit ScrollNotices(IScrollBarCtl*& bar) : m_bar(bar) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_ScrollNotify) {
            auto* n = static_cast<MSGS_CtlNotify*>(parm);
            EXPECT_EQ(n->sender, m_bar);
            positions.push_back(m_bar->ScrollGetPos());
        }
        return nullptr;
    }
    std::vector<double> positions;

private:
    IScrollBarCtl*& m_bar;
};

// Collects the timers the manager runs.
class TimerList : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_TimeListItem)
            items.push_back(*static_cast<MSGS_TimeListItem*>(parm));
        return nullptr;
    }
    std::vector<MSGS_TimeListItem> items;
};

} // namespace

class ScrollBar : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hWinMgr] = &winMgr;
        pgp[hUIStyleMgr] = &style;
        ASSERT_NE(MakeTimeMgr(), nullptr);
        top = new TopCtl();
        const CTRLLOC loc = CtlAt(10, 10, 200, 16);
        bar = MakeScrollBar(top, 3, &loc);
        ASSERT_NE(bar, nullptr);
        bar->CtlSetNotify(&notices);
    }
    void TearDown() override
    {
        top->Release();
        if (pgp[hTimeMgr])
            pgp[hTimeMgr]->Release();
        pgp[hTimeMgr] = nullptr;
        pgp[hUIStyleMgr] = nullptr;
        pgp[hWinMgr] = nullptr;
        KvCoreFixture::TearDown();
    }
    void Mouse(int32_t code, int32_t part)
    {
        style.part = part;
        MOUSEPKT p{};
        p.code = code;
        bar->Msg(MSG_CtlMouse, &p);
    }
    void Clock(int steps)
    {
        for (int i = 0; i < steps; ++i)
            pgp[hTimeMgr]->Msg(MSG_TimeClock, nullptr);
    }
    // The target of timer 1, or null when it is not running.
    IMObject* RepeatTimerTarget()
    {
        TimerList list;
        GPObj<ITimeMgr>(hTimeMgr)->TimeList(&list);
        for (const MSGS_TimeListItem& t : list.items)
            if (t.id == kScrollRepeatTimer)
                return t.target;
        return nullptr;
    }

    FakeWinMgr winMgr;
    FakeScrollStyle style;
    TopCtl* top = nullptr;
    IScrollBarCtl* bar = nullptr;
    ScrollNotices notices{bar};
};

TEST_F(ScrollBar, ANewBarHasItsStartValuesAndIgnoresKeys)
{
    EXPECT_EQ(bar->ScrollGetPos(), 0.0);
    EXPECT_EQ(bar->ScrollGetAux(), 10.0);
    EXPECT_FALSE(bar->CtlKey(KEY_ESC));
    EXPECT_FALSE(bar->CtlKey(u'a'));
    EXPECT_EQ(MsgU32(bar->Msg(MSG_DbOType, nullptr)), DBOTYPE_SCROLLBAR);
    // The setters keep what they are given, unclamped.
    bar->ScrollSetPos(150);
    EXPECT_EQ(bar->ScrollGetPos(), 150.0);
}

TEST_F(ScrollBar, PressesOnTheTrackAndArrowsStepAndStopAtTheEnds)
{
    const struct Case {
        const char* name;
        double range, page, start;
        int32_t part;
        double want;
    } cases[] = {
        {"page forward", 100, 10, 50, SBP_PAGEFWD, 60},
        {"page back", 100, 10, 50, SBP_PAGEBACK, 40},
        {"page step 0 is an eighth of the range", 40, 0, 10, SBP_PAGEFWD, 15},
        {"a page forward stops at the range", 100, 10, 95, SBP_PAGEFWD, 100},
        {"a page back stops at 0", 100, 10, 5, SBP_PAGEBACK, 0},
        {"the back arrow steps 1", 100, 10, 50, SBP_BACKARROW, 49},
        {"the forward arrow steps 1", 100, 10, 50, SBP_FWDARROW, 51},
        {"the back arrow at 0 stays and still tells", 100, 10, 0, SBP_BACKARROW, 0},
        {"the forward arrow at the range stays and still tells", 100, 10, 100, SBP_FWDARROW, 100},
        {"an arrow step brings a position above the range down", 100, 10, 150, SBP_FWDARROW, 100},
        {"a press on the frame moves nothing", 100, 10, 50, SBP_NONE, 50},
    };
    for (const Case& c : cases) {
        bar->ScrollSetMax(c.range);
        bar->ScrollSetAux(c.page);
        bar->ScrollSetPos(c.start);
        notices.positions.clear();
        Mouse(MC_LDOWN, c.part);
        EXPECT_EQ(winMgr.capture, bar) << c.name;
        Mouse(MC_LUP, c.part);
        EXPECT_EQ(winMgr.capture, nullptr) << c.name;
        EXPECT_EQ(bar->ScrollGetPos(), c.want) << c.name;
        const size_t notes = c.part == SBP_NONE ? 0u : 1u;
        EXPECT_EQ(notices.positions.size(), notes) << c.name;
    }
    EXPECT_EQ(RepeatTimerTarget(), nullptr);
}

TEST_F(ScrollBar, AHeldArrowRepeatsAfter250MsOn16MsRestartsUntilReleased)
{
    Mouse(MC_LDOWN, SBP_FWDARROW);
    EXPECT_EQ(bar->ScrollGetPos(), 1.0);
    EXPECT_EQ(RepeatTimerTarget(), bar);
    Clock(24);
    EXPECT_EQ(bar->ScrollGetPos(), 1.0);
    Clock(1);   // 250 ms
    EXPECT_EQ(bar->ScrollGetPos(), 2.0);
    // Each tick restarts timer 1 on 16 ms and steps once more.
    TimerList list;
    GPObj<ITimeMgr>(hTimeMgr)->TimeList(&list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].interval, 16);
    // The kept tick moves the restarted timer on by 16 ms once more: due
    // 32 ms after the step, it comes at the fourth clock step, 40 ms later.
    Clock(3);   // 280 ms
    EXPECT_EQ(bar->ScrollGetPos(), 2.0);
    Clock(1);   // 290 ms
    EXPECT_EQ(bar->ScrollGetPos(), 3.0);
    Clock(4);   // 330 ms
    const double held = bar->ScrollGetPos();
    EXPECT_EQ(held, 4.0);
    // Released outside the bar: the repeat stops and the capture goes.
    Mouse(MC_LUP, SBP_OUTSIDE);
    EXPECT_EQ(RepeatTimerTarget(), nullptr);
    EXPECT_EQ(winMgr.capture, nullptr);
    Clock(50);
    EXPECT_EQ(bar->ScrollGetPos(), held);

    // The back arrow repeats backwards.
    Mouse(MC_LDOWN, SBP_BACKARROW);
    Clock(25);
    EXPECT_EQ(bar->ScrollGetPos(), held - 2);
    Mouse(MC_LUP, SBP_BACKARROW);
    EXPECT_EQ(RepeatTimerTarget(), nullptr);
}

TEST_F(ScrollBar, ABarDestroyedWhileRepeatingTakesTimer1WithIt)
{
    const CTRLLOC loc = CtlAt(10, 40, 200, 16);
    IScrollBarCtl* other = MakeScrollBar(top, 4, &loc);
    Mouse(MC_LDOWN, SBP_FWDARROW);
    ASSERT_EQ(RepeatTimerTarget(), bar);
    // Another bar going away leaves this bar's timer running.
    other->Msg(MSG_CtlDetach, nullptr);
    other->Release();
    EXPECT_EQ(RepeatTimerTarget(), bar);
    bar->Msg(MSG_CtlDetach, nullptr);
    bar->Release();
    bar = nullptr;
    EXPECT_EQ(RepeatTimerTarget(), nullptr);
    Clock(40);   // no tick can reach the freed bar
}

TEST_F(ScrollBar, ADragNotifiesOnlyWhenThePositionMoves)
{
    bar->ScrollSetPos(20);
    Mouse(MC_LDOWN, SBP_THUMB);
    EXPECT_TRUE(notices.positions.empty());
    style.dragTo = 30;
    Mouse(MC_LDRAG, SBP_THUMB);
    style.dragTo = 30;
    Mouse(MC_LDRAG, SBP_THUMB);
    style.dragTo = 45;
    Mouse(MC_LDRAG, SBP_THUMB);
    EXPECT_EQ(notices.positions, (std::vector<double>{30, 45}));
    Mouse(MC_LUP, SBP_THUMB);
    EXPECT_EQ(winMgr.capture, nullptr);
    // After the release the hit test no longer moves the position.
    style.dragTo = 70;
    Mouse(MC_LDRAG, SBP_PAGEFWD);
    EXPECT_EQ(bar->ScrollGetPos(), 45.0);
    EXPECT_EQ(winMgr.lastCursor, uint32_t(CSR_ARROW));
}

TEST_F(ScrollBar, PaintsTheStateAndFractionOnlyWhenShownAndRangeZeroGivesZero)
{
    bar->CtlDraw();
    EXPECT_TRUE(style.paints.empty());   // not laid out yet
    RECT area{0, 0, 299, 99};
    top->CtlResize(&area);
    bar->ScrollSetPos(25);
    style.paints.clear();
    Mouse(MC_MOVE, SBP_PAGEFWD);
    bar->CtlDraw();
    ASSERT_FALSE(style.paints.empty());
    EXPECT_EQ(style.paints.back().state, SBS_HOT);
    EXPECT_EQ(style.paints.back().hotPart, SBP_PAGEFWD);
    EXPECT_EQ(style.paints.back().fraction, 0.25);

    Mouse(MC_MOVE, SBP_OUTSIDE);   // leaving the bar
    bar->ScrollSetMaxQuiet(0);
    bar->CtlDraw();
    EXPECT_EQ(style.paints.back().state, SBS_NORMAL);
    EXPECT_EQ(style.paints.back().hotPart, SBP_NONE);
    EXPECT_EQ(style.paints.back().fraction, 0.0);

    bar->CtlShow(false);
    style.paints.clear();
    bar->CtlDraw();
    Mouse(MC_LDOWN, SBP_FWDARROW);   // a hidden bar takes no mouse either
    EXPECT_TRUE(style.paints.empty());
    EXPECT_EQ(bar->ScrollGetPos(), 25.0);
}

TEST_F(ScrollBar, TheScrollbarKeywordMakesABar)
{
    ObjRef<IMObject> maker(MakeCMakeMgr());
    auto* made = GPObj<IMakeMgr>(hMakeMgr)->MakeMgrRunScript(top, u"SCROLLBAR,9,PARENT,0,0,-1,16,0\nEND\n");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(MsgU32(made->Msg(MSG_DbOType, nullptr)), DBOTYPE_SCROLLBAR);
    EXPECT_EQ(GPObj<IMakeMgr>(hMakeMgr)->MakeMgrRunScript(top, u"SCROLLBAR,x\nEND\n"), nullptr);
}
