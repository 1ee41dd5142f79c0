// The update and news check of one start with the program's own network
// service in slot 43, against a web server the test runs on 127.0.0.1: the
// reply comes back from the service's worker through the main queue.

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ShellFixture.h"
#include "net/WorkerGate.h"
#include "service/CWirehub.h"
#include "update/CUpdateCheck.h"

namespace {

class RealNetOwner : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetReply && check) {
            ++replies;
            check->OnUpdateReply(static_cast<IData*>(parm));
        }
        return nullptr;
    }
    CUpdateCheck* check = nullptr;
    int replies = 0;
};

std::string Info(const std::string& version)
{
    return "[Korvane8]\r\nCurVersion=" + version + "\r\nNewsDate=seen-date\r\nNewsURL=\r\nWin32UpdateURL=\r\n*\r\n";
}

}  // namespace

class UpdateCheckRealNet : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        net = new CWirehub();
        pgp[hWirehub] = net;
        Session()->newsDate->StrSet(u"seen-date");
    }
    void TearDown() override
    {
        check.reset();
        pgp[hWirehub] = nullptr;
        net->Release();
        ShellFixture::TearDown();
    }
    // One start's check, delivered until the service's reply has come (a
    // bound keeps a broken service from hanging the test).
    void RunCheck(const std::u16string& address)
    {
        check = std::make_unique<CUpdateCheck>(&owner, address);
        owner.check = check.get();
        check->BeginUpdateCheck();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((owner.replies == 0 || Gate().Pending() != 0) && std::chrono::steady_clock::now() < end) {
            Deliver();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Deliver();
    }

    LoopbackServer server;
    IMObject* net = nullptr;
    RealNetOwner owner;
    std::unique_ptr<CUpdateCheck> check;
};

TEST_F(UpdateCheckRealNet, ANewerBuildShowsTheNotice)
{
    ASSERT_NE(server.Port(), 0);
    server.SetPage("/info.txt", Info("0382"));
    RunCheck(server.Url("/info.txt"));
    EXPECT_EQ(owner.replies, 1);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(LabelsShowing(u"Korvane build 0382 is available from your system's software packages.").size(), 1u);
}

TEST_F(UpdateCheckRealNet, FailuresShowNothing)
{
    struct Case {
        const char* name;
        std::u16string address;
    };
    server.SetPage("/old.txt", Info("0001"));
    const Case cases[] = {
        {"an older build", server.Url("/old.txt")},
        {"a missing file", server.Url("/missing.txt")},
        {"a port nobody listens on", u"http://127.0.0.1:1/info.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.replies = 0;
        RunCheck(c.address);
        EXPECT_EQ(owner.replies, 1);
        EXPECT_TRUE(LabelsShowing(u"Update Available").empty());
        EXPECT_TRUE(LabelsShowing(u"Korvane build 0001 is available from your system's software packages.").empty());
    }
}
