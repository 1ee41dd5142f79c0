// The window animator with its step ticks driven by hand: a window double
// hands out a recording renderer and a rectangle, and the real timer manager
// shows which step timers are left.

#include <KvCoreFixture.h>
#include <gtest/gtest.h>

#include <basekit.h>

#include <vector>

#include "basekit/timers/ITimeMgr.h"
#include "panekit/anim/IAniMgr.h"
#include "panekit/render/IDraw.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinIds.h"

namespace {

// Keeps the destination, source and image of every blended draw.
class RecDraw : public IDraw {
public:
    struct Blend {
        RECT dest;
        bool whole;
        RECT src;
        IImage* image;
    };
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DrawImageBlend) {
            auto* m = static_cast<MSGS_DrawImageBlend*>(parm);
            blends.push_back(Blend{*m->dest, m->src == nullptr, m->src ? *m->src : RECT{}, m->image});
        } else if (id == MSG_DrawFillRect) {
            ++fills;
        } else if (id == MSG_DrawPresent) {
            ++presents;
        }
        return nullptr;
    }
    std::vector<Blend> blends;
    int fills = 0;
    int presents = 0;
};

// A window that answers its renderer and rectangle and, as a real window
// does, releases its animator when it hears the end.
class AniWin : public IWindow {
public:
    AniWin(IDraw* draw, const RECT& r) : IWindow(nullptr, 0), m_draw(draw), m_r(r) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_CtlGetDraw: return m_draw;
        case MSG_CtlGetRect: return &m_r;
        case MSG_AniStart: ++starts; return nullptr;
        case MSG_WinAniDone:
            ++dones;
            if (animator)
                animator->Release();
            animator = nullptr;
            return nullptr;
        }
        return IWindow::Msg(id, parm);
    }
    IAniMgr* animator = nullptr;
    int starts = 0;
    int dones = 0;

private:
    IDraw* m_draw;
    RECT m_r;
};

// Counts the timers that name one object.
class TimerCount : public IMObject {
public:
    explicit TimerCount(IMObject* target) : m_target(target) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_TimeListItem && static_cast<MSGS_TimeListItem*>(parm)->target == m_target)
            ++count;
        return nullptr;
    }
    int count = 0;

private:
    IMObject* m_target;
};

class AniMgrTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_timers = MakeTimeMgr();
        ASSERT_NE(m_timers, nullptr);
    }
    void TearDown() override
    {
        if (win && win->animator)
            win->animator->Release();
        delete win;
        if (m_timers)
            m_timers->Release();
        pgp[hTimeMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    // A window of w × h at (10, 20) with a fresh animator begun on it.
    IAniMgr* Begin(uint32_t kind, bool opening, int32_t w, int32_t h)
    {
        win = new AniWin(&draw, RECT{10, 20, 10 + w - 1, 20 + h - 1});
        win->animator = MakeWinAnimator();
        animator = win->animator;
        MSGS_AniBegin m{kind, uint8_t(opening ? 1 : 0), win, first, second, win};
        animator->AniBegin(m);
        return animator;
    }
    int TimersOf(IMObject* o)
    {
        TimerCount c(o);
        m_timers->TimeList(&c);
        return c.count;
    }
    // Steps until the window hears the end; the number of frames drawn.
    int RunToEnd()
    {
        int frames = 0;
        for (int guard = 0; guard < 100 && win->dones == 0; ++guard)
            frames += animator->AniStep() ? 1 : 0;
        return frames;
    }

    RecDraw draw;
    AniWin* win = nullptr;
    IAniMgr* animator = nullptr;
    IImage* first = reinterpret_cast<IImage*>(&draw);    // only compared, never sent to
    IImage* second = reinterpret_cast<IImage*>(&frames);
    int frames = 0;
    ITimeMgr* m_timers = nullptr;
};

TEST_F(AniMgrTest, StepsFollowTheLargerSide)
{
    struct Case {
        int32_t w, h;
        int frames;   // steps + 1
    };
    const Case cases[] = {{100, 50, 5}, {600, 400, 13}, {260, 10, 13}, {10, 10, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        draw = RecDraw{};
        Begin(ANI_SLIDE_TOP, true, c.w, c.h);
        EXPECT_EQ(win->starts, 1);
        EXPECT_EQ(TimersOf(animator), 1);
        EXPECT_EQ(RunToEnd(), c.frames);
        EXPECT_EQ(win->dones, 1);
        EXPECT_EQ(draw.presents, c.frames);
        EXPECT_EQ(draw.fills, c.frames);
        // The last frame shows the whole picture.
        const RecDraw::Blend& last = draw.blends.back();
        EXPECT_EQ(last.dest.bottom - last.dest.top + 1, c.h);
        delete win;
        win = nullptr;
    }
}

TEST_F(AniMgrTest, CentreGrowthNumbers)
{
    Begin(ANI_GROW_CENTRE, true, 150, 100);
    EXPECT_EQ(RunToEnd(), 7);
    ASSERT_EQ(draw.blends.size(), 7u);
    // The first frame is 36 × 22 in the middle, each frame 19 × 13 larger.
    for (size_t i = 0; i < draw.blends.size(); ++i) {
        const RecDraw::Blend& b = draw.blends[i];
        const int32_t cw = 36 + 19 * int32_t(i);
        const int32_t ch = 22 + 13 * int32_t(i);
        EXPECT_EQ(b.dest.right - b.dest.left, cw);
        EXPECT_EQ(b.dest.bottom - b.dest.top, ch);
        EXPECT_EQ(b.dest.left, 10 + (150 - cw) / 2);
        EXPECT_EQ(b.dest.top, 20 + (100 - ch) / 2);
        EXPECT_TRUE(b.whole);
        EXPECT_EQ(b.image, first);
    }
}

TEST_F(AniMgrTest, ClosingShrinksIntoTheCorner)
{
    Begin(ANI_GROW_TOPLEFT, false, 150, 100);
    EXPECT_EQ(RunToEnd(), 7);
    ASSERT_EQ(draw.blends.size(), 7u);
    // Starts at dw × steps (114 × 78), not at the full size, and ends empty.
    EXPECT_EQ(draw.blends.front().dest.left, 10);
    EXPECT_EQ(draw.blends.front().dest.top, 20);
    EXPECT_EQ(draw.blends.front().dest.right, 10 + 114);
    EXPECT_EQ(draw.blends.front().dest.bottom, 20 + 78);
    EXPECT_EQ(draw.blends.back().dest.right, 10);
    EXPECT_EQ(draw.blends.back().dest.bottom, 20);
}

TEST_F(AniMgrTest, SlidesAndTurn)
{
    // 100 × 50, 4 steps: d = 12, r = 2 for height; 25, 0 for width.
    struct Case {
        uint32_t kind;
        bool opening;
        RECT firstDest;
        bool whole;
        RECT firstSrc;
    };
    const Case cases[] = {
        {ANI_SLIDE_TOP, true, {10, 20, 109, 21}, false, {10, 68, 109, 69}},
        {ANI_SLIDE_BOTTOM, true, {10, 68, 109, 69}, false, {10, 20, 109, 21}},
        {ANI_SLIDE_LEFT, true, {10, 20, 9, 69}, false, {110, 20, 109, 69}},
        {ANI_SLIDE_RIGHT, false, {10, 20, 109, 69}, false, {10, 20, 109, 69}},
        {ANI_GROW_BOTTOMRIGHT, true, {109 - 44, 69 - 22, 109, 69}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        draw = RecDraw{};
        Begin(c.kind, c.opening, 100, 50);
        EXPECT_EQ(RunToEnd(), 5);
        ASSERT_FALSE(draw.blends.empty());
        const RecDraw::Blend& b = draw.blends.front();
        EXPECT_EQ(b.dest.left, c.firstDest.left);
        EXPECT_EQ(b.dest.top, c.firstDest.top);
        EXPECT_EQ(b.dest.right, c.firstDest.right);
        EXPECT_EQ(b.dest.bottom, c.firstDest.bottom);
        EXPECT_EQ(b.whole, c.whole);
        if (!c.whole) {
            EXPECT_EQ(b.src.top, c.firstSrc.top);
            EXPECT_EQ(b.src.bottom, c.firstSrc.bottom);
            EXPECT_EQ(b.src.left, c.firstSrc.left);
            EXPECT_EQ(b.src.right, c.firstSrc.right);
        }
        delete win;
        win = nullptr;
    }
}

TEST_F(AniMgrTest, TurnOverSwitchesPicturesAtFrameEight)
{
    Begin(ANI_TURN, true, 160, 40);   // q = 20
    EXPECT_EQ(RunToEnd(), 18);
    ASSERT_EQ(draw.blends.size(), 18u);
    EXPECT_EQ(draw.blends[0].dest.right - draw.blends[0].dest.left + 1, 140);
    EXPECT_EQ(draw.blends[7].image, first);
    EXPECT_EQ(draw.blends[8].image, second);
    EXPECT_EQ(draw.blends[8].dest.right - draw.blends[8].dest.left + 1, -20);
    EXPECT_EQ(draw.blends[17].dest.right - draw.blends[17].dest.left + 1, 160);
    EXPECT_EQ(draw.blends[17].image, second);
}

TEST_F(AniMgrTest, TurnOverClosingStartsFromTheSecondPicture)
{
    Begin(ANI_TURN, false, 160, 40);
    RunToEnd();
    ASSERT_EQ(draw.blends.size(), 18u);
    EXPECT_EQ(draw.blends[0].image, second);
    EXPECT_EQ(draw.blends[17].image, first);
}

TEST_F(AniMgrTest, KindsWithoutFramesEndAtOnce)
{
    for (uint32_t kind : {0u, 11u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(kind);
        draw = RecDraw{};
        Begin(kind, false, 100, 50);
        // The window heard the end during the begin and released the animator.
        EXPECT_EQ(win->dones, 1);
        EXPECT_EQ(win->animator, nullptr);
        EXPECT_EQ(win->starts, 0);
        EXPECT_EQ(draw.fills + draw.presents, 0);
        EXPECT_EQ(TimersOf(animator), 0);
        delete win;
        win = nullptr;
    }
}

TEST_F(AniMgrTest, EmptyRectangleOrNoRendererEndsAtOnce)
{
    Begin(ANI_GROW_CENTRE, true, 0, 50);
    EXPECT_EQ(win->dones, 1);
    EXPECT_EQ(draw.presents, 0);
}

TEST_F(AniMgrTest, TimerGoneAndStepIgnoredAfterTheEnd)
{
    win = new AniWin(&draw, RECT{0, 0, 99, 49});
    IAniMgr* a = MakeWinAnimator();
    a->AddRef();   // kept past the window's release to step it once more
    win->animator = a;
    MSGS_AniBegin m{ANI_GROW_TOPRIGHT, 1, win, first, nullptr, win};
    a->AniBegin(m);
    animator = a;
    EXPECT_EQ(TimersOf(a), 1);
    RunToEnd();
    EXPECT_EQ(TimersOf(a), 0);
    const int presents = draw.presents;
    EXPECT_FALSE(a->AniStep());
    EXPECT_EQ(draw.presents, presents);
    EXPECT_EQ(win->dones, 1);
    a->Release();
}

TEST_F(AniMgrTest, TimerTicksDriveTheFrames)
{
    Begin(ANI_SLIDE_BOTTOM, true, 100, 50);
    // The clock advances 10 ms a tick; the 16 ms step timer fires on a
    // steady share of them until the end is reported.
    for (int tick = 0; tick < 100 && win->dones == 0; ++tick)
        m_timers->Msg(MSG_TimeClock, nullptr);
    EXPECT_EQ(win->dones, 1);
    EXPECT_EQ(draw.presents, 5);
    EXPECT_EQ(win->animator, nullptr);
}

TEST_F(AniMgrTest, FinishLaterAddsTheWindowsTimer)
{
    win = new AniWin(&draw, RECT{0, 0, 99, 49});
    IAniMgr* a = MakeWinAnimator();
    MSGS_AniFinishLater m{win, 40};
    a->Msg(MSG_AniFinishLater, &m);   // releases the animator
    EXPECT_EQ(TimersOf(win), 1);
    for (int tick = 0; tick < 10; ++tick)
        m_timers->Msg(MSG_TimeClock, nullptr);
    EXPECT_EQ(win->dones, 1);
    EXPECT_EQ(TimersOf(win), 0);
}

} // namespace
