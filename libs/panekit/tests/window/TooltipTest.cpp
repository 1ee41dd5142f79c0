// The tooltip: its size from the measured text, its place by the pointer,
// its show time (the timer is driven by hand here) and the pin.

#include "WinFixture.h"
#include "basekit/queue/IMsgQueue.h"
#include "basekit/timers/ITimeMgr.h"
#include "hostkit/Display.h"
#include "panekit/controls/Tooltip.h"
#include "panekit/render/IDraw.h"
#include "panekit/session/ISessionMgr.h"

namespace {

// A renderer that measures every text at a size the test chooses.
class MeasureDraw : public IDraw {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DrawTextSize) {
            *static_cast<MSGS_DrawTextSize*>(parm)->out = size;
            return reinterpret_cast<void*>(1);
        }
        if (id == MSG_DrawTextWrapHeight) {
            wrapAsked = static_cast<MSGS_DrawTextWrapHeight*>(parm)->width;
            return reinterpret_cast<void*>(intptr_t(wrapHeight));
        }
        return nullptr;
    }
    SIZE size{0, 0};
    int32_t wrapHeight = 0;
    int32_t wrapAsked = 0;
};

// The owner of the tooltips: a control whose renderer is the measuring one.
class Owner : public CControl {
public:
    Owner(IMObject* parent, IDraw* d) : CControl(parent, 0), m_measure(d) {}
    void* Msg(uint32_t id, void* parm) override
    {
        return id == MSG_CtlGetDraw ? m_measure : CControl::Msg(id, parm);
    }

private:
    IDraw* m_measure;
};

// Collects the timers the timer manager holds.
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

class Tooltips : public WinFixture {
protected:
    void SetUp() override
    {
        WinFixture::SetUp();
        owner = new Owner(m_win, &measure);
        session = static_cast<SESSIONDATA*>(pgp[hSessionMgr]->Msg(MSG_SessGetData, nullptr));
    }
    IMObject* Current() { return pgp[hCurTooltip]; }
    IWindow* WindowOfTip(IControl* tip) { return static_cast<IWindow*>(tip->Msg(MSG_CtlWindow, nullptr)); }
    // The show timer as the timer manager holds it, if any.
    bool ShowTimer(MSGS_TimeListItem* out)
    {
        TimerList list;
        GPObj<ITimeMgr>(hTimeMgr)->TimeList(&list);
        for (const MSGS_TimeListItem& t : list.items) {
            if (t.id == kTooltipShowTimer) {
                *out = t;
                return true;
            }
        }
        return false;
    }
    void DeliverQueue() { GPObj<IMsgQueue>(hMsgQueue)->MQDispatch(); }

    MeasureDraw measure;
    Owner* owner = nullptr;
    SESSIONDATA* session = nullptr;
};

TEST_F(Tooltips, TheWindowFitsTheTextAndStandsUpAndLeftOfThePoint)
{
    const struct Case {
        SIZE text;
        int32_t wrapHeight;
        int32_t wantW, wantH;
        bool wrapped;
    } cases[] = {
        {{200, 14}, 0, 216, 22, false},
        {{300, 14}, 0, 316, 22, false},
        // Wider than 300: wrapped to 300, its height the wrapped height + 4.
        {{500, 14}, 42, 316, 4 + int32_t(1.3 * 46), true},
    };
    int32_t origin[2] = {};
    m_win->WinGetOrigin(origin);
    for (const Case& c : cases) {
        measure.size = c.text;
        measure.wrapHeight = c.wrapHeight;
        measure.wrapAsked = 0;
        IControl* tip = MakeTooltip(owner, 30, 40, u"Some text");
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(Current(), tip);
        EXPECT_EQ(MsgU32(tip->Msg(MSG_DbOType, nullptr)), uint32_t(DBOTYPE_TOOLTIP));
        IWindow* w = WindowOfTip(tip);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->WinGetType(), WT_TOOLTIP);
        EXPECT_EQ(w->WinGetLevel(), 2);
        int32_t r[4] = {};
        w->WinGetRect(r);
        EXPECT_EQ(r[2], c.wantW) << c.text.cx;
        EXPECT_EQ(r[3], c.wantH) << c.text.cx;
        EXPECT_EQ(measure.wrapAsked, c.wrapped ? 300 : 0);
        // The point is in the owner's window: on the screen it moves by the
        // window's origin, and the tooltip's window starts 4 up and left.
        tagPOINT client{0, 0};
        MSGS_WinMgrMapPoint map{m_win, &client};
        pgp[hWinMgr]->Msg(MSG_WinMgrClientToScreen, &map);
        EXPECT_EQ(r[0], client.x + 30 - 4);
        EXPECT_EQ(r[1], client.y + 40 - 4);
        // Anywhere in it the tooltip is what the pointer finds.
        MSGS_CtlFindXY far{1000, 1000};
        EXPECT_EQ(tip->Msg(MSG_CtlFindXY, &far), tip);
        tip->Msg(MSG_CtlHideTooltip, nullptr);
        EXPECT_EQ(Current(), nullptr);
    }
}

TEST_F(Tooltips, NoOwnerMakesNothing)
{
    EXPECT_EQ(MakeTooltip(nullptr, 0, 0, u"x"), nullptr);
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(Tooltips, TheShowTimeEndsItThroughTheQueueNotInsideTheTick)
{
    session->ttShowMs = 1700;
    measure.size = SIZE{100, 14};
    IControl* tip = MakeTooltip(owner, 10, 10, u"Tip");
    ASSERT_NE(tip, nullptr);
    MSGS_TimeListItem t{};
    ASSERT_TRUE(ShowTimer(&t));
    EXPECT_EQ(t.target, tip);
    EXPECT_EQ(t.msg, uint32_t(MSG_TimeTick));
    EXPECT_EQ(t.interval, 1700);

    // The tick ends the timer and only posts the hide.
    EXPECT_EQ(tip->Msg(MSG_TimeTick, MsgParm(kTooltipShowTimer)), nullptr);
    EXPECT_EQ(Current(), tip);
    DeliverQueue();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_FALSE(ShowTimer(&t));
}

TEST_F(Tooltips, APinnedTooltipOutlivesHidesButNotItsShowTime)
{
    measure.size = SIZE{100, 14};
    IControl* tip = MakeTooltip(owner, 10, 10, u"Tip");
    ASSERT_NE(tip, nullptr);
    tip->Msg(MSG_CtlPinTooltip, nullptr);
    tip->Msg(MSG_CtlHideTooltip, nullptr);
    EXPECT_EQ(Current(), tip);
    // Mouse activity hides tooltips through the window manager: still up.
    pgp[hWinMgr]->Msg(MSG_WinMgrSetPopup, nullptr);
    EXPECT_EQ(Current(), tip);
    tip->Msg(MSG_TimeTick, MsgParm(kTooltipShowTimer));
    DeliverQueue();
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(Tooltips, ASecondTooltipClosesTheFirstEvenAPinnedOne)
{
    measure.size = SIZE{100, 14};
    for (bool pin : {false, true}) {
        IControl* first = MakeTooltip(owner, 10, 10, u"First");
        ASSERT_NE(first, nullptr);
        if (pin)
            first->Msg(MSG_CtlPinTooltip, nullptr);
        IWindow* firstWindow = WindowOfTip(first);
        void* firstHost = firstWindow->WinGetHwnd();
        IControl* second = MakeTooltip(owner, 50, 10, u"Second");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(Current(), second);
        // The first window is gone from the host. The host may give the
        // second window the handle the first one had (under the thread
        // checker's allocator it does); the handle then names the second.
        if (WindowOfTip(second)->WinGetHwnd() != firstHost) {
            EXPECT_EQ(hk::HostWindowObject(firstHost), nullptr) << pin;
        }
        MSGS_TimeListItem t{};
        ASSERT_TRUE(ShowTimer(&t));
        EXPECT_EQ(t.target, second);
        second->Msg(MSG_CtlHideTooltip, nullptr);
    }
}

TEST_F(Tooltips, CancellingPopupsHidesTheTooltipAndStopsItsTimer)
{
    measure.size = SIZE{100, 14};
    ASSERT_NE(MakeTooltip(owner, 10, 10, u"Tip"), nullptr);
    pgp[hWinMgr]->Msg(MSG_WinMgrCancelPopups, nullptr);
    EXPECT_EQ(Current(), nullptr);
    MSGS_TimeListItem t{};
    EXPECT_FALSE(ShowTimer(&t));
}

TEST_F(Tooltips, AControlShowsItsTooltipTextBelowRightOfThePoint)
{
    measure.size = SIZE{80, 14};
    MSGS_CtlTooltip at{0, 20, 30};
    // Without a tooltip text nothing shows.
    owner->Msg(MSG_CtlTooltip, &at);
    EXPECT_EQ(Current(), nullptr);
    owner->Msg(MSG_CtlSetTooltip, const_cast<char16_t*>(u"Hello"));
    owner->Msg(MSG_CtlTooltip, &at);
    ASSERT_NE(Current(), nullptr);
    int32_t r[4] = {};
    WindowOfTip(static_cast<IControl*>(Current()))->WinGetRect(r);
    tagPOINT client{0, 0};
    MSGS_WinMgrMapPoint map{m_win, &client};
    pgp[hWinMgr]->Msg(MSG_WinMgrClientToScreen, &map);
    EXPECT_EQ(r[0], client.x + 20 + 12 - 4);
    EXPECT_EQ(r[1], client.y + 30 + 23 - 4);
}
