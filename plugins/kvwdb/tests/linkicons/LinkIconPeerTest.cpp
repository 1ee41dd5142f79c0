// Site icons fetched for real: the network service over TLS from a
// loopback web site the suite starts and stops (python3, with a test CA
// made with the openssl tool and trusted through SSL_CERT_FILE). An icon
// is cached and saved with the drawing; an HTML page or a missing icon is
// not taken and not asked for again; a link read from a file asks nothing
// until its drawing allows events; a drag asks once.
#include "../support/KvwDocFixture.h"
#include "../support/KvwIconSite.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../file/CommonSheetDouble.h"
#include "basekit/attributes/IAtrMgr.h"
#include "basekit/attributes/IRefList.h"
#include "basekit/protocol/NetMsgs.h"
#include "entities/xlink/CKvwXLink.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "net/WorkerGate.h"
#include "service/CWirehub.h"

namespace {

using IconSite = KvwIconSite;

class LinkIcons : public KvwDocFixture {
protected:
    static void SetUpTestSuite()
    {
        s_tools = KvwIconSite::ToolsFound();
        if (!s_tools)
            return;
        s_site = new IconSite();
        s_started = s_site->Start(KV_ICON_PEER);
    }
    static void TearDownTestSuite()
    {
        if (s_site)
            s_site->Stop();
        delete s_site;
        s_site = nullptr;
    }
    void SetUp() override
    {
        if (!s_tools)
            GTEST_SKIP() << "python3 and openssl are needed for the loopback site";
        ASSERT_TRUE(s_started) << "the loopback site (python3 and openssl) did not start";
        KvwDocFixture::SetUp();
        m_queue = MakeMsgQueue2(MQTYPE(7));   // drained by the test alone
        pgp[hMsgQueue] = m_queue;
        pgp[hMetadata] = MakeMetadata();
        pgp[hRefList] = MakeRefList(64);
        // The reader makes the links' events through the attribute registry.
        IAtrMgr* registry = MakeAtrMgr();
        AtrRegisterMakers(registry);
        pgp[hAtrMgr] = registry;
        net = new CWirehub();
        pgp[hWirehub] = net;
    }
    void TearDown() override
    {
        if (!net) {
            KvwDocFixture::TearDown();
            return;
        }
        WaitFor([] { return Gate().Pending() == 0; });
        Gate().JoinRetired();
        m_queue->MQDispatch();
        for (CKvwFile* d : m_docs)
            d->Release();
        m_docs.clear();
        pgp[hWirehub] = nullptr;
        net->Release();
        net = nullptr;
        for (size_t slot : {size_t{hAtrMgr}, size_t{hMetadata}, size_t{hRefList}}) {
            if (pgp[slot])
                pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
        pgp[hMsgQueue] = nullptr;
        m_queue->Release();
        KvwDocFixture::TearDown();
    }
    // Drains the main queue until done() holds, within a bound.
    template <class Done>
    bool WaitFor(Done done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            m_queue->MQDispatch();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool Answered(CKvwXLink* link)
    {
        return WaitFor([link] { return link->PendingRef() == 0; });
    }
    CKvwFile* Drawing()
    {
        m_docs.push_back(new KvwCommonSheetFile());
        SetUpNewDrawing(m_docs.back());
        return m_docs.back();
    }
    CKvwXLink* WebLink(CKvwFile* d, int port)
    {
        ObjRef<IStr> url(MakeStr(IconSite::Page(port).c_str()));
        GPOINT2D at{1, 2};
        return CKvwXLink::From(MakeXLinkFromUrl(d, &at, nullptr, url.Get(), nullptr, nullptr, nullptr, nullptr));
    }
    // The drawing written and read back into a new one.
    CKvwFile* Reopened(CKvwFile* d)
    {
        IArray* image = BuildDrawingImage(d, 49);
        EXPECT_NE(image, nullptr);
        if (!image)
            return nullptr;
        CKvwFile* back = new KvwCommonSheetFile();
        m_docs.push_back(back);
        EXPECT_TRUE(ReadDrawingImage(back, static_cast<const uint8_t*>(image->ArrayData()), image->ArrayCount()));
        image->Release();
        return back;
    }
    static CKvwXLink* FirstLink(CKvwFile* d)
    {
        std::vector<IMObject*> lists{d->DocGetEntList()};
        for (size_t i = 0; i < lists.size(); ++i) {
            IMObject* list = lists[i];
            auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
            for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o && o != end;
                 o = static_cast<IMObject*>(o->Msg(MSG_DbNextMain, nullptr))) {
                if (auto* link = CKvwXLink::From(o))
                    return link;
                if (MsgBool(o->Msg(MSG_DbAskIsSheet, nullptr)))
                    lists.push_back(o);
            }
        }
        return nullptr;
    }
    std::vector<std::string> Asked() { return s_site->Requests(); }
    size_t AskedNow() { return Asked().size(); }

    static IconSite* s_site;
    static bool s_started;
    static bool s_tools;
    CWirehub* net = nullptr;

private:
    IMsgQueue* m_queue = nullptr;
    std::vector<CKvwFile*> m_docs;
};

IconSite* LinkIcons::s_site = nullptr;
bool LinkIcons::s_started = false;
bool LinkIcons::s_tools = false;

}  // namespace

// The icon arrives over TLS, is cached, is saved with the drawing and
// comes back with it without a further request.
TEST_F(LinkIcons, IconIsCachedAndSavedWithTheDrawing)
{
    const size_t before = AskedNow();
    CKvwFile* d = Drawing();
    CKvwXLink* link = WebLink(d, s_site->icon);
    ASSERT_NE(link, nullptr);
    EXPECT_NE(link->PendingRef(), 0u) << "a link made here asks at once";
    ASSERT_TRUE(Answered(link));
    ASSERT_NE(link->Image(), nullptr);
    const IMGBITS* bits = link->Image()->ImgGetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->width, 16u);
    EXPECT_NE(link->CacheIndex(), 0u);
    EXPECT_EQ(link->Flags() & kXLinkIconAsked, 0u);
    const std::vector<std::string> asked = Asked();
    ASSERT_EQ(asked.size(), before + 1);
    EXPECT_EQ(asked.back(), "icon /favicon.ico");

    CKvwFile* back = Reopened(d);
    ASSERT_NE(back, nullptr);
    back->Msg(MSG_DocAllowEvents, MsgParm(1));
    CKvwXLink* again = FirstLink(back);
    ASSERT_NE(again, nullptr);
    again->Msg(MSG_EntDataChanged, nullptr);
    EXPECT_NE(again->Image(), nullptr) << "the icon comes back from the drawing's own cache";
    EXPECT_EQ(again->PendingRef(), 0u) << "a cached icon is not asked for";
    EXPECT_EQ(AskedNow(), before + 1);
}

// A site that answers with a page, or without an icon, gives no icon; the
// link does not ask again on its next change.
TEST_F(LinkIcons, APageOrAMissingIconIsNotTakenNorAskedAgain)
{
    const struct {
        const char* what;
        int IconSite::*port;
        const char* asked;
    } cases[] = {
        {"an HTML page", &IconSite::html, "html /favicon.ico"},
        {"no icon (404)", &IconSite::missing, "missing /favicon.ico"},
    };
    for (const auto& c : cases) {
        const size_t before = AskedNow();
        CKvwXLink* link = WebLink(Drawing(), s_site->*c.port);
        ASSERT_NE(link, nullptr);
        ASSERT_TRUE(Answered(link)) << c.what;
        EXPECT_EQ(link->Image(), nullptr) << c.what;
        EXPECT_NE(link->Flags() & kXLinkIconAsked, 0u) << c.what;
        for (int i = 0; i < 3; ++i)
            link->Msg(MSG_EntDataChanged, nullptr);
        EXPECT_EQ(link->PendingRef(), 0u) << c.what << ": not asked again";
        const std::vector<std::string> asked = Asked();
        ASSERT_EQ(asked.size(), before + 1) << c.what;
        EXPECT_EQ(asked.back(), c.asked);
    }
}

// A link read from a drawing asks no site until the drawing allows its
// events; then it asks once and shows the icon.
TEST_F(LinkIcons, LinkFromAFileWaitsForTheAllowance)
{
    // Saved without a network service: the link has asked nobody.
    pgp[hWirehub] = nullptr;
    CKvwFile* d = Drawing();
    ASSERT_NE(WebLink(d, s_site->icon), nullptr);
    pgp[hWirehub] = net;
    const size_t before = AskedNow();

    CKvwFile* back = Reopened(d);
    ASSERT_NE(back, nullptr);
    CKvwXLink* link = FirstLink(back);
    ASSERT_NE(link, nullptr);
    for (int i = 0; i < 3; ++i)
        link->Msg(MSG_EntDataChanged, nullptr);
    EXPECT_EQ(link->PendingRef(), 0u) << "nothing is sent before the allowance";
    EXPECT_EQ(Gate().Pending(), 0);

    back->Msg(MSG_DocAllowEvents, MsgParm(1));
    link->Msg(MSG_EntDataChanged, nullptr);
    EXPECT_NE(link->PendingRef(), 0u);
    ASSERT_TRUE(Answered(link));
    EXPECT_NE(link->Image(), nullptr);
    const std::vector<std::string> asked = Asked();
    ASSERT_EQ(asked.size(), before + 1);
    EXPECT_EQ(asked.back(), "icon /favicon.ico");
}

// A drag changes the link a hundred times while its request is out: the
// site is asked once.
TEST_F(LinkIcons, ADragAsksOnce)
{
    const size_t before = AskedNow();
    CKvwXLink* link = WebLink(Drawing(), s_site->icon);
    ASSERT_NE(link, nullptr);
    const uint32_t ref = link->PendingRef();
    EXPECT_NE(ref, 0u);
    for (int i = 0; i < 100; ++i) {
        GPOINT2D at{double(i), 2};
        MDMObjSetData(link, u"origin", &at, MDT_PT2);
        EXPECT_EQ(link->PendingRef(), ref);
    }
    ASSERT_TRUE(Answered(link));
    EXPECT_NE(link->Image(), nullptr);
    for (int i = 0; i < 100; ++i) {
        GPOINT2D at{double(i), 3};
        MDMObjSetData(link, u"origin", &at, MDT_PT2);
    }
    EXPECT_EQ(link->PendingRef(), 0u);
    EXPECT_EQ(AskedNow(), before + 1);
}
