// The update and news check of one start against a web server the test
// runs on 127.0.0.1: which notice a reply shows, what it leaves in the
// session, which page the notice may open, and that replies that were not
// asked for, failures and a missing network service change nothing.

#include <memory>
#include <string>

#include "ShellFixture.h"
#include "basekit/core/GPShared.h"
#include "update/CUpdateCheck.h"

namespace {

// The application as the check sees it: it passes the replies and the
// notice's answer on, as the real one does.
class CheckOwner : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_NetReply && check)
            check->OnUpdateReply(static_cast<IData*>(parm));
        if (id == MSG_DlgAskResult && check)
            check->OnAskResult(static_cast<const MSGS_DlgAskResult*>(parm));
        return nullptr;
    }
    CUpdateCheck* check = nullptr;
};

const std::u16string kUpdateNotice = u"Korvane build 0382 is available from your system's software packages.";
const std::u16string kNewsNotice = u"There is news about Korvane.";

std::string InfoFile(const std::string& version, const std::string& date, const std::string& newsUrl,
                     const std::string& updateUrl)
{
    return "junk\r\n[Korvane8]\r\nCurVersion=" + version + "\r\nNewsDate=" + date + "\r\nNewsURL=" + newsUrl +
           "\r\nWin32UpdateURL=" + updateUrl + "\r\n*\r\n";
}

}  // namespace

class UpdateCheck : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        pgp[hWirehub] = &net;
        Session()->newsDate->StrSet(u"seen-date");
    }
    void TearDown() override
    {
        check.reset();
        ShellFixture::TearDown();
    }
    // One start's check against the server's information file.
    void RunCheck(const std::string& info, const std::u16string& address = u"")
    {
        server.SetPage("/info.txt", info);
        check = std::make_unique<CUpdateCheck>(&owner, address.empty() ? server.Url("/info.txt") : address);
        owner.check = check.get();
        check->BeginUpdateCheck();
        Deliver();
    }
    // The notice's dialog control, when exactly one notice with the text is open.
    static IMObject* Notice(const std::u16string& text)
    {
        const std::vector<IMObject*> labels = LabelsShowing(text);
        return labels.size() == 1 ? static_cast<IMObject*>(labels[0]->Msg(MSG_DbParent, nullptr)) : nullptr;
    }
    // Presses the notice's first button with the window manager recording
    // what it is asked to open.
    std::vector<std::u16string> PressOpenPage(IMObject* notice)
    {
        // The timer thread's clock posts read the slot to wake the window
        // manager: the recorder is swapped in as the program swaps the slot,
        // and waited for, before it goes, by a wake-up that read it.
        IMObject* real = GPAcquire(hWinMgr);
        ShellOpenRecorder recorder(real);
        GPPublish(hWinMgr, &recorder);
        Click(static_cast<IMObject*>(notice->Msg(MSG_DbFindChildId, MsgParm(120))));
        Deliver();
        GPPublish(hWinMgr, real);
        if (auto* mq = GPObj<IMsgQueue>(hMsgQueue))
            mq->MQCancel(&recorder, 0);
        return recorder.opened;
    }
    std::u16string SeenDate() { return Session()->newsDate->StrText(); }

    LoopbackServer server;
    NetDouble net;
    CheckOwner owner;
    std::unique_ptr<CUpdateCheck> check;
};

TEST_F(UpdateCheck, ANewerBuildShowsOneNoticeAndNoNews)
{
    ASSERT_NE(server.Port(), 0);
    for (const char* version : {"0382", "1000"}) {
        SCOPED_TRACE(version);
        RunCheck(InfoFile(version, "new-date", "https://127.0.0.1/news.html", ""));
        ASSERT_EQ(net.tags.size(), 1u);
        EXPECT_EQ(net.tags[0], 1u);
        const std::u16string text = std::string(version) == "0382"
                                        ? kUpdateNotice
                                        : u"Korvane build 1000 is available from your system's software packages.";
        IMObject* notice = Notice(text);
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(LabelsShowing(kNewsNotice).empty());
        EXPECT_EQ(SeenDate(), u"seen-date");
        notice->Msg(MSG_CtlReqDlgEnd, nullptr);
        Deliver();
        net.tags.clear();
        net.urls.clear();
    }
}

TEST_F(UpdateCheck, NoUpdaterIsEverAskedForWhateverTheUpdateAddressSays)
{
    // Each of the three roads of a newer build: a page, an updater the old
    // design would have fetched and stored, and none. The only request is
    // the information file's.
    server.SetPage("/update.exe", "#!/bin/sh\n");
    const std::u16string updater = server.Url("/update.exe");
    const std::string roads[] = {"https://127.0.0.1/update.HTML", std::string(updater.begin(), updater.end()), ""};
    int requests = 0;
    for (const std::string& update : roads) {
        SCOPED_TRACE(update);
        RunCheck(InfoFile("0382", "seen-date", "", update));
        ++requests;
        EXPECT_EQ(server.Requests(), requests);
        ASSERT_EQ(net.urls.size(), 1u);
        EXPECT_EQ(net.urls[0], server.Url("/info.txt"));
        IMObject* notice = Notice(kUpdateNotice);
        ASSERT_NE(notice, nullptr);
        notice->Msg(MSG_CtlReqDlgEnd, nullptr);
        Deliver();
        net.urls.clear();
        net.tags.clear();
    }
}

TEST_F(UpdateCheck, NewNewsIsStoredAndShownOnceAndTheSameDateShowsNothing)
{
    const std::string page = "https://127.0.0.1/news.html";
    RunCheck(InfoFile("0381", "2026-12-01", page, ""));
    EXPECT_EQ(SeenDate(), u"2026-12-01");
    IMObject* notice = Notice(kNewsNotice);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(LabelsShowing(kUpdateNotice).empty());
    const std::vector<std::u16string> opened = PressOpenPage(notice);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], u"https://127.0.0.1/news.html");

    // The next start: the same date, told in another case.
    RunCheck(InfoFile("0300", "2026-12-01", page, ""));
    EXPECT_TRUE(LabelsShowing(kNewsNotice).empty());
    EXPECT_EQ(SeenDate(), u"2026-12-01");
}

TEST_F(UpdateCheck, NewsWhosePageMayNotBeOfferedIsStoredButNotShown)
{
    RunCheck(InfoFile("0381", "2026-12-02", "http://127.0.0.1/news.html", ""));
    EXPECT_EQ(SeenDate(), u"2026-12-02");
    EXPECT_TRUE(LabelsShowing(kNewsNotice).empty());
}

TEST_F(UpdateCheck, AnUpdatePageThatMayNotBeOfferedLeavesCloseAlone)
{
    const std::string cases[] = {
        "http://127.0.0.1/update.html", "https://other.example/update.html", "https://127.0.0.1@other/",
        "file:///usr/bin/xterm",        "https://127.0.0.1:8443/update.html",
    };
    for (const std::string& url : cases) {
        SCOPED_TRACE(url);
        RunCheck(InfoFile("0382", "seen-date", "", url));
        IMObject* notice = Notice(kUpdateNotice);
        ASSERT_NE(notice, nullptr);
        // Even a press where the hidden button sat opens nothing; it ends
        // the notice.
        EXPECT_TRUE(PressOpenPage(notice).empty());
    }
    RunCheck(InfoFile("0382", "seen-date", "", "https://127.0.0.1/update.html"));
    IMObject* notice = Notice(kUpdateNotice);
    ASSERT_NE(notice, nullptr);
    const std::vector<std::u16string> opened = PressOpenPage(notice);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], u"https://127.0.0.1/update.html");
}

TEST_F(UpdateCheck, FailuresAndRepliesNotAskedForChangeNothing)
{
    const std::string newer = InfoFile("0382", "new-date", "https://127.0.0.1/n", "");
    // A 404, and a port nobody listens on.
    RunCheck(newer, server.Url("/missing.txt"));
    EXPECT_EQ(net.urls.size(), 1u);
    int dead = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&a), len), 0);
    ASSERT_EQ(getsockname(dead, reinterpret_cast<sockaddr*>(&a), &len), 0);
    const std::string deadUrl = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/info.txt";
    RunCheck(newer, std::u16string(deadUrl.begin(), deadUrl.end()));
    close(dead);
    EXPECT_EQ(net.urls.size(), 2u);
    EXPECT_TRUE(LabelsShowing(kUpdateNotice).empty());
    EXPECT_EQ(SeenDate(), u"seen-date");

    // While the request is in flight, a data object it does not carry
    // arrives, with a newer build in it; then the request's own reply, with
    // nothing new.
    server.SetPage("/info.txt", InfoFile("0300", "seen-date", "", ""));
    check = std::make_unique<CUpdateCheck>(&owner, server.Url("/info.txt"));
    owner.check = check.get();
    check->BeginUpdateCheck();
    const std::u16string wide(newer.begin(), newer.end());
    ObjRef<IData> stranger(MakeStrData(wide.c_str()));
    stranger->DataSetTag(1);
    owner.Msg(MSG_NetReply, stranger.Get());
    Deliver();
    // And once more after the request ended.
    owner.Msg(MSG_NetReply, stranger.Get());
    EXPECT_TRUE(LabelsShowing(kUpdateNotice).empty());
    EXPECT_TRUE(LabelsShowing(kNewsNotice).empty());
    EXPECT_EQ(SeenDate(), u"seen-date");
}

TEST_F(UpdateCheck, AnInformationFileOverTheLimitIsDropped)
{
    const std::string newer = InfoFile("0382", "new-date", "https://127.0.0.1/n", "");
    RunCheck(newer + std::string(CUpdateCheck::kMaxInfoUnits, 'x'));
    EXPECT_TRUE(LabelsShowing(kUpdateNotice).empty());
    // The same text within the limit shows the notice.
    RunCheck(newer);
    EXPECT_EQ(LabelsShowing(kUpdateNotice).size(), 1u);
}

TEST_F(UpdateCheck, WithoutANetworkServiceOrAnAddressNothingIsAsked)
{
    pgp[hWirehub] = nullptr;
    RunCheck(InfoFile("0382", "new-date", "https://127.0.0.1/n", ""));
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(LabelsShowing(kUpdateNotice).empty());

    pgp[hWirehub] = &net;
    server.SetPage("/info.txt", InfoFile("0382", "new-date", "https://127.0.0.1/n", ""));
    for (const std::u16string address : {u"", u"file:///etc/hosts", u"http://user@127.0.0.1/info.txt"}) {
        CUpdateCheck idle(&owner, address);
        idle.BeginUpdateCheck();
        Deliver();
    }
    EXPECT_TRUE(net.urls.empty());
    EXPECT_EQ(server.Requests(), 0);
}

TEST_F(UpdateCheck, TheCheckRunsOncePerStart)
{
    RunCheck(InfoFile("0300", "seen-date", "", ""));
    check->BeginUpdateCheck();
    Deliver();
    EXPECT_EQ(net.urls.size(), 1u);
}
