// The reading and writing of HTTP text without a network: header fields,
// the status, lengths, chunked bodies and Digest answers.
#include <KvCoreFixture.h>
#include <gtest/gtest.h>

#include <string>

#include "http/ChunkedDecoder.h"
#include "http/DigestAuth.h"
#include "http/HttpText.h"

namespace {

// The names are near misses on purpose. Content-Location contains "Location", and X-Content-Length
// contains "Content-Length". "location" is lower case and has blanks around its value, and
// "Chunked" is last in a list and capitalized.
const char kHeader[] =
    "HTTP/1.1 301 Moved Permanently\r\n"
    "Content-Location: /wrong\r\n"
    "location:   http://example.org/right  \r\n"
    "X-Content-Length: 99\r\n"
    "Content-Length: 12\r\n"
    "Transfer-Encoding: gzip, Chunked\r\n"
    "\r\n";

TEST(HttpTextTest, FieldsMatchWholeNamesWithoutCase)
{
    struct Case {
        const char* name;
        const char* value;   // null: absent
    };
    // "Location" must match the lower-case line, not Content-Location, and its value is trimmed of
    // blanks. "Length" is only a suffix of a name, so it is absent. The status line and an empty
    // name match no field.
    const Case cases[] = {
        {"Location", "http://example.org/right"},
        {"Content-Location", "/wrong"},
        {"content-length", "12"},
        {"Length", nullptr},
        {"HTTP/1.1 301 Moved Permanently", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        auto v = httptext::Field(kHeader, c.name);
        if (!c.value) {
            EXPECT_FALSE(v) << c.name;
        } else {
            EXPECT_EQ(v.value_or("<none>"), c.value) << c.name;
        }
    }
    EXPECT_EQ(httptext::Status(kHeader), 301);
    EXPECT_EQ(httptext::ContentLength(kHeader).value_or(0), 12u);
    // Chunked is found though it is capitalized and second in the list, after gzip.
    EXPECT_TRUE(httptext::IsChunked(kHeader));
}

TEST(HttpTextTest, StatusAndLengthOfOddHeaders)
{
    struct Case {
        const char* header;
        int32_t status;
        int64_t length;   // -1: none
    };
    // A missing or unreadable status gives 0, and "12x" is no length. An over-long length becomes
    // kMaxBody + 1 rather than wrapping, so it can still be refused as too large. An over-long
    // status comes out as 999999, not an overflowed number.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n\r\n", 200, -1},
        {"HTTP/1.1\r\n\r\n", 0, -1},
        {"garbage", 0, -1},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", 404, 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n", 200, -1},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", 200, int64_t(httptext::kMaxBody) + 1},
        {"HTTP/1.1 99999999999 OK\r\n\r\n", 999999, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(httptext::Status(c.header), c.status) << c.header;
        auto n = httptext::ContentLength(c.header);
        // An absent length is mapped to -1 so it can be compared in the same column.
        EXPECT_EQ(n ? int64_t(*n) : -1, c.length) << c.header;
    }
}

TEST(HttpTextTest, HeaderEndFoundAcrossReads)
{
    const std::string bytes = "HTTP/1.1 200 OK\r\nA: b\r\n\r\nbody";
    // The header is 17 + 6 + 2 = 25 bytes, and HeaderEnd returns 25, the index of the body's first
    // byte. Starting the search at 20, as after a later read, gives the same result.
    EXPECT_EQ(httptext::HeaderEnd(bytes, 0), bytes.size() - 4);
    EXPECT_EQ(httptext::HeaderEnd(bytes, 20), bytes.size() - 4);
    // A final CR without its LF does not yet end the header.
    EXPECT_EQ(httptext::HeaderEnd("HTTP/1.1 200 OK\r\n\r", 0), std::string::npos);
}

TEST(HttpTextTest, RequestParts)
{
    struct Case {
        std::u16string part;
        bool ok;
        const char* out;
    };
    // Non-ASCII text is percent-encoded as its UTF-8 bytes: é becomes %C3%A9 and € becomes
    // %E2%82%AC. Space, CR LF, tab and DEL reject the whole part. A %20 already present is kept as
    // it is, not encoded again.
    const Case cases[] = {
        {u"/a/b.txt", true, "/a/b.txt"},
        {u"/\u00e9\u20ac", true, "/%C3%A9%E2%82%AC"},
        {u"/a b", false, ""},
        {u"/a\r\nHost: x", false, ""},
        {u"/a\tb", false, ""},
        {u"/a\x7f", false, ""},
        {u"q=1&r=%20", true, "q=1&r=%20"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(httptext::RequestPart(c.part, &out), c.ok) << c.out;
        if (c.ok) {
            EXPECT_EQ(out, c.out);
        }
    }
    std::string host;
    // A host is not encoded at all, so line breaks, spaces, non-ASCII text and an empty name are
    // all refused.
    EXPECT_TRUE(httptext::HostPart(u"example.org", &host));
    EXPECT_FALSE(httptext::HostPart(u"evil.org\r\nX: y", &host));
    EXPECT_FALSE(httptext::HostPart(u"a b", &host));
    EXPECT_FALSE(httptext::HostPart(u"", &host));
    EXPECT_FALSE(httptext::HostPart(u"h\u00e9", &host));
}

// A body's memory comes from the system object.
class ChunkedBodyTest : public KvCoreFixture {};

TEST_F(ChunkedBodyTest, ChunkedBodies)
{
    struct Case {
        std::string wire;
        ChunkedDecoder::State state;
        std::string body;
    };
    // A chunk extension (";name=v") and trailer lines are skipped, and "A" is hex for 10. An
    // unfinished body stays More with the bytes so far. Data longer than its size is Bad, yet the
    // 4 bytes already taken stay in the body. A size of 20 hex digits overflows and is Bad, as is
    // an empty size line.
    const Case cases[] = {
        {"4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n", ChunkedDecoder::State::Done, "Wikipedia"},
        {"A;name=v\r\n0123456789\r\n0\r\nTrailer: x\r\n\r\n", ChunkedDecoder::State::Done, "0123456789"},
        {"4\r\nWiki\r\n", ChunkedDecoder::State::More, "Wiki"},
        {"zz\r\n", ChunkedDecoder::State::Bad, ""},
        {"4\r\nWikiXX\r\n", ChunkedDecoder::State::Bad, "Wiki"},
        {"FFFFFFFFFFFFFFFFFFFF\r\n", ChunkedDecoder::State::Bad, ""},
        {"\r\n", ChunkedDecoder::State::Bad, ""},
    };
    for (const Case& c : cases) {
        // Whole, and one byte at a time: the same result.
        ChunkedDecoder whole;
        HttpBody out;
        // The third argument bounds the body's size. In the last check, a 0x10 = 16-byte chunk
        // against a bound of 8 is Bad.
        EXPECT_EQ(whole.Feed(c.wire, &out, 1 << 20), c.state) << c.wire;
        EXPECT_EQ(out.View(), c.body);
        ChunkedDecoder bytewise;
        HttpBody out2;
        ChunkedDecoder::State s = ChunkedDecoder::State::More;
        for (char ch : c.wire) {
            // Feeding one byte at a time shows that the decoder keeps its state between calls. The
            // loop stops at the first Done or Bad because later bytes must not change the outcome.
            s = bytewise.Feed(std::string_view(&ch, 1), &out2, 1 << 20);
            if (s != ChunkedDecoder::State::More)
                break;
        }
        EXPECT_EQ(s, c.state) << c.wire;
        EXPECT_EQ(out2.View(), c.body);
    }
    ChunkedDecoder small;
    HttpBody out;
    EXPECT_EQ(small.Feed("10\r\n0123456789abcdef\r\n0\r\n\r\n", &out, 8), ChunkedDecoder::State::Bad);
}

TEST(HttpTextTest, DigestAnswerOfThePublishedExample)
{
    const char header[] = "HTTP/1.1 401 Unauthorized\r\n"
                          "WWW-Authenticate: Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
                          "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"\r\n\r\n";
    // The qop list "auth,auth-int" offers auth, so qopAuth is set, and the quoted realm is read
    // without its quotes.
    const digestauth::Challenge c = digestauth::Read(header);
    ASSERT_TRUE(c.digest);
    EXPECT_TRUE(c.qopAuth);
    EXPECT_EQ(c.realm, "testrealm@host.com");
    // The nonce count of 1 is written as eight hex digits, nc=00000001. The opaque value from the
    // challenge is returned unchanged at the end.
    const std::string line =
        digestauth::Answer(c, "Mufasa", "Circle Of Life", "GET", "/dir/index.html", 1, "0a4f113b");
    EXPECT_EQ(line, "Authorization: Digest username=\"Mufasa\", realm=\"testrealm@host.com\", "
                    "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", uri=\"/dir/index.html\", algorithm=MD5, "
                    "response=\"6629fae49393a05397450978507c4ef1\", qop=auth, nc=00000001, cnonce=\"0a4f113b\", "
                    "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"");
}

TEST(HttpTextTest, DigestWithoutQopAndHostileValues)
{
    // Without qop, the answer uses the form that has no nc and no cnonce, and its response value
    // differs from that of the qop case.
    const digestauth::Challenge c = digestauth::Read(
        "HTTP/1.1 401 X\r\nWWW-Authenticate: Digest realm=\"testrealm@host.com\", "
        "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\"\r\n\r\n");
    ASSERT_TRUE(c.digest);
    EXPECT_FALSE(c.qopAuth);
    const std::string line = digestauth::Answer(c, "Mufasa", "Circle Of Life", "GET", "/dir/index.html", 1, "x");
    EXPECT_NE(line.find("response=\"670fd8c2df070c60b045671b8b24ff02\""), std::string::npos) << line;
    EXPECT_EQ(line.find("nc="), std::string::npos);
    EXPECT_EQ(line.find("cnonce"), std::string::npos);

    EXPECT_FALSE(digestauth::Read("HTTP/1.1 401 X\r\nWWW-Authenticate: Basic realm=\"r\"\r\n\r\n").digest);
    EXPECT_FALSE(digestauth::Read("HTTP/1.1 401 X\r\n\r\n").digest);
    // A qop list that offers only auth-int must not be taken as auth.
    EXPECT_FALSE(digestauth::Read("HTTP/1.1 401 X\r\nWWW-Authenticate: Digest realm=\"r\", qop=\"auth-int\"\r\n\r\n")
                     .qopAuth);
    // A realm with a quote and a user with a line break stay inside the line.
    digestauth::Challenge bad;
    bad.digest = true;
    bad.realm = "r\"\r\nX-Evil: 1";
    // CR and LF are dropped from values rather than kept, and a quote is escaped with a backslash.
    // The realm therefore appears as realm="r\"X-Evil: 1" on a single line.
    const std::string evil = digestauth::Answer(bad, "u\r\nX: y", "p", "GET", "/", 1, "c");
    EXPECT_EQ(evil.find('\r'), std::string::npos);
    EXPECT_EQ(evil.find('\n'), std::string::npos);
    EXPECT_NE(evil.find("realm=\"r\\\"X-Evil: 1\""), std::string::npos) << evil;
}

// The first byte that FixedSource writes; it writes g_fill, g_fill + 1, and so on for 8 bytes.
uint8_t g_fill = 0;
void FixedSource(uint8_t out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(g_fill + i);
}

// The scheme word, the parameter names and the qop list are matched without
// case; a word that only begins like the scheme is no Digest challenge.
TEST(HttpTextTest, DigestChallengeWordsReadWithoutCase)
{
    struct Case {
        const char* field;
        bool digest;
        const char* realm;
        bool qopAuth;
    };
    // Upper case and mixed case are read alike. "AUTH-INT,AUTH" still offers auth, but "Auth-Int"
    // alone does not. "Diges" only begins like the scheme, so it is no Digest challenge.
    const Case cases[] = {
        {"Digest realm=\"r\", qop=\"auth\"", true, "r", true},
        {"DIGEST REALM=\"r\", QOP=\"AUTH-INT,AUTH\"", true, "r", true},
        {"dIgEsT Realm=\"Mixed Case\", Qop=\"Auth-Int\"", true, "Mixed Case", false},
        {"Diges", false, "", false},
        {"Basic realm=\"r\"", false, "", false},
    };
    for (const Case& c : cases) {
        const digestauth::Challenge got =
            digestauth::Read(std::string("HTTP/1.1 401 X\r\nWWW-Authenticate: ") + c.field + "\r\n\r\n");
        EXPECT_EQ(got.digest, c.digest) << c.field;
        EXPECT_EQ(got.realm, c.realm) << c.field;
        EXPECT_EQ(got.qopAuth, c.qopAuth) << c.field;
    }
}

TEST(HttpTextTest, ClientNonceIsFreshEachTime)
{
    const std::string a = digestauth::NewClientNonce();
    const std::string b = digestauth::NewClientNonce();
    // 8 bytes give 16 lower-case hex digits.
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
    // The fixed source gives bytes 0xa0 to 0xa7, which print as "a0a1a2a3a4a5a6a7". Passing
    // nullptr restores a source that no longer gives that value, so later tests are not left with
    // the fixed source.
    digestauth::SetNonceSource(&FixedSource);
    g_fill = 0xa0;
    EXPECT_EQ(digestauth::NewClientNonce(), "a0a1a2a3a4a5a6a7");
    digestauth::SetNonceSource(nullptr);
    EXPECT_NE(digestauth::NewClientNonce(), "a0a1a2a3a4a5a6a7");
}

} // namespace
