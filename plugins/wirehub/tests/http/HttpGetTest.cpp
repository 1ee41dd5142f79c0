// GET requests against the loopback peer: what each kind of answer, good
// or hostile, becomes in the reply, over HTTP and over HTTPS.
#include <cstdio>

#include "HttpFixture.h"

namespace {

class HttpGetTest : public HttpFixture {};

// Plain and Tls pick the peer's plain and good TLS ports; WrongName and Untrusted pick two TLS
// ports whose certificates the client must refuse, so both expect NETERR_SECURE.
enum class Srv { Plain, Tls, WrongName, Untrusted };

struct GetCase {
    const char* name;
    Srv server;
    const char* scheme;
    const char* host;
    std::string rest;
    // 0 on success, the HTTP status when the server answered with one, or a NETERR_ value when the
    // request failed or was refused before sending.
    int32_t code;
    // DT_NONE when no payload is expected; text is then not compared.
    DATATYPE kind;
    std::u16string text;        // the payload as text, when kind is a string
    std::u16string errorText;   // the error text ("" for none)
};

// Rows run in order against the one shared peer. A 301 with Location reports the location as the
// error text with no payload, while a 301 without one keeps its body; an undecodable .png keeps
// its raw bytes as text next to NETERR_IMAGEDECODE; CR, LF or a blank in the URL and schemes other
// than http and https are refused with NETERR_NOTALLOWED.
const GetCase kGets[] = {
    {"plain text", Srv::Plain, "http", "127.0.0.1", "/hello.txt", 0, DT_STRING, u"hello world", u""},
    {"chunked body", Srv::Plain, "http", "127.0.0.1", "/chunked.txt", 0, DT_STRING, u"Wikipedia", u""},
    {"keep-alive without length", Srv::Plain, "http", "127.0.0.1", "/keepalive.txt", 0, DT_STRING,
     u"until the close", u""},
    {"301 reports its location", Srv::Plain, "http", "127.0.0.1", "/moved", 301, DT_NONE, u"",
     u"http://127.0.0.1/new"},
    {"301 without Location", Srv::Plain, "http", "127.0.0.1", "/moved-noloc", 301, DT_STRING, u"gone", u""},
    {"huge header", Srv::Plain, "http", "127.0.0.1", "/huge-header", NETERR_TOOLARGE, DT_NONE, u"", u""},
    {"huge body", Srv::Plain, "http", "127.0.0.1", "/big-body.bin", NETERR_TOOLARGE, DT_NONE, u"", u""},
    {"page at an image path", Srv::Plain, "http", "127.0.0.1", "/page.png", 0, DT_STRING,
     u"<!DOCTYPE html><p>moved</p>", u""},
    {"undecodable image", Srv::Plain, "http", "127.0.0.1", "/bad.png", NETERR_IMAGEDECODE, DT_STRING,
     u"\u0089PNGgarbage!", u""},
    {"closed after the header", Srv::Plain, "http", "127.0.0.1", "/close-after-header", 0, DT_NONE, u"", u""},
    {"not found", Srv::Plain, "http", "127.0.0.1", "/missing.txt", 404, DT_STRING, u"nope", u""},
    {"digest answered", Srv::Plain, "http", "ann:pw@127.0.0.1", "/secret/file.txt?x=1", 0, DT_STRING,
     u"secret ok", u""},
    {"digest refused twice", Srv::Plain, "http", "ann:bad@127.0.0.1", "/secret/file.txt?x=1", 401, DT_STRING,
     u"denied", u""},
    {"401 without user", Srv::Plain, "http", "127.0.0.1", "/secret/file.txt", 401, DT_STRING, u"denied", u""},
    {"401 with empty password", Srv::Plain, "http", "ann:@127.0.0.1", "/secret/file.txt", 401, DT_STRING,
     u"denied", u""},
    {"ftp scheme", Srv::Plain, "ftp", "127.0.0.1", "/hello.txt", NETERR_NOTALLOWED, DT_NONE, u"", u""},
    {"mail scheme", Srv::Plain, "smtp", "127.0.0.1", "/", NETERR_NOTALLOWED, DT_NONE, u"", u""},
    {"CR in the path", Srv::Plain, "http", "127.0.0.1", "/a\rX-Injected: 1", NETERR_NOTALLOWED, DT_NONE, u"", u""},
    {"LF in the query", Srv::Plain, "http", "127.0.0.1", "/a?b\nc", NETERR_NOTALLOWED, DT_NONE, u"", u""},
    {"blank in the path", Srv::Plain, "http", "127.0.0.1", "/a b.txt", NETERR_NOTALLOWED, DT_NONE, u"", u""},
    {"https by name", Srv::Tls, "https", "localhost", "/hello.txt", 0, DT_STRING, u"hello world", u""},
    {"https by address", Srv::Tls, "https", "127.0.0.1", "/hello.txt", 0, DT_STRING, u"hello world", u""},
    {"scheme in capitals", Srv::Tls, "HTTPS", "localhost", "/hello.txt", 0, DT_STRING, u"hello world", u""},
    {"https chunked", Srv::Tls, "https", "localhost", "/chunked.txt", 0, DT_STRING, u"Wikipedia", u""},
    {"wrong host name", Srv::WrongName, "https", "localhost", "/hello.txt", NETERR_SECURE, DT_NONE, u"", u""},
    {"untrusted certificate", Srv::Untrusted, "https", "localhost", "/hello.txt", NETERR_SECURE, DT_NONE, u"", u""},
    {"https to a plain server", Srv::Plain, "https", "127.0.0.1", "/hello.txt", NETERR_SECURE, DT_NONE, u"", u""},
};

TEST_F(HttpGetTest, Answers)
{
    for (const GetCase& c : kGets) {
        // Any Srv other than the first three falls through to the untrusted port.
        const int port = c.server == Srv::Plain       ? P().plain
                         : c.server == Srv::Tls       ? P().tls
                         : c.server == Srv::WrongName ? P().wrongName
                                                      : P().untrusted;
        IData* r = Get(Url(port, c.rest, c.scheme, c.host));
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->DataGetCode(), c.code) << c.name;
        EXPECT_EQ(r->DataGetKind(), c.kind) << c.name;
        if (c.kind == DT_STRING) {
            // Compared through Ascii so a mismatch prints as readable text.
            EXPECT_EQ(Ascii(TextOf(r)), Ascii(c.text)) << c.name;
        }
        IStr* err = r->DataGetError();
        // A null error stands for no error and is compared as "", matching rows whose errorText is
        // empty.
        EXPECT_EQ(Ascii(err ? std::u16string(err->StrText()) : u""), Ascii(c.errorText)) << c.name;
    }
}

TEST_F(HttpGetTest, HeaderTextAndBytes)
{
    IData* r = Get(Url(P().plain, "/data.bin"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), 0);
    // Binary content arrives as a DT_ARRAY, not as a string.
    ASSERT_EQ(r->DataGetKind(), DT_ARRAY);
    IArray* a = r->DataGetArray();
    ASSERT_EQ(a->ArrayCount(), 256u);
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_EQ(static_cast<const uint8_t*>(a->ArrayData())[i], i);
    // The response header travels as the data's object, an IStr.
    auto* header = static_cast<IStr*>(r->DataGetObj());
    ASSERT_TRUE(header);
    EXPECT_EQ(Ascii(std::u16string(header->StrText())), "HTTP/1.1 200 OK\r\nContent-Length: 256\r\n\r\n");
}

TEST_F(HttpGetTest, RequestLineIsEncodedAndClosesTheConnection)
{
    // Non-ASCII goes out as percent-encoded UTF-8.
    const std::u16string url = Url(P().plain, "/echo/") + u"\u00e9.txt?q=\u00fc";
    IData* r = Get(url);
    ASSERT_TRUE(r);
    const std::string sent = Ascii(TextOf(r));
    // rfind with position 0 is a starts-with test; U+00E9 becomes %C3%A9 and U+00FC becomes
    // %C3%BC, their UTF-8 bytes.
    EXPECT_EQ(sent.rfind("GET /echo/%C3%A9.txt?q=%C3%BC HTTP/1.1\r\nHost: 127.0.0.1\r\n", 0), 0u) << sent;
    // The echo path returns the request exactly as sent.
    EXPECT_NE(sent.find("\r\nConnection: close\r\n"), std::string::npos) << sent;
}

TEST_F(HttpGetTest, NoConnectionAndNoName)
{
    // A port nobody listens on.
    int32_t err = 0;
    MSGS_NetListen l{0x7F000001, 0, &err};
    const int s = MsgI32(net->Msg(MSG_NetListen, &l));
    const int port = MsgI32(net->Msg(MSG_NetLocalPort, MsgResult(s)));
    // Closing the listener leaves a port with nobody on it, so the connect is refused and the code
    // is -1.
    net->Msg(MSG_NetClose, MsgResult(s));
    IData* r = Get(Url(port, "/x.txt"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), -1);

    // No host at all: nothing is looked up or sent.
    r = Get(u"http://:80/x.txt");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), NETERR_NOTALLOWED);
}

TEST_F(HttpGetTest, SilentServerEndsInBoundedTime)
{
    // The silent path never answers, so one second without data must end it.
    Limits().idleMs = 1000;
    IData* r = Get(Url(P().plain, "/silent"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), NETERR_TIMEDOUT);
    // The whole-request bound holds too, with progress or without.
    Limits().idleMs = 30000;
    // Idle goes back up so only the one-second whole-request bound can fire.
    Limits().requestMs = 1000;
    r = Get(Url(P().plain, "/silent"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->DataGetCode(), NETERR_TIMEDOUT);
}

TEST_F(HttpGetTest, WorkersBeyondTheLimitWaitInOrder)
{
    // One worker: the second request cannot start until the first ends, after about 800 ms of
    // silence.
    Limits().maxWorkers = 1;
    Limits().idleMs = 800;
    const std::u16string slow = Url(P().plain, "/silent");
    const std::u16string fast = Url(P().plain, "/hello.txt");
    MSGS_NetHTTPGet first{slow.c_str(), &catcher, MakeData(), 0};
    MSGS_NetHTTPGet second{fast.c_str(), &catcher, MakeData(), 0};
    net->Msg(MSG_NetHTTPGet, &first);
    // Both are submitted before any waiting, so reply order shows the queue order.
    net->Msg(MSG_NetHTTPGet, &second);
    ASSERT_TRUE(WaitFor([&] { return catcher.replies.size() == 2; }));
    // The second waited for the first, though it needs no time at all.
    EXPECT_EQ(catcher.replies[0]->DataGetCode(), NETERR_TIMEDOUT);
    EXPECT_EQ(catcher.replies[1]->DataGetCode(), 0);
}

TEST_F(HttpGetTest, SameBytesAsCurl)
{
    // The command-line client, trusting the same test CA, fetches the same
    // file over HTTPS; both must hold the same bytes.
    const std::string cmd = "curl -s --max-time 20 --cacert " + s_peer->Dir() + "/ca.pem https://localhost:" +
                            std::to_string(P().tls) + "/data.bin";
    // curl's stdout is read as raw bytes until end of file.
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string theirs;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        theirs.append(buf, n);
    // A zero status means curl exited cleanly, so theirs holds the whole file.
    ASSERT_EQ(pclose(p), 0);
    IData* r = Get(Url(P().tls, "/data.bin", "https", "localhost"));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->DataGetKind(), DT_ARRAY);
    // The array is copied into a string so both sides compare byte for byte.
    const std::string ours(static_cast<const char*>(r->DataGetArray()->ArrayData()), r->DataGetArray()->ArrayCount());
    EXPECT_EQ(ours, theirs);
}

} // namespace
