// UTF-16 to UTF-8 and back: pairs, replacement of what cannot be encoded,
// and where each conversion stops.
#include <basekit.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One UTF-16 to UTF-8 case: the input, the bytes expected out, the result code, and how many input
// units the call moved past.
struct ToUtf8Case {
    const char* name;
    std::u16string in;
    std::string out;
    UTFRESULT result;
    size_t consumed;   // units read
};

TEST(TextEncoding, Utf16ToUtf8)
{
    // Lone surrogates become U+FFFD, written EF BF BD. A high surrogate followed by a letter
    // consumes both units, the letter written as is. A high surrogate at the very end is left
    // unread with UTF_PARTIAL, one unit short of the end.
    const ToUtf8Case cases[] = {
        {"ascii", u"Az~", "Az~", UTF_DONE, 3},
        {"two bytes", u"\u00E9", "\xC3\xA9", UTF_DONE, 1},
        {"three bytes", u"\u20AC", "\xE2\x82\xAC", UTF_DONE, 1},
        {"pair", std::u16string{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80", UTF_DONE, 2},
        {"lone low surrogate", std::u16string{0xDC00}, "\xEF\xBF\xBD", UTF_DONE, 1},
        {"high surrogate before a letter", std::u16string{0xD800, u'a'}, "\xEF\xBF\xBD" "a", UTF_DONE, 2},
        {"high surrogate at the end", std::u16string{u'a', 0xD83D}, "a", UTF_PARTIAL, 1},
        {"nothing", u"", "", UTF_DONE, 0},
    };
    for (const ToUtf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 16 bytes hold every expected output here; the longest is four bytes.
        char buffer[16];
        const char16_t* src = c.in.data();
        char* dst = buffer;
        // Both pointers are passed by address and moved forward. Afterwards dst marks the end of
        // what was written and src the first unit not read.
        EXPECT_EQ(Utf16ToUtf8(&src, c.in.data() + c.in.size(), &dst, buffer + sizeof buffer), c.result);
        EXPECT_EQ(std::string(buffer, dst), c.out);
        EXPECT_EQ(static_cast<size_t>(src - c.in.data()), c.consumed);
    }
}

TEST(TextEncoding, Utf16ToUtf8StopsBeforeACharacterThatDoesNotFit)
{
    // 'a' takes one byte and é two. With room 0 nothing is written; with room 1 or 2 only 'a'
    // fits, and é is never written in part.
    std::u16string in = u"a\u00E9";
    for (size_t room : {0u, 1u, 2u}) {
        SCOPED_TRACE(room);
        // The byte just past the stated end must keep '#', showing nothing is written beyond the
        // limit.
        std::vector<char> target(room + 1, '#');   // one guard byte
        const char16_t* src = in.data();
        char* dst = target.data();
        EXPECT_EQ(Utf16ToUtf8(&src, in.data() + in.size(), &dst, target.data() + room), UTF_NO_ROOM);
        EXPECT_EQ(static_cast<size_t>(dst - target.data()), room == 0 ? 0u : 1u);
        EXPECT_EQ(static_cast<size_t>(src - in.data()), room == 0 ? 0u : 1u);
        EXPECT_EQ(target[room], '#');
    }
}

// One UTF-8 to UTF-16 case, with consumed counting input bytes rather than units.
struct ToUtf16Case {
    const char* name;
    std::string in;
    std::u16string out;
    UTFRESULT result;
    size_t consumed;   // bytes read
};

TEST(TextEncoding, Utf8ToUtf16)
{
    // Each rejected sequence stops the call at its first byte with UTF_ILL_FORMED, keeping what
    // came before, as with "x" ahead of E0 80 80. A complete five-byte sequence is ill formed,
    // while a six-byte lead cut short answers UTF_PARTIAL.
    const ToUtf16Case cases[] = {
        {"ascii", "Az", u"Az", UTF_DONE, 2},
        {"two bytes", "\xC3\xA9", u"\u00E9", UTF_DONE, 2},
        {"four bytes become a pair", "\xF0\x9F\x98\x80", std::u16string{0xD83D, 0xDE00}, UTF_DONE, 4},
        {"largest value", "\xF4\x8F\xBF\xBF", std::u16string{0xDBFF, 0xDFFF}, UTF_DONE, 4},
        {"overlong two bytes", std::string("\xC0\x80", 2), u"", UTF_ILL_FORMED, 0},
        {"overlong three bytes", "x\xE0\x80\x80", u"x", UTF_ILL_FORMED, 1},
        {"encoded surrogate", "\xED\xA0\x80", u"", UTF_ILL_FORMED, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"", UTF_ILL_FORMED, 0},
        {"lead above F4", "\xF5\x80\x80\x80", u"", UTF_ILL_FORMED, 0},
        {"stray continuation", "a\x80", u"a", UTF_ILL_FORMED, 1},
        {"bad continuation", "\xC3(", u"", UTF_ILL_FORMED, 0},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", u"", UTF_ILL_FORMED, 0},
        {"cut short", "a\xF0\x9F\x98", u"a", UTF_PARTIAL, 1},
        {"long lead cut short", "\xFC\x80", u"", UTF_PARTIAL, 0},
    };
    for (const ToUtf16Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight units are enough; the longest output is one pair.
        char16_t buffer[8];
        const char* src = c.in.data();
        char16_t* dst = buffer;
        EXPECT_EQ(Utf8ToUtf16(&src, c.in.data() + c.in.size(), &dst, buffer + 8), c.result);
        EXPECT_EQ(std::u16string(buffer, dst), c.out);
        EXPECT_EQ(static_cast<size_t>(src - c.in.data()), c.consumed);
    }
}

TEST(TextEncoding, Utf8ToUtf16NeedsRoomForBothHalvesOfAPair)
{
    // 'a' fills the first of the two units, but the emoji needs both halves. No half of the pair
    // is written, and src stops just past 'a'.
    std::string in = "a\xF0\x9F\x98\x80";
    char16_t target[3] = {u'#', u'#', u'#'};
    const char* src = in.data();
    char16_t* dst = target;
    EXPECT_EQ(Utf8ToUtf16(&src, in.data() + in.size(), &dst, target + 2), UTF_NO_ROOM);
    EXPECT_EQ(dst - target, 1);
    EXPECT_EQ(src - in.data(), 1);
    EXPECT_EQ(target[1], u'#');
    EXPECT_EQ(target[2], u'#');
}

TEST(TextEncoding, EveryCodePointRoundTrips)
{
    std::u16string all;
    // Builds every value from 1 to 0x10FFFF, skipping the surrogate range, which has no encoding
    // of its own; 0 is left out.
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (c < 0x10000) {
            all += static_cast<char16_t>(c);
        } else {
            // Values above 0xFFFF become a pair from the 20 bits left after subtracting 0x10000.
            // U+1F600 gives 0xF600, so high 0xD800 + 0x3D = 0xD83D and low 0xDC00 + 0x200 =
            // 0xDE00, the pair in the table above.
            all += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            all += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    // Three bytes per unit is enough: a single unit needs at most three, and a pair's four bytes
    // come from two units.
    std::string utf8(all.size() * 3, '\0');
    const char16_t* s16 = all.data();
    char* d8 = utf8.data();
    ASSERT_EQ(Utf16ToUtf8(&s16, all.data() + all.size(), &d8, utf8.data() + utf8.size()), UTF_DONE);
    std::u16string back(all.size(), u'\0');
    const char* s8 = utf8.data();
    char16_t* d16 = back.data();
    // The UTF-8 input ends at d8, where the first conversion stopped, not at the end of the
    // buffer.
    ASSERT_EQ(Utf8ToUtf16(&s8, d8, &d16, back.data() + back.size()), UTF_DONE);
    // Landing exactly at the end shows the round trip gives back as many units as went in.
    EXPECT_EQ(d16, back.data() + back.size());
    EXPECT_TRUE(back == all);
}

} // namespace
