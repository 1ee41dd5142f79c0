// The services object's UTF-8 conversions, the UTF-8 wildcard match and the
// positional formatter SvcStFormat.
#include "SvcFixture.h"

#include <cstring>
#include <string>

namespace {

// U+00E9, U+1F600 (a surrogate pair) and "x".
const char kUtf8[] = "\xC3\xA9\xF0\x9F\x98\x80x";
// Three characters take four units here, because U+1F600 needs a surrogate pair. The UTF-8 form of
// the same text takes 2 + 4 + 1 = 7 bytes.
const char16_t kWide[] = u"\u00e9\U0001F600x";

// Takes over an IStr result: the text is copied out, then the object is released. A null result
// records a failure and gives an empty text.
std::u16string TakeStr(void* r)
{
    IStr* s = static_cast<IStr*>(r);
    EXPECT_NE(s, nullptr);
    if (!s)
        return u"";
    std::u16string text = s->StrText();
    s->Release();
    return text;
}

} // namespace

TEST_F(SvcTest, StringsGoToUtf8ArraysAndBack)
{
    IStr* s = MakeStr(kWide);
    // The result is a new byte array holding the seven bytes plus a zero. Utf8ArrayToStr turns it
    // back into kWide, and the test releases both objects.
    auto* bytes = static_cast<IArray*>(Send(MSG_SvcStrToUtf8, s));
    s->Release();
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->ArrayElemSize(), 1u);
    ASSERT_EQ(bytes->ArrayByteSize(), sizeof kUtf8);   // with one zero byte
    EXPECT_EQ(std::memcmp(bytes->ArrayData(), kUtf8, sizeof kUtf8), 0);
    EXPECT_EQ(TakeStr(Send(MSG_SvcUtf8ArrayToStr, bytes)), kWide);
    bytes->Release();

    // A count of 2 reads only the é.
    MSGS_SvcUtf8ToStr counted{kUtf8, 2};
    EXPECT_EQ(TakeStr(Send(MSG_SvcUtf8ToStr, &counted)), u"\u00e9");
}

TEST_F(SvcTest, DamagedUtf8BecomesReplacementCharacters)
{
    struct Case {
        const char* bytes;
        uint32_t length;
        const char16_t* text;
    } const cases[] = {
        {"a\xC0\x80" "b", 4, u"a\uFFFD\uFFFDb"},    // an overlong form
        {"\xED\xA0\x80", 3, u"\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate
        {"ok\xF0\x9F\x98", 5, u"ok\uFFFD\uFFFD\uFFFD"}, // cut short at the end
        {"\xFF", 1, u"\uFFFD"},
    };
    for (const Case& c : cases) {
        MSGS_SvcUtf8ToStr m{c.bytes, c.length};
        EXPECT_EQ(TakeStr(Send(MSG_SvcUtf8ToStr, &m)), c.text);
    }
}

TEST_F(SvcTest, BufferConversionsStayInsideTheirRoom)
{
    char out[16];
    std::memset(out, '#', sizeof out);
    // The result counts the bytes written without the terminator: 7 for all of kWide.
    MSGS_SvcWToUtf8 all{kWide, out, sizeof out};
    EXPECT_EQ(SendI(MSG_SvcWToUtf8, &all), 7);
    EXPECT_STREQ(out, kUtf8);
    // Room for five bytes and the terminator: the four-byte character fits
    // after the two-byte one only when all of it does.
    std::memset(out, '#', sizeof out);
    MSGS_SvcWToUtf8 small{kWide, out, 5};
    EXPECT_EQ(SendI(MSG_SvcWToUtf8, &small), 2);
    EXPECT_STREQ(out, "\xC3\xA9");
    EXPECT_EQ(out[3], '#');

    char16_t wide[8];
    std::fill(std::begin(wide), std::end(wide), u'#');
    MSGS_SvcUtf8ToW back{kUtf8, wide, 8};
    // Utf8ToW counts units, 4 here, because of the pair. A room of 3 holds only the é and the
    // terminator, and a room of 0 writes nothing.
    EXPECT_EQ(SendI(MSG_SvcUtf8ToW, &back), 4);
    EXPECT_EQ(std::u16string(wide), kWide);
    std::fill(std::begin(wide), std::end(wide), u'#');
    MSGS_SvcUtf8ToW cut{kUtf8, wide, 3};   // the pair would not fit whole
    EXPECT_EQ(SendI(MSG_SvcUtf8ToW, &cut), 1);
    EXPECT_EQ(std::u16string(wide), u"\u00e9");
    EXPECT_EQ(wide[3], u'#');
    MSGS_SvcUtf8ToW none{kUtf8, wide, 0};
    EXPECT_EQ(SendI(MSG_SvcUtf8ToW, &none), 0);
}

TEST_F(SvcTest, Utf8NamesMatchWildcardPatterns)
{
    // The pattern is UTF-16 and the name UTF-8, so the name's two-byte é meets the pattern's
    // single é. ".RSC" matches folded; the result is 1 or 0.
    MSGS_SvcWildMatchA m{u"*\u00e9?.RSC", "caf\xC3\xA9" "s.rsc"};
    EXPECT_EQ(SendI(MSG_SvcWildMatchA, &m), 1);
    MSGS_SvcWildMatchA no{u"*.txt", "caf\xC3\xA9.rsc"};
    EXPECT_EQ(SendI(MSG_SvcWildMatchA, &no), 0);
}

TEST_F(SvcTest, SvcStFormatPlacesArgumentsByPosition)
{
    char16_t out[128];
    // The second argument gives one type letter per argument. "%n" places argument n, "%%" writes
    // a percent sign, and "\\n" writes a line feed.
    SvcStFormat(out, u"id", u"%2 = %1\\n", 7, 2.5);
    EXPECT_EQ(std::u16string(out), u"2.5 = 7\n");
    SvcStFormat(out, u"", u"100%% sure");
    EXPECT_EQ(std::u16string(out), u"100% sure");
    // "+" takes an int and places nothing; it does not append.
    SvcStFormat(out, u"+s", u"[%1|%2]", 5, u"text");
    EXPECT_EQ(std::u16string(out), u"[|text]");
    int64_t big = -5000000000;
    GPOINT2D p{1, -2};
    // "k" reads a 64-bit value, "x6" writes 255 as "0x00ff", "v1.3" rounds to three places, and
    // "p" writes a point as x,y.
    SvcStFormat(out, u"kx6v1.3p", u"%1 %2 %3 %4", big, 255u, 3.14159, &p);
    EXPECT_EQ(std::u16string(out), u"-5000000000 0x00ff 3.142 1,-2");
}

TEST_F(SvcTest, SvcStFormatReadsAtMost63Arguments)
{
    std::u16string types(64, u'i');
    char16_t out[64];
    // 64 type letters are given, but only 63 arguments are read, so %64 places nothing.
    SvcStFormat(out, types.c_str(), u"%63|%64", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
                50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64);
    EXPECT_EQ(std::u16string(out), u"63|");
}
