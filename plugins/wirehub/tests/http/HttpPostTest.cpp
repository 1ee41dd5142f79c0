// Uploads and prepared requests against the loopback peer.
#include <fstream>

#include "HttpFixture.h"
#include "basekit/attributes/IRefList.h"
#include "http/CURLObj.h"

namespace {

class HttpPostTest : public HttpFixture {
protected:
    // Like Get, but posts MSG_NetHTTPPostUpload; when bytes is null the file at path is read,
    // otherwise path supplies only the file name.
    IData* Upload(const std::u16string& url, const char16_t* path, IArray* bytes)
    {
        const size_t before = catcher.replies.size();
        MSGS_NetHTTPPostUpload m{url.c_str(), &catcher, path, bytes, MakeData()};
        EXPECT_EQ(MsgU32(net->Msg(MSG_NetHTTPPostUpload, &m)), 1u);
        EXPECT_TRUE(WaitFor([&] { return catcher.replies.size() > before; }));
        return catcher.replies.size() > before ? catcher.replies.back() : nullptr;
    }
    IData* Prepared(const std::u16string& url, const std::string& request)
    {
        const size_t before = catcher.replies.size();
        // The URL string becomes a URL object; const_cast only because the message takes a
        // non-const pointer.
        auto* u = static_cast<IMObject*>(net->Msg(MSG_NetURLNew, const_cast<char16_t*>(url.c_str())));
        const std::u16string wide(request.begin(), request.end());
        // ObjRef holds the request text for the length of the call.
        ObjRef<IStr> text(MakeStr(wide.c_str(), uint32_t(wide.size())));
        MSGS_NetHTTPRequest m{u, text.Get(), &catcher, MakeData()};
        EXPECT_EQ(MsgU32(net->Msg(MSG_NetHTTPRequest, &m)), 1u);
        EXPECT_TRUE(WaitFor([&] { return catcher.replies.size() > before; }));
        return catcher.replies.size() > before ? catcher.replies.back() : nullptr;
    }
};

TEST_F(HttpPostTest, UploadSendsOneMultipartFile)
{
    // The zero byte right after "PK" ends the echoed text there.
    const uint8_t bytes[] = {'P', 'K', 0, 1, 0xFF};
    IArray* file = MakeArrayCopy(bytes, sizeof bytes);
    IData* r = Upload(Url(P().plain, "/echo.txt"), u"/home/someone/plan.kvdwg", file);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), 0);
    // The echo is text up to the first zero byte: the request and the
    // part head, then "PK".
    const std::string sent = Ascii(TextOf(r));
    // The boundary is fixed: the request must carry exactly this one.
    const std::string b = "---------------------------41184676334";
    EXPECT_EQ(sent.rfind("POST /echo.txt HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=" +
                             b + "\r\n",
                         0),
              0u)
        << sent;
    const std::string head = "--" + b + "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"plan.kvdwg\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\n";
    const std::string tail = "\r\n--" + b + "\r\nContent-Disposition: form-data; name=\"upload\"\r\n\r\nUpload\r\n--" +
                             b + "--\r\n";
    // Content-Length covers the whole multipart body: part head, the 5 file bytes and the closing
    // form field with its final boundary.
    EXPECT_NE(sent.find("Content-Length: " + std::to_string(head.size() + tail.size() + sizeof bytes) + "\r\n"),
              std::string::npos);
    // The part head must follow the header's blank line directly.
    EXPECT_NE(sent.find("\r\n\r\n" + head + "PK"), std::string::npos) << sent;
}

TEST_F(HttpPostTest, UploadReadsTheFileAndReportsAnErrorPage)
{
    const std::string path = s_peer->Dir() + "/upload me.txt";
    // The space in the file name must reach the part header unchanged.
    std::ofstream(path) << "file text";
    const std::u16string wide(path.begin(), path.end());
    IData* r = Upload(Url(P().plain, "/upload-error"), wide.c_str(), nullptr);
    ASSERT_TRUE(r);
    // The error page's body is still delivered as text next to NETERR_UPLOADERROR.
    EXPECT_EQ(r->DataGetCode(), NETERR_UPLOADERROR);
    EXPECT_EQ(TextOf(r), u"An Error happened");

    r = Upload(Url(P().plain, "/echo.txt"), wide.c_str(), nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), 0);
    EXPECT_NE(Ascii(TextOf(r)).find("filename=\"upload me.txt\"\r\nContent-Type: application/octet-stream\r\n\r\n"
                                    "file text\r\n"),
              std::string::npos);
}

TEST_F(HttpPostTest, UploadRefusals)
{
    // An unreadable file ends before a connection is made; so does a name
    // that would break the part's header.
    IData* r = Upload(Url(P().plain, "/echo.txt"), u"/no/such/file.bin", nullptr);
    ASSERT_TRUE(r);
    // Only a nonzero code is required for the missing file, with no payload.
    EXPECT_NE(r->DataGetCode(), 0);
    EXPECT_EQ(r->DataGetKind(), DT_NONE);
    // A double quote would end the quoted filename early; CR LF below would start a new header
    // line.
    r = Upload(Url(P().plain, "/echo.txt"), u"/tmp/a\"b.bin", MakeArrayCopy(reinterpret_cast<const uint8_t*>("x"), 1));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), NETERR_NOTALLOWED);
    r = Upload(Url(P().plain, "/echo.txt"), u"/tmp/a\r\nb.bin", MakeArrayCopy(reinterpret_cast<const uint8_t*>("x"), 1));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), NETERR_NOTALLOWED);
}

TEST_F(HttpPostTest, UploadAnswersDigestWithPost)
{
    // The peer checks the answer for the method it was sent with.
    IData* r = Upload(Url(P().plain, "/secret/file.txt?x=1", "http", "ann:pw@127.0.0.1"), u"a.bin",
                      MakeArrayCopy(reinterpret_cast<const uint8_t*>("abc"), 3));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), 0);
    EXPECT_EQ(TextOf(r), u"secret ok");
}

TEST_F(HttpPostTest, PreparedRequests)
{
    IData* r = Prepared(Url(P().plain, "/hello.txt"), "GET /hello.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), 0);
    EXPECT_EQ(TextOf(r), u"hello world");

    r = Prepared(Url(P().plain, "/missing.txt"), "GET /missing.txt HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), 404);

    // A second request hidden behind the first is not sent.
    r = Prepared(Url(P().plain, "/hello.txt"),
                 "GET /hello.txt HTTP/1.1\r\nHost: a\r\n\r\nGET /secret/file.txt HTTP/1.1\r\nHost: a\r\n\r\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), NETERR_NOTALLOWED);
    // A request without its closing blank line is refused too.
    r = Prepared(Url(P().plain, "/hello.txt"), "GET /hello.txt HTTP/1.1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), NETERR_NOTALLOWED);
}

TEST_F(HttpPostTest, ReplyByReferenceNumber)
{
    // Without a reply object the reference list names the receiver.
    class RefList : public IMObject {
    public:
        void* Msg(uint32_t id, void* parm) override
        {
            // Only number 7 resolves; any other number finds no receiver.
            return id == MSG_RefListGet && MsgU32(parm) == 7 ? target : nullptr;
        }
        IMObject* target = nullptr;
    };
    RefList refs;
    refs.target = &catcher;
    // The slot is cleared again before refs, a local object, goes out of scope.
    pgp[hRefList] = &refs;
    const std::u16string url = Url(P().plain, "/hello.txt");
    // No receiver object, only reference number 7.
    MSGS_NetHTTPGet get{url.c_str(), nullptr, MakeData(), 7};
    net->Msg(MSG_NetHTTPGet, &get);
    EXPECT_TRUE(WaitFor([&] { return catcher.replies.size() == 1; }));
    // A number nobody answers to: the result is let go, nothing arrives.
    MSGS_NetHTTPGet lost{url.c_str(), nullptr, MakeData(), 8};
    net->Msg(MSG_NetHTTPGet, &lost);
    // Pending() reaching 0 means no worker is left, so the lost request has ended.
    EXPECT_TRUE(WaitFor([] { return Gate().Pending() == 0; }));
    pgp[hRefList] = nullptr;
    ASSERT_EQ(catcher.replies.size(), 1u);
    EXPECT_EQ(TextOf(catcher.replies[0]), u"hello world");
}

// The number is looked up when the reply is delivered: a receiver that
// gave its number back after the worker finished, before the main queue
// delivered the reply, hears nothing, and the result is let go.
TEST_F(HttpPostTest, ReplyFindsOnlyAReceiverStillNamedAtDelivery)
{
    IRefList* refs = MakeRefList(16);
    ASSERT_NE(refs, nullptr);
    pgp[hRefList] = refs;
    const std::u16string url = Url(P().plain, "/hello.txt");
    const struct {
        const char* what;
        bool givenBack;
        size_t replies;
    } cases[] = {
        {"still named", false, 1},
        {"given back before delivery", true, 0},
    };
    for (const auto& c : cases) {
        catcher.Clear();
        // 0 is never a valid number, hence the check.
        const uint32_t ref = refs->RefListAdd(&catcher);
        ASSERT_NE(ref, 0u);
        MSGS_NetHTTPGet get{url.c_str(), nullptr, MakeData(), ref};
        net->Msg(MSG_NetHTTPGet, &get);
        // The worker finishes, and has posted, before anything is delivered.
        while (Gate().Pending() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (c.givenBack)
            refs->RefListRemove(ref);
        // When zero replies are expected this is met at once.
        EXPECT_TRUE(WaitFor([&] { return catcher.replies.size() >= c.replies; })) << c.what;
        int rounds = 0;   // what waits is delivered
        // The predicate turns true on its fourth call, giving queued deliveries several rounds to
        // arrive.
        WaitFor([&] { return ++rounds > 3; });
        EXPECT_EQ(catcher.replies.size(), c.replies) << c.what;
        if (!c.givenBack)
            refs->RefListRemove(ref);
    }
    pgp[hRefList] = nullptr;
    // Released only after the global slot no longer points at it.
    refs->Release();
}

} // namespace
