// Text conversions, wildcards and argument splitting of the host layer.
#include <gtest/gtest.h>

#include "hostkit/Files.h"
#include "hostkit/Processes.h"
#include "hostkit/Utf.h"

namespace {

TEST(HostUtf, RoundTripsEveryPlane)
{
    const std::u16string text = u"a\u00e9\u20ac\U0001F600z";
    const std::string utf8 = hk::Utf16ToUtf8(text);
    // Each character takes one to four UTF-8 bytes; the last non-ASCII one is a surrogate pair in
    // UTF-16 and four bytes in UTF-8.
    EXPECT_EQ(utf8, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z");
    EXPECT_EQ(hk::Utf8ToUtf16(utf8), text);
    // A null pointer converts to an empty string.
    EXPECT_EQ(hk::Utf16ToUtf8(static_cast<const char16_t*>(nullptr)), "");
}

TEST(HostUtf, BrokenInputBecomesReplacementCharacters)
{
    struct Case {
        std::string in;
        std::u16string out;
    };
    const Case cases[] = {
        {"\xff", u"\ufffd"},
        {"a\xc3", u"a\ufffd"},                    // cut short at the end
        {"\xc3(", u"\ufffd("},                   // the next byte is kept
        {"\xc0\xaf", u"\ufffd"},                 // overlong
        {"\xed\xa0\x80", u"\ufffd"},             // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\ufffd"},         // above U+10FFFF
        {"\xe2\x82", u"\ufffd"},
    };
    // Streaming the input names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(hk::Utf8ToUtf16(c.in), c.out) << c.in;
    // A high surrogate not followed by a low one, and a low surrogate with no high one before it,
    // each become U+FFFD, three bytes in UTF-8.
    const char16_t lone[] = {u'x', 0xD800, u'y', 0xDC00, 0};
    EXPECT_EQ(hk::Utf16ToUtf8(lone), "x\xef\xbf\xbdy\xef\xbf\xbd");
}

TEST(HostWildcard, Matching)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // "*.*" matches a name with no dot, so that pattern accepts any name, and an empty pattern
    // matches only an empty name.
    const Case cases[] = {
        {"*.*", "noext", true},
        {"*.txt", "a.txt", true},
        {"*.txt", "a.txt.bak", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"[a]", "[a]", true},                     // brackets are plain characters
        {"*.TXT", "a.txt", false},                // case counts on this system
    };
    // The pattern and name are printed with a failure.
    for (const Case& c : cases)
        EXPECT_EQ(hk::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(HostArguments, SplitLikeACommandLine)
{
    using V = std::vector<std::string>;
    // Empty input gives no arguments at all, not one empty argument.
    EXPECT_EQ(hk::SplitArguments(""), V{});
    EXPECT_EQ(hk::SplitArguments("  a  b\tc "), (V{"a", "b", "c"}));
    EXPECT_EQ(hk::SplitArguments("\"a b\" c"), (V{"a b", "c"}));
    // A quoted part joins the unquoted text on either side into one argument.
    EXPECT_EQ(hk::SplitArguments("x\"y z\"w"), (V{"xy zw"}));
    // An empty quoted pair still gives one empty argument.
    EXPECT_EQ(hk::SplitArguments("\"\""), (V{""}));
    // A backslash before a quote makes it a literal quote.
    EXPECT_EQ(hk::SplitArguments("say \\\"hi\\\""), (V{"say", "\"hi\""}));
    // Only whitespace splits; ';' and similar characters stay inside the argument.
    EXPECT_EQ(hk::SplitArguments("a;rm -rf x"), (V{"a;rm", "-rf", "x"}));
    EXPECT_EQ(hk::SplitArguments("\"open"), (V{"open"}));   // an open quote ends at the end
}

} // namespace
