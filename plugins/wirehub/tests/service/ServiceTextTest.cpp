// The service's texts: error words, the date text and URL objects.
#include <cstdlib>
#include <ctime>

#include "ServiceFixture.h"
#include "net/NetDateText.h"

namespace {

class ServiceTextTest : public ServiceFixture {};

TEST_F(ServiceTextTest, ErrorTexts)
{
    struct Case {
        int32_t code;
        const char16_t* text;
    };
    const Case cases[] = {
        {301, u"301: URL has been moved permanently"},
        {401, u"401: Authorization required"},
        {404, u"404: URL not found"},
        {10000, u"Ok"},
        {10004, u"Interrupted function call"},
        {10014, u"Bad address"},
        {10060, u"Connection timed out"},
        {10061, u"Connection refused"},
        {11001, u"Host not found"},
        {11002, u"Non-authoritative host not found"},
        {12001, u"Server has closed the connection"},
        {12002, u"Secure connection failed"},
        {12003, u"Reply too large"},
        {12004, u"Address not allowed"},
        {5, u"socket error = 5\n"},
        {-1, u"socket error = -1\n"},
        {1007, u"socket error = 1007\n"},
    };
    // Codes outside the known set, such as 5, -1 and 1007, fall through to "socket error = " with
    // the number and a trailing newline. Take releases each returned string.
    for (const Case& c : cases)
        EXPECT_EQ(Take(net->Msg(MSG_NetErrorText, MsgResult(c.code))), c.text) << c.code;
}

// Fixes the zone for one test and puts the old one back.
class Zone {
public:
    // tzset makes local-time conversion reread TZ, both here and again in the destructor, so later
    // tests see the process's own zone.
    explicit Zone(const char* tz)
    {
        const char* old = std::getenv("TZ");
        // m_had tells an unset TZ from a set one, so the destructor unsets it rather than
        // restoring a value.
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// A fixed offset in seconds is added, then the sum is scaled by ten million to give the tick count
// NetDateText takes. At(0) is 116444736000000000.
int64_t At(int64_t unixSeconds) { return (unixSeconds + 11644473600LL) * 10000000LL; }

TEST_F(ServiceTextTest, DateTextNamesAndTwoDigitFields)
{
    // Under UTC the local fields equal those of the Unix time. Day names are three letters except
    // "Thur", and the two-digit fields are zero-padded.
    Zone utc("UTC");
    struct Case {
        int64_t unix;
        const char16_t* text;
    };
    const Case cases[] = {
        {1796288707, u"Thur, 03 Dec 2026 09:05:07"},   // a Thursday, single digits padded
        {0, u"Thur, 01 Jan 1970 00:00:00"},
        {1796515199, u"Sat, 05 Dec 2026 23:59:59"},
        {1783209600, u"Sun, 05 Jul 2026 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(NetDateText(At(c.unix))), c.text) << c.unix;
}

TEST_F(ServiceTextTest, DateTextIsLocalTime)
{
    // EST5 is five hours behind UTC with no summer shift, so the first UTC case's 09:05:07 reads
    // 04:05:07 here.
    Zone zone("EST5");
    EXPECT_EQ(std::u16string(NetDateText(At(1796288707))), u"Thur, 03 Dec 2026 04:05:07");
    // Through the service: the system clock, in the same form.
    const std::u16string now = static_cast<const char16_t*>(net->Msg(MSG_NetDateText, nullptr));
    // The clock's value is unknown, so only the shape is checked: 25 characters with a
    // three-letter day name, 26 with "Thur".
    EXPECT_EQ(now.size() >= 24 && now.size() <= 26, true) << Ascii(now);
    EXPECT_NE(now.find(u", "), std::u16string::npos);
}

struct UrlCase {
    const char16_t* url;
    const char16_t* scheme;
    const char16_t* user;
    const char16_t* password;
    const char16_t* host;
    uint32_t port;
    const char16_t* path;
    const char16_t* query;
};

// A null part means the object must answer null, and port 0 means no port was read, as with
// "h:abc". The password keeps everything after the user's first colon, the path stops at '?', and
// a URL without a scheme still yields its host.
const UrlCase kUrls[] = {
    {u"http://example.org", u"http", nullptr, nullptr, u"example.org", 0, nullptr, nullptr},
    {u"https://a.b:8443/x/y.png?q=1&r=2", u"https", nullptr, nullptr, u"a.b", 8443, u"/x/y.png", u"q=1&r=2"},
    {u"http://me:pw:x@h:80/p", u"http", u"me", u"pw:x", u"h", 80, u"/p", nullptr},
    {u"http://me@h/", u"http", u"me", nullptr, u"h", 0, u"/", nullptr},
    {u"host.only", nullptr, nullptr, nullptr, u"host.only", 0, nullptr, nullptr},
    {u"h:8080/a?b/c", nullptr, nullptr, nullptr, u"h", 8080, u"/a", u"b/c"},
    {u"http://h:abc/", u"http", nullptr, nullptr, u"h", 0, u"/", nullptr},
    {u"ftp://files.example/pub", u"ftp", nullptr, nullptr, u"files.example", 0, u"/pub", nullptr},
    {u"", nullptr, nullptr, nullptr, u"", 0, nullptr, nullptr},
    {u"http://h?x", u"http", nullptr, nullptr, u"h", 0, nullptr, u"x"},
};

// `of` is printed only when a part should be absent. ASSERT_NE returns from this helper alone, so
// the caller still checks the remaining parts.
void ExpectPart(IMObject* url, uint32_t id, const char16_t* want, const char16_t* of)
{
    auto* got = static_cast<const char16_t*>(url->Msg(id, nullptr));
    if (!want) {
        EXPECT_EQ(got, nullptr) << id << " of " << std::string(of, of + std::char_traits<char16_t>::length(of));
        return;
    }
    ASSERT_NE(got, nullptr) << id;
    EXPECT_EQ(std::u16string(got), want) << id;
}

TEST_F(ServiceTextTest, UrlParts)
{
    for (const UrlCase& c : kUrls) {
        ObjRef<IMObject> url(static_cast<IMObject*>(net->Msg(MSG_NetURLNew, const_cast<char16_t*>(c.url))));
        ASSERT_TRUE(url);
        ExpectPart(url.Get(), MSG_NetURLText, c.url, c.url);
        ExpectPart(url.Get(), MSG_NetURLScheme, c.scheme, c.url);
        ExpectPart(url.Get(), MSG_NetURLUser, c.user, c.url);
        ExpectPart(url.Get(), MSG_NetURLPassword, c.password, c.url);
        ExpectPart(url.Get(), MSG_NetURLHost, c.host, c.url);
        ExpectPart(url.Get(), MSG_NetURLPath, c.path, c.url);
        ExpectPart(url.Get(), MSG_NetURLQuery, c.query, c.url);
        EXPECT_EQ(MsgU32(url->Msg(MSG_NetURLPort, nullptr)), c.port);
    }
    // A null text still yields a URL object, whose text reads back empty rather than null.
    ObjRef<IMObject> none(static_cast<IMObject*>(net->Msg(MSG_NetURLNew, nullptr)));
    ASSERT_TRUE(none);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(none->Msg(MSG_NetURLText, nullptr))), u"");
}

} // namespace
