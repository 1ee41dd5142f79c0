// GET against a real web server on 127.0.0.1: static files, Digest
// authentication and TLS with a certificate of the test CA.
#include "HttpFixture.h"
#include "LighttpdPeer.h"

namespace {

class LighttpdTest : public HttpFixture {
protected:
    // Starts the web server once for the whole suite, and only after the shared fixture's peer has
    // started, because the server serves the peer's folder. The outcome is kept in s_serverUp
    // rather than asserted here, so each test fails on its own in SetUp.
    static void SetUpTestSuite()
    {
        HttpFixture::SetUpTestSuite();
        s_server = new LighttpdPeer();
        // The && short-circuits: if the peer did not start, Start is never called and s_serverUp
        // stays false.
        s_serverUp = s_started && s_server->Start(s_peer->Dir());
    }
    static void TearDownTestSuite()
    {
        // Runs whether or not Start succeeded; the pointer is cleared after deletion so a later
        // suite sees no stale server.
        s_server->Stop();
        delete s_server;
        s_server = nullptr;
        HttpFixture::TearDownTestSuite();
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no request is sent to a
        // server that is not running.
        ASSERT_TRUE(s_serverUp) << "lighttpd did not start";
        HttpFixture::SetUp();
    }
    static LighttpdPeer* s_server;
    static bool s_serverUp;
};

LighttpdPeer* LighttpdTest::s_server = nullptr;
bool LighttpdTest::s_serverUp = false;

TEST_F(LighttpdTest, StaticDigestAndTls)
{
    struct Case {
        const char* name;
        bool tls;
        const char* host;
        const char* path;
        int32_t code;
        std::u16string text;
    };
    const Case cases[] = {
        {"static file", false, "127.0.0.1", "/hello.txt", 0, u"hello from lighttpd"},
        {"missing file", false, "127.0.0.1", "/nothing.txt", 404, u""},
        {"digest with the right password", false, "ann:pw@127.0.0.1", "/secret/file.txt?keep=1", 0,
         u"behind digest"},
        {"digest with a wrong password", false, "ann:nope@127.0.0.1", "/secret/file.txt", 401, u""},
        {"digest without a user", false, "127.0.0.1", "/secret/file.txt", 401, u""},
        {"over TLS", true, "localhost", "/hello.txt", 0, u"hello from lighttpd"},
        {"digest over TLS", true, "ann:pw@localhost", "/secret/file.txt", 0, u"behind digest"},
    };
    for (const Case& c : cases) {
        IData* r = Get(Url(c.tls ? s_server->tls : s_server->plain, c.path, c.tls ? "https" : "http", c.host));
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->DataGetCode(), c.code) << c.name;
        // An empty expected text means the case checks only the code.
        if (!c.text.empty()) {
            EXPECT_EQ(Ascii(TextOf(r)), Ascii(c.text)) << c.name;
        }
    }
}

TEST_F(LighttpdTest, BytesOfABiggerFileOverTls)
{
    IData* r = Get(Url(s_server->tls, "/big.bin", "https", "localhost"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), 0);
    ASSERT_EQ(r->DataGetKind(), DT_ARRAY);
    IArray* a = r->DataGetArray();
    // The byte count must match exactly the size the server was given, so a truncated or padded
    // TLS transfer fails here.
    ASSERT_EQ(a->ArrayCount(), s_server->bigSize);
    const auto* p = static_cast<const uint8_t*>(a->ArrayData());
    for (uint32_t i = 0; i < a->ArrayCount(); ++i)
        ASSERT_EQ(p[i], uint8_t((i * 2654435761u) >> 24)) << i;
}

} // namespace
