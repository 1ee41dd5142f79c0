#include <KvCoreFixture.h>
#include <basekit/core/ObjRef.h>
#include <basekit/timers/ITimeMgr.h>
#include <hostkit/PendingInput.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t MSG_TestFire = 0x7E10;

// The system object with its multimedia timers taken over: the clock timer's
// start and stop are recorded, everything else goes to the real object.
class TimerSystem : public ISystem {
public:
    explicit TimerSystem(IMObject* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysStartTimer) {
            started = *static_cast<MSGS_SysStartTimer*>(parm);
            ++starts;
            return &record;
        }
        if (id == MSG_SysStopTimer) {
            stopped = static_cast<SysTimerRec*>(parm);
            return nullptr;
        }
        if (id == MSG_SysHoldTimer) {
            holds.push_back(static_cast<MSGS_SysHoldTimer*>(parm)->expiries);
            return nullptr;
        }
        if (id == MSG_SysTakeHeldTimer)
            return MsgParm(std::exchange(heldCame, 0u));
        return m_real->Msg(id, parm);
    }
    MSGS_SysStartTimer started{};
    int starts = 0;
    SysTimerRec record{};
    SysTimerRec* stopped = nullptr;
    std::vector<uint32_t> holds;   // the clock timer's holds, in order
    uint32_t heldCame = 0;         // held steps whose time came, for the next take

private:
    IMObject* m_real;
};

// A timer owner: records the clock tick of every firing and answers keep.
class Owner : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        fired.push_back({id, MsgU32(parm), *tick});
        if (onFire)
            onFire(MsgU32(parm));
        return MsgParmBool(keep);
    }
    struct Fire {
        uint32_t msg;
        uint32_t timerId;
        int tick;
        bool operator==(const Fire&) const = default;
    };
    std::vector<Fire> fired;
    std::function<void(uint32_t)> onFire;
    bool keep = true;
    int* tick = nullptr;
};

class Lister : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_TimeListItem)
            items.push_back(*static_cast<MSGS_TimeListItem*>(parm));
        return nullptr;
    }
    std::vector<MSGS_TimeListItem> items;
};

class TimeMgrTest : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        m_realSystem = pgp[hSystem];
        m_system = new TimerSystem(m_realSystem);
        pgp[hSystem] = m_system;
        m_mgr.Reset(MakeTimeMgr());
        ASSERT_TRUE(m_mgr);
        m_owner.tick = &m_tick;
        m_other.tick = &m_tick;
    }
    void TearDown() override
    {
        m_mgr.Reset();
        if (pgp[hMsgQueue])
            pgp[hMsgQueue]->Release();
        pgp[hSystem] = m_realSystem;
        delete m_system;
        KvCoreFixture::TearDown();
    }

    void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++m_tick;
            m_mgr->Msg(MSG_TimeClock, nullptr);
        }
    }
    std::vector<int> FireTicks(const Owner& o)
    {
        std::vector<int> ticks;
        for (const auto& f : o.fired)
            ticks.push_back(f.tick);
        return ticks;
    }
    std::vector<MSGS_TimeListItem> List()
    {
        Lister l;
        m_mgr->TimeList(&l);
        return l.items;
    }
    IMsgQueue* MainQueue()
    {
        if (!pgp[hMsgQueue])
            pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
        return GPObj<IMsgQueue>(hMsgQueue);
    }

    // Adds a 30 ms timer after quiet time and gives the clock timer's steps:
    // it fires at the third, not before. Answers its id.
    uint32_t AddThirtyAndStepToIt(IMsgQueue* queue)
    {
        const uint32_t id = m_mgr->TimeAdd(&m_owner, MSG_TestFire, 30);
        for (int i = 0; i < 2; ++i)
            m_mgr->Msg(MSG_TimePostClock, nullptr);
        queue->MQDispatch();
        EXPECT_TRUE(m_owner.fired.empty());
        m_mgr->Msg(MSG_TimePostClock, nullptr);
        queue->MQDispatch();
        EXPECT_EQ(m_owner.fired.size(), 1u);
        return id;
    }

    IMObject* m_realSystem = nullptr;
    TimerSystem* m_system = nullptr;
    ObjRef<ITimeMgr> m_mgr;
    int m_tick = 0;
    Owner m_owner, m_other;
};

TEST_F(TimeMgrTest, LivesInItsSlotAndRunsItsClockTimer)
{
    EXPECT_EQ(pgp[hTimeMgr], m_mgr.Get());
    EXPECT_EQ(m_system->starts, 1);
    EXPECT_EQ(m_system->started.target, m_mgr.Get());
    EXPECT_EQ(m_system->started.msg, MSG_TimePostClock);
    EXPECT_DOUBLE_EQ(m_system->started.seconds, 0.01);
    EXPECT_EQ(m_system->started.periodic, 1);
    EXPECT_EQ(m_system->started.parm, nullptr);
    m_mgr.Reset();
    EXPECT_EQ(m_system->stopped, &m_system->record);
    EXPECT_EQ(pgp[hTimeMgr], nullptr);
}

TEST_F(TimeMgrTest, TimerFiresEveryIntervalWhileItsOwnerKeepsIt)
{
    uint32_t id = m_mgr->TimeAdd(&m_owner, MSG_TestFire, 200);
    Tick(60);
    EXPECT_EQ(FireTicks(m_owner), (std::vector<int>{20, 40, 60}));
    EXPECT_EQ(m_owner.fired[0], (Owner::Fire{MSG_TestFire, id, 20}));

    // An answer 0 ends the timer for good.
    m_owner.keep = false;
    Tick(20);
    Tick(60);
    EXPECT_EQ(FireTicks(m_owner), (std::vector<int>{20, 40, 60, 80}));
    EXPECT_TRUE(List().empty());
}

TEST_F(TimeMgrTest, IdsAreGivenInTurnAndAGivenIdReplacesItsTimer)
{
    EXPECT_EQ(m_mgr->TimeAdd(&m_owner, MSG_TestFire, 50), 0xF000u);
    EXPECT_EQ(m_mgr->TimeAdd(&m_owner, MSG_TestFire, 50), 0xF001u);
    EXPECT_EQ(m_mgr->TimeAdd(&m_owner, MSG_TestFire, 30, 5), 5u);
    EXPECT_EQ(m_mgr->TimeAdd(&m_other, MSG_TestFire + 1, 70, 5), 5u);
    auto items = List();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].id, 5u);
    EXPECT_EQ(items[2].target, &m_other);
    EXPECT_EQ(items[2].msg, MSG_TestFire + 1);
    EXPECT_EQ(items[2].interval, 70);
    EXPECT_EQ(items[2].paused, 0u);

    m_mgr->TimeRemove(0xF000);
    m_mgr->TimeRemove(0x1234);   // not there: nothing happens
    items = List();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 0xF001u);
}

TEST_F(TimeMgrTest, PauseResumeAndRestartCountFromTheCurrentClock)
{
    uint32_t id = m_mgr->TimeAdd(&m_owner, MSG_TestFire, 100);
    Tick(5);
    m_mgr->TimePause(id);
    EXPECT_EQ(List()[0].paused, 1u);
    Tick(10);
    EXPECT_TRUE(m_owner.fired.empty());
    m_mgr->TimeResume(id);   // due at tick 25
    Tick(10);
    EXPECT_EQ(FireTicks(m_owner), (std::vector<int>{25}));

    m_mgr->TimeRestart(id, 0);   // keeps 100: due at tick 35
    EXPECT_EQ(List()[0].interval, 100);
    Tick(10);
    m_mgr->TimeRestart(id, 30);   // due at tick 38
    EXPECT_EQ(List()[0].interval, 30);
    Tick(3);
    EXPECT_EQ(FireTicks(m_owner), (std::vector<int>{25, 35, 38}));

    // Unknown ids are ignored.
    m_mgr->TimePause(77);
    m_mgr->TimeResume(77);
    m_mgr->TimeRestart(77, 10);
    EXPECT_EQ(List().size(), 1u);
}

TEST_F(TimeMgrTest, TimerWithoutTargetIsDroppedWhenDue)
{
    m_mgr->TimeAdd(nullptr, MSG_TestFire, 20);
    m_mgr->TimeAdd(&m_owner, MSG_TestFire, 20);
    Tick(1);
    EXPECT_EQ(List().size(), 2u);
    Tick(1);
    auto items = List();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].target, &m_owner);
    EXPECT_EQ(FireTicks(m_owner), (std::vector<int>{2}));
}

TEST_F(TimeMgrTest, TimerOneWaitsWhileAButtonReleaseIsPending)
{
    bool pending = true;
    hk::SetButtonUpProbe([](void* c) { return *static_cast<bool*>(c); }, &pending);
    m_mgr->TimeAdd(&m_owner, MSG_TestFire, 10, 1);
    m_mgr->TimeAdd(&m_other, MSG_TestFire, 10, 2);
    Tick(3);
    EXPECT_TRUE(m_owner.fired.empty());
    EXPECT_EQ(m_other.fired.size(), 3u);
    pending = false;
    Tick(1);
    // Behind by three intervals, it catches up on the next ticks.
    EXPECT_EQ(FireTicks(m_owner), (std::vector<int>{4}));
    Tick(3);
    EXPECT_EQ(FireTicks(m_owner), (std::vector<int>{4, 5, 6, 7}));
    hk::SetButtonUpProbe(nullptr, nullptr);
}

TEST_F(TimeMgrTest, OwnersMayChangeTheTimersWhileATickRuns)
{
    Owner third;
    third.tick = &m_tick;
    uint32_t a = m_mgr->TimeAdd(&m_owner, MSG_TestFire, 10);
    uint32_t b = m_mgr->TimeAdd(&m_other, MSG_TestFire, 10);
    m_mgr->TimeAdd(&third, MSG_TestFire, 10);
    // The first owner removes its own timer and the second one's, and adds
    // enough timers to move the entry array.
    m_owner.onFire = [&](uint32_t) {
        m_mgr->TimeRemove(a);
        m_mgr->TimeRemove(b);
        for (int i = 0; i < 100; ++i)
            m_mgr->TimeAdd(nullptr, MSG_TestFire, 1000);
    };
    Tick(1);
    EXPECT_EQ(m_owner.fired.size(), 1u);
    EXPECT_TRUE(m_other.fired.empty());
    EXPECT_EQ(third.fired.size(), 1u);
    EXPECT_EQ(List().size(), 101u);

    // A timer restarted by its own owner, which then keeps it, is moved on
    // by its new interval from the restart's due time: restarted with 50 at
    // tick 2 it is due at 2 + 5 + 5, and every fire after that 5 ticks on.
    m_owner.onFire = nullptr;
    uint32_t c = m_mgr->TimeAdd(&m_other, MSG_TestFire, 10);
    m_other.onFire = [&](uint32_t id) { m_mgr->TimeRestart(id, 50); };
    Tick(1);
    m_other.onFire = nullptr;
    Tick(9);
    EXPECT_EQ(FireTicks(m_other), (std::vector<int>{2}));
    Tick(1);
    EXPECT_EQ(FireTicks(m_other), (std::vector<int>{2, 12}));
    Tick(5);
    EXPECT_EQ(FireTicks(m_other), (std::vector<int>{2, 12, 17}));
    m_mgr->TimeRemove(c);
}

TEST_F(TimeMgrTest, HugeIntervalsWaitInsteadOfFiringAtOnce)
{
    m_mgr->TimeAdd(&m_owner, MSG_TestFire, 0xFFFFFFFFu);
    EXPECT_EQ(List()[0].interval, INT32_MAX);
    Tick(100);
    EXPECT_TRUE(m_owner.fired.empty());
}

TEST_F(TimeMgrTest, TicksComeThroughTheQueueAndNeverMoreThanTenWait)
{
    IMsgQueue* queue = MainQueue();
    m_mgr->TimeAdd(&m_owner, MSG_TestFire, 10);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(m_mgr->Msg(MSG_TimePostClock, nullptr), MsgParm(1));
    queue->MQDispatch();
    EXPECT_EQ(m_owner.fired.size(), 10u);

    // Delivered ticks make room again.
    m_mgr->Msg(MSG_TimePostClock, nullptr);
    queue->MQDispatch();
    EXPECT_EQ(m_owner.fired.size(), 11u);
}

TEST_F(TimeMgrTest, CancelledTicksDoNotStopLaterTimers)
{
    IMsgQueue* queue = MainQueue();
    for (int i = 0; i < 10; ++i)
        m_mgr->Msg(MSG_TimePostClock, nullptr);
    queue->MQCancel(m_mgr.Get(), MSG_TimeClock);

    // The manager goes away with ten more ticks waiting; its successor's
    // ticks still come through.
    for (int i = 0; i < 10; ++i)
        m_mgr->Msg(MSG_TimePostClock, nullptr);
    m_mgr.Reset();
    queue->MQDispatch();
    m_mgr.Reset(MakeTimeMgr());
    m_mgr->TimeAdd(&m_owner, MSG_TestFire, 10);
    for (int i = 0; i < 3; ++i)
        m_mgr->Msg(MSG_TimePostClock, nullptr);
    queue->MQDispatch();
    EXPECT_EQ(m_owner.fired.size(), 3u);
}

// Stands in for the window manager: counts the wake-ups that the main
// queue's posts send it, each of which would wake the user-interface thread.
class Waker : public IMObject {
public:
    void* Msg(uint32_t id, void*) override
    {
        if (id == MSG_SysWake)
            ++wakes;
        return nullptr;
    }
    int wakes = 0;
};

// The clock timer's steps as the system's timer thread gives them: n steps,
// each of which may post a tick; the ticks are delivered after the last.
struct ClockCase {
    const char* what;
    bool paused;          // the timer is paused before the steps
    uint32_t interval;    // 0: no timer at all
    int steps;
    int wakes;            // ticks posted
    size_t fired;
};

class TimeMgrQuietClock : public TimeMgrTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TimeMgrQuietClock, TicksArePostedOnlyWhenATimerComesDue)
{
    const ClockCase& c = GetParam();
    IMsgQueue* queue = MainQueue();
    Waker waker;
    pgp[hWinMgr] = &waker;
    if (c.interval) {
        const uint32_t id = m_mgr->TimeAdd(&m_owner, MSG_TestFire, c.interval);
        if (c.paused)
            m_mgr->TimePause(id);
    }
    for (int i = 0; i < c.steps; ++i)
        m_mgr->Msg(MSG_TimePostClock, nullptr);
    queue->MQDispatch();
    pgp[hWinMgr] = nullptr;
    EXPECT_EQ(waker.wakes, c.wakes) << c.what;
    EXPECT_EQ(m_owner.fired.size(), c.fired) << c.what;
}

// A 100 ms timer is due at the tenth step: the nine quiet steps before it
// still count on the clock, so the one tick fires it.
INSTANTIATE_TEST_SUITE_P(
    Steps, TimeMgrQuietClock,
    ::testing::Values(ClockCase{"no timer: nothing to wake for", false, 0, 50, 0, 0},
                      ClockCase{"a paused timer never comes due", true, 10, 50, 0, 0},
                      ClockCase{"not yet due", false, 100, 9, 0, 0},
                      ClockCase{"due at the tenth step", false, 100, 10, 1, 1},
                      ClockCase{"each step of a 10 ms timer", false, 10, 5, 5, 5}));

// Time that passed quietly is on the clock before a timer is added, paused
// or restarted, so the new timer waits its whole interval from now.
TEST_F(TimeMgrTest, QuietTimeDoesNotShortenALaterTimer)
{
    IMsgQueue* queue = MainQueue();
    for (int i = 0; i < 500; ++i)
        m_mgr->Msg(MSG_TimePostClock, nullptr);
    const uint32_t id = AddThirtyAndStepToIt(queue);

    // Paused, the steps pass quietly; a resume counts its interval from the
    // clock that includes them.
    m_mgr->TimePause(id);
    for (int i = 0; i < 100; ++i)
        m_mgr->Msg(MSG_TimePostClock, nullptr);
    m_mgr->TimeResume(id);
    for (int i = 0; i < 2; ++i)
        m_mgr->Msg(MSG_TimePostClock, nullptr);
    queue->MQDispatch();
    EXPECT_EQ(m_owner.fired.size(), 1u);
    m_mgr->Msg(MSG_TimePostClock, nullptr);
    queue->MQDispatch();
    EXPECT_EQ(m_owner.fired.size(), 2u);
}

TEST_F(TimeMgrTest, PostClockWithoutAQueueDoesNothing)
{
    m_mgr->TimeAdd(&m_owner, MSG_TestFire, 10);
    EXPECT_EQ(m_mgr->Msg(MSG_TimePostClock, nullptr), MsgParm(1));
    EXPECT_TRUE(m_owner.fired.empty());
    EXPECT_EQ(m_mgr->Msg(MSG_TimeTick, nullptr), nullptr);
}

// The whole chain with the system's real multimedia timer: its thread posts
// the ticks, the test drains the queue as the user-interface thread would.
class TimeMgrChain : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetGPAdr();
        InitGPPtrs();
        m_system = MakeSystemObject(0);
        ASSERT_NE(m_system, nullptr);
        pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
        m_mgr = MakeTimeMgr();
        ASSERT_NE(m_mgr, nullptr);
        m_owner.tick = &m_tick;
        m_mgr->TimeAdd(&m_owner, MSG_TestFire, 30);
    }
    void TearDown() override
    {
        if (m_mgr)
            m_mgr->Release();
        if (pgp[hMsgQueue])
            pgp[hMsgQueue]->Release();
        if (m_system)
            m_system->Release();
        InitGPPtrs();
    }
    // Drains the main queue until the owner has fired three times, calling
    // eachTurn before every wait.
    void DrainUntilThreeFired(const std::function<void()>& eachTurn)
    {
        auto* queue = GPObj<IMsgQueue>(hMsgQueue);
        for (int i = 0; i < 100000 && m_owner.fired.size() < 3; ++i) {
            eachTurn();
            queue->MQWait();
            queue->MQDispatch();
        }
    }

    ISystem* m_system = nullptr;
    ITimeMgr* m_mgr = nullptr;
    int m_tick = 0;
    Owner m_owner;
};

TEST_F(TimeMgrChain, RealClockTimerDrivesTimersOnTheDrainingThread)
{
    DrainUntilThreeFired([] {});
    EXPECT_GE(m_owner.fired.size(), 3u);
}

// Plug-ins ask for the table on the main thread while they load, when the
// timer thread already reads the main queue's slot through basekit's own
// pointer to the table: the asking must write nothing that thread reads (the
// thread checker reports it if it does), and every answer is the one table.
TEST_F(TimeMgrChain, AskingForTheTableWhileTheClockRunsLeavesTheTimerThreadsReadsAlone)
{
    int otherTables = 0;
    DrainUntilThreeFired([&otherTables] {
        for (int i = 0; i < 100; ++i)
            if (GetGPAdr() != pgp)
                ++otherTables;
    });
    EXPECT_EQ(otherTables, 0);
    EXPECT_GE(m_owner.fired.size(), 3u);
}

// After a quiet step, the clock timer's thread is told to sleep through the
// steps that will be quiet too; a change lets the hold go.
struct HoldCase {
    const char* what;
    uint32_t interval;   // 0: no timer
    uint32_t hold;       // asked after the first step
};

class TimeMgrHold : public TimeMgrTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(TimeMgrHold, QuietStepsAreHeldUpToTheNextDueTime)
{
    const HoldCase& c = GetParam();
    MainQueue();
    if (c.interval) {
        m_mgr->TimeAdd(&m_owner, MSG_TestFire, c.interval);
        ASSERT_FALSE(m_system->holds.empty());
        EXPECT_EQ(m_system->holds.back(), 0u) << c.what;   // the change let any hold go
        m_system->holds.clear();
    }
    m_mgr->Msg(MSG_TimePostClock, nullptr);
    ASSERT_EQ(m_system->holds.size(), 1u) << c.what;
    EXPECT_EQ(m_system->holds[0], c.hold) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Steps, TimeMgrHold,
                         ::testing::Values(HoldCase{"no timer: until one comes", 0, 1u << 30},
                                           HoldCase{"due at the tenth step: the eight between", 100, 8},
                                           HoldCase{"due at the third step: the one between", 30, 1}));

// Steps the timer thread held and that came before a change count on the
// clock: a timer added after them waits its whole interval from now.
TEST_F(TimeMgrTest, HeldStepsCountOnTheClockBeforeATimerIsAdded)
{
    IMsgQueue* queue = MainQueue();
    m_mgr->Msg(MSG_TimePostClock, nullptr);
    m_system->heldCame = 49;   // half a second slept through
    AddThirtyAndStepToIt(queue);
}

} // namespace
