// The system object's own state, the run's end and the messages it passes on.
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <regex>
#include <string>
#include <thread>

#include "SysTestSupport.h"
#include "hostkit/KeyState.h"
#include "hostkit/Threads.h"

using namespace systest;

namespace {

using SystemState = SysTest;

// Stands in for a core service: notes the order in which it is told of the
// end and released. It stands in for the root lists as well, which the
// system object reaches through their tree view.
class Service : public IDbObject {
public:
    Service(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~Service() override { m_log->push_back("release " + m_name); }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_SysShutdown)
            m_log->push_back("shutdown " + m_name);
        if (id == MSG_DbSendImmediate && static_cast<MSGS_DbSendImmediate*>(parm)->msg == MSG_SysShutdown)
            m_log->push_back("shutdown plug-ins");
        if (id == MSG_DbSendAll)
            m_log->push_back("send all " + std::to_string(static_cast<MSGS_DbSendAll*>(parm)->msg));
        if ((id & MSGC_MASK) == MSGC_LOG)
            m_log->push_back("log " + std::to_string(id));
        return reinterpret_cast<void*>(static_cast<uintptr_t>(42));
    }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// Stands in for the main queue where a test must see what is posted to it;
// it notes into a log that outlives it, since the system object releases it.
class QueueDouble : public IMsgQueue {
public:
    explicit QueueDouble(std::vector<uint32_t>* posts) : m_posts(posts) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MQPost)
            m_posts->push_back(static_cast<MSGS_MQPost*>(parm)->msg);
        return nullptr;
    }

private:
    std::vector<uint32_t>* m_posts;
};

// Posts itself again until it has run a number of times, then stops the loop.
class Repeater : public IMObject {
public:
    void* Msg(uint32_t, void*) override
    {
        if (++runs < stopAfter)
            GPObj<IMsgQueue>(hMsgQueue)->MQPost(this, 0x7777);
        else
            pgp[hSystem]->Msg(MSG_SysStopQueue, nullptr);
        return nullptr;
    }
    int runs = 0;
    int stopAfter = 3;
};

TEST_F(SystemState, FixedAnswers)
{
    ISystem* sys = System();
    EXPECT_EQ(sys->SysInstance(), 0);
    EXPECT_EQ(Send(MSG_SysAnswerOne, nullptr), IM_RTN_TRUE);
    EXPECT_FALSE(sys->SysIsShuttingDown());
    EXPECT_EQ(sys->SysTimerRes(), 10u);
    const std::string version = U8(sys->SysVersionText());
    EXPECT_EQ(version.rfind("version 0381\n", 0), 0u) << version;
    // The last line is the library's build date in the compiler's form
    // ("built Dec 15 2026"); the library may have been built on another day
    // than this test, so the form is checked, not the day.
    EXPECT_TRUE(std::regex_search(version, std::regex("\nbuilt [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}$"))) << version;
    EXPECT_EQ(std::count(version.begin(), version.end(), '\n'), 2);
}

TEST_F(SystemState, MainThread)
{
    ISystem* sys = System();
    EXPECT_TRUE(sys->SysIsMainThread());
    EXPECT_EQ(sys->SysMainThreadId(), hk::CurrentThreadId());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(Send(MSG_SysMainThread, nullptr)), hk::CurrentThreadHandle());
    void* pseudo = Send(MSG_SysThreadPseudoHandle, nullptr);
    bool elsewhere = true;
    void* pseudoElsewhere = nullptr;
    std::thread([&] {
        elsewhere = sys->SysIsMainThread();
        pseudoElsewhere = sys->Msg(MSG_SysThreadPseudoHandle, nullptr);
    }).join();
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(pseudo, pseudoElsewhere);   // the same constant in every thread
}

TEST_F(SystemState, StoredWords)
{
    ISystem* sys = System();
    EXPECT_EQ(sys->SysGetRunState(), 0u);
    sys->SysSetRunState(2);
    EXPECT_EQ(sys->SysGetRunState(), 2u);
    Send(MSG_SysSetInputLang, MsgParm(0x409));
    EXPECT_EQ(sys->SysGetRunState(), 2u);
}

TEST_F(SystemState, AppFlagsNeedTheIdentityRecord)
{
    ISystem* sys = System();
    EXPECT_FALSE(sys->SysTestAppFlags(0xFFFFFFFF));
    struct {
        uint32_t flags;
        const char16_t* shortName;
    } identity{0x1000, u"korvane"};
    pgp[pAppInfo] = reinterpret_cast<IMObject*>(&identity);
    EXPECT_TRUE(sys->SysTestAppFlags(0x1000));
    EXPECT_TRUE(sys->SysTestAppFlags(0x1005));
    EXPECT_FALSE(sys->SysTestAppFlags(5));
    pgp[pAppInfo] = nullptr;
}

TEST_F(SystemState, KeyStateOfTheKeyboard)
{
    ISystem* sys = System();
    EXPECT_FALSE(sys->SysShiftDown());
    hk::SetKeyDown(0xA1, true);   // right Shift
    EXPECT_TRUE(sys->SysShiftDown());
    EXPECT_FALSE(sys->SysCtrlDown());
    hk::SetKeyDown(0xA1, false);
    hk::SetKeyDown(0x11, true);
    EXPECT_TRUE(sys->SysCtrlDown());
    hk::SetKeyDown(0x11, false);
    hk::SetKeyDown(0xA4, true);   // left Alt
    EXPECT_TRUE(sys->SysAltDown());
    hk::SetKeyDown(0xA4, false);
    hk::SetKeyDown('A', true);
    EXPECT_TRUE(sys->SysKeyDown('A'));
    EXPECT_FALSE(sys->SysKeyDown('B'));
    EXPECT_FALSE(sys->SysKeyDown(0x1000));   // no such key
    hk::SetKeyDown('A', false);
    EXPECT_FALSE(sys->SysKeyDown('A'));
}

TEST_F(SystemState, LogMessagesGoToTheLogManager)
{
    std::vector<std::string> log;
    EXPECT_EQ(Send(0x1806, nullptr), nullptr);   // no log manager: nothing
    pgp[hLogMgr] = new Service(&log, "log");
    EXPECT_EQ(Send(0x1806, nullptr), reinterpret_cast<void*>(42));
    EXPECT_EQ(Send(0x18FF, nullptr), reinterpret_cast<void*>(42));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "log 6150");
    pgp[hLogMgr]->Release();
    pgp[hLogMgr] = nullptr;
}

TEST_F(SystemState, StartupDoneTellsEveryControl)
{
    std::vector<std::string> log;
    Send(MSG_SysStartupDone, nullptr);   // no list: nothing to tell
    pgp[hCtlList] = new Service(&log, "controls");
    Send(MSG_SysStartupDone, nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "send all " + std::to_string(MSG_AppStartupDone));
    pgp[hCtlList]->Release();
    pgp[hCtlList] = nullptr;
}

TEST_F(SystemState, QuitWithAQueueOnlyPosts)
{
    IMsgQueue* queue = MakeMsgQueue2(MQTYPE_OWNER);
    ASSERT_NE(queue, nullptr);
    pgp[hMsgQueue] = queue;
    ISystem* sys = System();
    sys->Msg(MSG_SysQuit, nullptr);
    EXPECT_EQ(pgp[hSystem], sys);   // still there until the queue is delivered
    EXPECT_FALSE(sys->SysIsShuttingDown());
    EXPECT_NE(pgp[hServices], nullptr);

    // The shutdown runs now; the end of the system object ends the queue too.
    EXPECT_TRUE(queue->MQDispatch());
    EXPECT_EQ(pgp[hSystem], nullptr);
    EXPECT_EQ(pgp[hServices], nullptr);
    EXPECT_EQ(pgp[hMsgQueue], nullptr);
}

TEST_F(SystemState, ShutdownTellsAndReleasesInOrder)
{
    std::vector<std::string> log;
    auto put = [&](size_t slot, const char* name) { pgp[slot] = new Service(&log, name); };
    put(hCmdMgr, "cmd");
    put(hDocMgr, "doc");
    put(hXPList, "xp");
    put(hApplication, "app");
    put(hSettingsMgr, "settings");
    put(hTimeMgr, "timer");
    put(hLogMgr, "logmgr");
    put(hDbMasterList, "master");
    pgp[hServices]->Release();
    put(hServices, "services");

    System()->Msg(MSG_SysEndLib, nullptr);
    EXPECT_EQ(pgp[hSystem], nullptr);
    const std::vector<std::string> expected = {
        "shutdown cmd", "shutdown doc", "shutdown plug-ins", "shutdown app",
        "release settings", "release app",
        "release timer", "release logmgr", "release services", "release master",
    };
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(hk::TakeQuit());   // a hosted run posts no quit
    // The outer managers are told, not released: their owners release them.
    for (size_t slot : {hCmdMgr, hDocMgr, hXPList}) {
        pgp[slot]->Release();
        pgp[slot] = nullptr;
    }
}

TEST_F(SystemState, QuitWithoutAQueueEndsAtOnceAndPostsTheQuit)
{
    // A system object made with an instance posts the quit as it goes.
    System()->Release();
    ISystem* sys = MakeSystemObject(7);
    EXPECT_EQ(sys->SysInstance(), 7);
    hk::TakeQuit();
    sys->Msg(MSG_SysQuit, nullptr);
    EXPECT_EQ(pgp[hSystem], nullptr);
    EXPECT_EQ(pgp[hServices], nullptr);   // released by the shutdown
    EXPECT_TRUE(hk::TakeQuit());
}

TEST_F(SystemState, QuitWhileShuttingDownOnlyReleases)
{
    // A second reference stands for the one the shutdown's sender holds.
    ISystem* sys = System();
    sys->AddRef();
    sys->Msg(MSG_SysEndLib, nullptr);    // runs the shutdown, drops one reference
    ASSERT_EQ(pgp[hSystem], sys);
    EXPECT_TRUE(sys->SysIsShuttingDown());
    std::vector<uint32_t> posts;
    pgp[hMsgQueue] = new QueueDouble(&posts);
    sys->Msg(MSG_SysQuit, nullptr);      // no second shutdown, no post
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(pgp[hSystem], nullptr);
    EXPECT_EQ(pgp[hMsgQueue], nullptr);  // released with the system object
}

TEST_F(SystemState, QueueLoopRunsUntilStopped)
{
    Send(MSG_SysRunQueue, nullptr);      // no queue: returns at once
    pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
    Repeater r;
    GPObj<IMsgQueue>(hMsgQueue)->MQPost(&r, 0x7777);
    Send(MSG_SysRunQueue, nullptr);
    EXPECT_EQ(r.runs, 3);
}

TEST_F(SystemState, QueueLoopEndsWithTheRun)
{
    pgp[hMsgQueue] = MakeMsgQueue2(MQTYPE_OWNER);
    ISystem* sys = System();
    sys->Msg(MSG_SysQuit, nullptr);      // posts the end
    sys->Msg(MSG_SysRunQueue, nullptr);  // delivers it: the system object is gone
    EXPECT_EQ(pgp[hSystem], nullptr);
    EXPECT_EQ(pgp[hMsgQueue], nullptr);
}

TEST_F(SystemState, TimeAndCounters)
{
    ISystem* sys = System();
    uint64_t now = 0;
    sys->SysGetTime(&now);
    const uint64_t unixNow = static_cast<uint64_t>(std::time(nullptr));
    EXPECT_NEAR(static_cast<double>(now / 10000000ull - 11644473600ull), static_cast<double>(unixNow), 2.0);

    int64_t bias = 1;
    sys->SysTzBias(&bias);
    std::time_t t = std::time(nullptr);
    std::tm local;
    localtime_r(&t, &local);
    EXPECT_EQ(bias, -static_cast<int64_t>(local.tm_gmtoff) * 10000000);

    int64_t c1 = 0, c2 = 0, freq = 0;
    EXPECT_EQ(Send(MSG_SysPerfCounter, &c1), IM_RTN_TRUE);
    EXPECT_EQ(Send(MSG_SysPerfFreq, &freq), IM_RTN_TRUE);
    sys->SysPerfCounter(&c2);
    EXPECT_GT(freq, 0);
    EXPECT_LE(c1, c2);
    EXPECT_EQ(Send(MSG_SysPerfCounter, nullptr), IM_RTN_FALSE);

    EXPECT_EQ(Send(MSG_SysTimerMark, nullptr), IM_RTN_TRUE);
    const int32_t elapsed = sys->SysTimerElapsed();
    EXPECT_GE(elapsed, 0);
    EXPECT_LT(elapsed, 60 * 1000 * 1000);   // microseconds, not some other unit
}

TEST_F(SystemState, TimeZoneBiasFollowsTheZone)
{
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    struct Case {
        const char* tz;
        int64_t minutes;
    };
    // Fixed zones: POSIX offsets are west-positive, as the bias is.
    for (const Case& c : {Case{"UTC0", 0}, Case{"EST5", 300}, Case{"IST-5:30", -330}}) {
        setenv("TZ", c.tz, 1);
        tzset();
        int64_t bias = 0;
        System()->SysTzBias(&bias);
        EXPECT_EQ(bias, c.minutes * 600000000) << c.tz;
    }
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(SystemState, MachineQueries)
{
    ISystem* sys = System();
    MSGS_SysMemStatus st{};
    const uint32_t load = sys->SysMemStatus(&st);
    EXPECT_EQ(st.length, 127u);
    EXPECT_EQ(st.memoryLoad, load);
    EXPECT_LE(load, 100u);
    EXPECT_GT(st.totalPhys, 0u);
    EXPECT_LE(st.availPhys, st.totalPhys);
    EXPECT_GE(st.totalPageFile, st.totalPhys);
    EXPECT_LE(st.availVirtual, st.totalVirtual);
    EXPECT_LE(sys->SysMemStatus(nullptr), 100u);

    char16_t name[kSysPathMax] = {u'?'};
    sys->SysComputerName(name);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(U8(name), host);

    const uint32_t ip = sys->SysIPTable();
    EXPECT_NE(ip, 0x7F000001u);
    EXPECT_EQ(sys->SysIPTable(), ip);   // kept

    uint8_t macs[6 * 8];
    const uint32_t all = sys->SysAdapters(macs, sizeof macs);
    EXPECT_LE(all, 8u);
    EXPECT_LE(sys->SysAdapters(macs, 11), 1u);   // room for one
    EXPECT_EQ(sys->SysAdapters(macs, 5), 0u);    // room for none
    EXPECT_EQ(sys->SysAdapters(nullptr, 60), 0u);
}

} // namespace
