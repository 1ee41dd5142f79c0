// The services object's cursor parsers.
#include "SvcFixture.h"

#include <algorithm>
#include <cmath>

#include "basekit/core/ObjRef.h"
#include "basekit/strings/IStr.h"

namespace {

// A text with a cursor into it and the end character of the last parse.
struct Cursor {
    // Keeps the start of the text so a test can measure how far a parse moved the cursor, or see
    // that a failed parse put it back.
    explicit Cursor(const char16_t* t) : text(t), at(t) {}
    size_t Offset() const { return static_cast<size_t>(at - text); }
    const char16_t* text;
    const char16_t* at;
    // Starts as '?' so a parse that leaves the end character alone is visible; the failing integer
    // and double cases expect it still.
    char16_t end = u'?';
};

struct IntCase {
    const char16_t* text;
    bool ok;
    int64_t value;
    char16_t end;
    // Counted in units from the start. After a separator the cursor stands past it; at the end of
    // the text it stays on the terminator.
    size_t offset;   // where the cursor ends
};

} // namespace

// Leading blanks and tabs are skipped and a sign is taken. The character that ended the number
// becomes the end character, and the cursor stops past it: "  -12,3" gives -12 with end ',' and
// offset 6, on the "3". An 'x', alone or after a 0, switches to hexadecimal digits of either case.
TEST_F(SvcTest, IntegersReadDecimalAndSwitchToHexAtAnX)
{
    // 4294967297 is 2^32 + 1, so the 32-bit result is 1.
    const IntCase cases[] = {
        {u"  -12,3", true, -12, u',', 6},
        {u"0x1f)", true, 31, u')', 5},
        {u"x1F", true, 31, 0, 3},
        {u"+7", true, 7, 0, 2},
        {u"\t42 rest", true, 42, u' ', 4},
        {u"4294967297", true, 1, 0, 10},   // wraps at 32 bits
        {u"abc", false, 0, u'?', 0},
        {u"-", false, 0, u'?', 0},
        {u"  ", false, 0, u'?', 0},
    };
    for (const IntCase& c : cases) {
        Cursor cur(c.text);
        // Starting at 99 shows that every case writes the value. The failures write 0, leave the
        // end character as '?' and put the cursor back at the start.
        int32_t v = 99;
        MSGS_SvcParseInt m{&cur.at, &v, &cur.end};
        EXPECT_EQ(SendI(MSG_SvcParseInt, &m), c.ok ? 1 : 0);
        EXPECT_EQ(v, static_cast<int32_t>(c.value));
        EXPECT_EQ(cur.end, c.end);
        EXPECT_EQ(cur.Offset(), c.offset);
    }
    // The 64-bit form reads the full magnitude of INT64_MIN, which has no positive int64
    // counterpart, and stops at the blank.
    Cursor big(u"-9223372036854775808 ");
    int64_t v64 = 0;
    MSGS_SvcParseInt64 m64{&big.at, &v64, &big.end};
    EXPECT_EQ(SendI(MSG_SvcParseInt64, &m64), 1);
    EXPECT_EQ(v64, INT64_MIN);
    EXPECT_EQ(big.end, u' ');
}

// Decimal only, so "0x10" succeeds with 0 and reports 'x' as its end. A value beyond a double, a
// doubled sign, and empty or blank text all fail: the cursor goes back and the end character is
// left alone.
TEST_F(SvcTest, DoublesReadDecimalOnlyAndFailAtTheEnd)
{
    struct Case {
        const char16_t* text;
        bool ok;
        double value;
        char16_t end;
    } const cases[] = {
        {u" 2.5e3,x", true, 2500, u','},
        {u"-0.25", true, -0.25, 0},
        {u"+1.", true, 1, 0},
        {u"0x10", true, 0, u'x'},      // no hexadecimal floats
        {u"1e999", false, 0, u'?'},    // beyond a double
        {u"--1", false, 0, u'?'},
        {u"", false, 0, u'?'},
        {u"   ", false, 0, u'?'},
    };
    for (const Case& c : cases) {
        Cursor cur(c.text);
        double v = 0;
        MSGS_SvcParseDbl m{&cur.at, &v, &cur.end};
        EXPECT_EQ(SendI(MSG_SvcParseDbl, &m), c.ok ? 1 : 0);
        EXPECT_EQ(cur.end, c.end);
        // Only successful cases compare the value; a failure is checked by where the cursor ends.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        } else {
            EXPECT_EQ(cur.at, cur.text);
        }
    }
    // ParseAngle uses the double message's struct, reads degrees and stores radians: 180 gives
    // 3.141592654.
    Cursor angle(u"180");
    double radians = 0;
    MSGS_SvcParseDbl a{&angle.at, &radians, &angle.end};
    EXPECT_EQ(SendI(MSG_SvcParseAngle, &a), 1);
    EXPECT_DOUBLE_EQ(radians, 3.141592654);
}

TEST_F(SvcTest, PointsTakeFurtherValuesOnlyAfterACommaAndFillZ)
{
    // The result is the count of values read, and only a comma leads on to the next value: "1,2
    // rest" reads two and ends on the blank.
    Cursor two(u"1,2 rest");
    GPOINT2D p2{0, 0};
    MSGS_SvcParsePt2 m2{&two.at, &p2, &two.end};
    EXPECT_EQ(SendI(MSG_SvcParsePt2, &m2), 2);
    EXPECT_EQ(p2.x, 1);
    EXPECT_EQ(p2.y, 2);
    EXPECT_EQ(two.end, u' ');

    // A blank does not lead to a second value: "5 6" reads only 5, and y keeps its 9.
    Cursor one(u"5 6");
    GPOINT2D q{0, 9};
    MSGS_SvcParsePt2 m1{&one.at, &q, &one.end};
    EXPECT_EQ(SendI(MSG_SvcParsePt2, &m1), 1);
    EXPECT_EQ(q.x, 5);
    EXPECT_EQ(q.y, 9);

    // The three-value form sets z to 0 when only two values are read, replacing the 7. The bracket
    // that stopped it becomes the end character.
    Cursor xy(u"1,2)");
    GPOINT3D p3{7, 7, 7};
    MSGS_SvcParsePt3 m3{&xy.at, &p3, &xy.end};
    EXPECT_EQ(SendI(MSG_SvcParsePt3, &m3), 2);
    EXPECT_EQ(p3.z, 0);
    EXPECT_EQ(xy.end, u')');

    Cursor xyz(u"1,2,3");
    MSGS_SvcParsePt3 m4{&xyz.at, &p3, &xyz.end};
    EXPECT_EQ(SendI(MSG_SvcParsePt3, &m4), 3);
    EXPECT_EQ(p3.z, 3);

    // Nothing readable gives a count of 0 with the cursor back at the start.
    Cursor none(u"x");
    MSGS_SvcParsePt3 m5{&none.at, &p3, &none.end};
    EXPECT_EQ(SendI(MSG_SvcParsePt3, &m5), 0);
    EXPECT_EQ(none.at, none.text);
}

// After the word, further blanks and tabs are skipped, but the end character is the first one: "
// ab \t cd" ends on ' ' at offset 7, the "c". A bracket is stepped over in the same way. A CR LF
// pair counts as one line end and both units are passed (offset 4), while a lone CR or LF is
// passed alone.
TEST_F(SvcTest, WordsStopAtBlanksBracketsCommasAndLineEnds)
{
    struct Case {
        const char16_t* text;
        const char16_t* word;
        char16_t end;
        size_t offset;
    } const cases[] = {
        {u"abc(1)", u"abc", u'(', 4},
        {u"  ab \t cd", u"ab", u' ', 7},
        {u"ab\r\nx", u"ab", u'\r', 4},
        {u"ab\rx", u"ab", u'\r', 3},
        {u"ab\nx", u"ab", u'\n', 3},
        {u"last", u"last", 0, 4},
    };
    for (const Case& c : cases) {
        Cursor cur(c.text);
        char16_t out[kSvcMaxWord];
        MSGS_SvcParseText m{&cur.at, out, &cur.end};
        EXPECT_EQ(SendI(MSG_SvcParseWord, &m), 1);
        EXPECT_EQ(std::u16string(out), c.word);
        EXPECT_EQ(cur.end, c.end);
        EXPECT_EQ(cur.Offset(), c.offset);
    }
    // A comma before any word character gives no word: the result is 0 and the cursor goes back to
    // the start.
    Cursor empty(u"  ,x");
    char16_t out[kSvcMaxWord];
    MSGS_SvcParseText m{&empty.at, out, &empty.end};
    EXPECT_EQ(SendI(MSG_SvcParseWord, &m), 0);
    EXPECT_EQ(empty.at, empty.text);
}

TEST_F(SvcTest, WordsAndStringsLongerThanTheBufferFail)
{
    // A word of kSvcMaxWord units leaves no room for the terminator in a kSvcMaxWord buffer. Both
    // the bare and the quoted forms fail and put the cursor back.
    std::u16string word(kSvcMaxWord, u'w');
    Cursor cur(word.c_str());
    char16_t out[kSvcMaxWord];
    MSGS_SvcParseText m{&cur.at, out, &cur.end};
    EXPECT_EQ(SendI(MSG_SvcParseWord, &m), 0);
    EXPECT_EQ(cur.at, cur.text);
    std::u16string quoted = u"\"" + word + u"\"";
    Cursor q(quoted.c_str());
    MSGS_SvcParseText mq{&q.at, out, &q.end};
    EXPECT_EQ(SendI(MSG_SvcParseStr, &mq), 0);
    EXPECT_EQ(q.at, q.text);
    // One unit shorter fits with its terminator.
    word.pop_back();
    Cursor fits(word.c_str());
    MSGS_SvcParseText mf{&fits.at, out, &fits.end};
    EXPECT_EQ(SendI(MSG_SvcParseWord, &mf), 1);
}

// Inside quotes, a doubled quote stands for one quote, so """word""" yields "word" with its
// quotes. A backslash before n or r gives that line-end character, and before any other letter
// gives the letter itself, so \q is q. After the closing quote the cursor passes the end character
// and the blanks after it: offset 13, the "x", in the second case. An unclosed string, a raw line
// feed inside, a lone quote and unquoted text all fail with the cursor at the start.
TEST_F(SvcTest, QuotedStringsUndoubleQuotesAndResolveEscapes)
{
    struct Case {
        const char16_t* text;
        bool ok;
        const char16_t* value;
        char16_t end;
        size_t offset;
    } const cases[] = {
        {u"\"\"\"word\"\"\",next", true, u"\"word\"", u',', 11},
        {u" \"a\\nb\\r\\q\"  x", true, u"a\nb\rq", u' ', 13},
        {u"\"ab\"", true, u"ab", 0, 4},
        {u"\"ab", false, nullptr, 0, 0},
        {u"\"a\nb\"", false, nullptr, 0, 0},
        {u"\"", false, nullptr, 0, 0},
        {u"ab", false, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        Cursor cur(c.text);
        char16_t out[kSvcMaxWord];
        MSGS_SvcParseText m{&cur.at, out, &cur.end};
        // The case text, narrowed unit by unit to char, labels a failed check.
        EXPECT_EQ(SendI(MSG_SvcParseStr, &m), c.ok ? 1 : 0) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(cur.Offset(), c.offset);
        if (c.ok) {
            EXPECT_EQ(std::u16string(out), c.value);
            EXPECT_EQ(cur.end, c.end);
        }
    }
}

TEST_F(SvcTest, PathTokensAreExpandedQuotedOrNot)
{
    char16_t base[kSvcMaxPath];
    MSGS_SvcExpandPath e{base, u"#x"};
    Send(MSG_SvcExpandPath, &e);
    // "#x" expands to the "#" folder, a separator and "x". Dropping that last unit leaves the
    // folder text with its separator, the expected prefix of every case.
    std::u16string pgmFolder(base, std::char_traits<char16_t>::length(base) - 1);

    // The end character is the one that ended the token, as it stands.
    struct Case {
        const char16_t* text;
        std::u16string path;
        char16_t end;
        const char16_t* rest;
    } const cases[] = {
        {u"  #a/b.txt  next", u"a/b.txt", u' ', u"next"},
        {u"#x/y\tz", u"x/y", u'\t', u"z"},
        {u"#x/y\t  z", u"x/y", u'\t', u"z"},
        {u"#x/y \tz", u"x/y", u' ', u"z"},
        {u"#x/y\r\nz", u"x/y", u'\r', u"\nz"},
        {u"#x/y", u"x/y", 0, u""},
        {u"\"#my file\",x", u"my file", u',', u"x"},
        {u"\"#my file\"\tx", u"my file", u'\t', u"x"},
    };
    // Like a word, a path token passes its end character and any blanks and tabs after it. Unlike
    // a word, it does not pass the LF of a CR LF pair, so "\nz" remains. In a quoted token the
    // blank belongs to the path, and the "#" inside the quotes is still expanded.
    char16_t out[kSvcMaxPath];
    for (const Case& c : cases) {
        Cursor cur(c.text);
        MSGS_SvcParseText m{&cur.at, out, &cur.end};
        EXPECT_EQ(SendI(MSG_SvcParseQuoted, &m), 1);
        EXPECT_EQ(std::u16string(out), pgmFolder + c.path);
        EXPECT_EQ(cur.end, c.end) << int(c.end);
        EXPECT_EQ(std::u16string(cur.at), c.rest);
    }

    // An unclosed quote, blanks only and an empty quoted token all fail with the cursor back at
    // the start.
    const char16_t* failures[] = {u"\"open", u"   ", u"\"\""};
    for (const char16_t* text : failures) {
        Cursor cur(text);
        MSGS_SvcParseText mf{&cur.at, out, &cur.end};
        EXPECT_EQ(SendI(MSG_SvcParseQuoted, &mf), 0);
        EXPECT_EQ(cur.at, cur.text);
    }
    // A bare token of kSvcMaxPath units cannot fit in out together with its terminator, so the
    // parse fails.
    std::u16string tooLong(kSvcMaxPath, u'a');
    Cursor longer(tooLong.c_str());
    MSGS_SvcParseText ml{&longer.at, out, &longer.end};
    EXPECT_EQ(SendI(MSG_SvcParseQuoted, &ml), 0);
}

TEST_F(SvcTest, PathsOfAnyLengthComeWholeAsAString)
{
    char16_t base[kSvcMaxPath];
    MSGS_SvcExpandPath e{base, u"#x"};
    Send(MSG_SvcExpandPath, &e);
    std::u16string pgmFolder(base, std::char_traits<char16_t>::length(base) - 1);

    // Far past the fixed buffer's 260 units, bare and quoted with blanks.
    std::u16string longName;
    // The name is built from repeats of "/folder name" cut to exactly 1000 units. Blanks are kept
    // for the quoted text and turned into underscores for the bare one, where a blank would end
    // the token.
    while (longName.size() < 1000)
        longName += u"/folder name";
    longName.resize(1000);
    std::u16string bareName = longName;
    std::replace(bareName.begin(), bareName.end(), u' ', u'_');
    const std::u16string quoted = u"\"#" + longName + u"\",next";
    const std::u16string bare = u"#" + bareName + u" next";
    const struct Case {
        const char16_t* text;
        std::u16string path;
        char16_t end;
        const char16_t* rest;
    } cases[] = {
        {quoted.c_str(), pgmFolder + longName, u',', u"next"},
        {bare.c_str(), pgmFolder + bareName, u' ', u"next"},
        {u"#a/b.txt\tz", pgmFolder + u"a/b.txt", u'\t', u"z"},
    };
    for (const Case& c : cases) {
        Cursor cur(c.text);
        MSGS_SvcParsePath m{&cur.at, &cur.end};
        // The answer is a string object rather than a filled buffer, so its length has no
        // kSvcMaxPath limit. It is held in an ObjRef and read through StrText and StrLength.
        ObjRef<IStr> got(static_cast<IStr*>(Send(MSG_SvcParsePath, &m)));
        ASSERT_TRUE(got);
        EXPECT_EQ(std::u16string(got->StrText(), got->StrLength()), c.path);
        EXPECT_EQ(cur.end, c.end);
        EXPECT_EQ(std::u16string(cur.at), c.rest);
    }

    // The fixed-buffer form still refuses what does not fit it.
    char16_t out[kSvcMaxPath];
    // The fixed-buffer form fails on the same quoted 1000-unit text and leaves its cursor at the
    // start.
    Cursor fixed(quoted.c_str());
    MSGS_SvcParseText mf{&fixed.at, out, &fixed.end};
    EXPECT_EQ(SendI(MSG_SvcParseQuoted, &mf), 0);
    EXPECT_EQ(fixed.at, fixed.text);

    // The inputs that fail the fixed form fail here too, answering null and putting the cursor
    // back.
    const char16_t* failures[] = {u"\"open", u"   ", u"\"\""};
    for (const char16_t* text : failures) {
        Cursor cur(text);
        MSGS_SvcParsePath m{&cur.at, &cur.end};
        EXPECT_EQ(Send(MSG_SvcParsePath, &m), nullptr);
        EXPECT_EQ(cur.at, cur.text);
    }
    // A cursor that points at no text also answers null; here the end pointer is null as well.
    const char16_t* nowhere = nullptr;
    MSGS_SvcParsePath none{&nowhere, nullptr};
    EXPECT_EQ(Send(MSG_SvcParsePath, &none), nullptr);

    // Expansion at any length, for the callers that hold no fixed buffer.
    const std::u16string spec = u"#" + longName;
    // ExpandPathStr takes the spec text itself as its parameter rather than a struct, and answers
    // a string object. A null spec answers null.
    ObjRef<IStr> expanded(static_cast<IStr*>(Send(MSG_SvcExpandPathStr, spec.c_str())));
    ASSERT_TRUE(expanded);
    EXPECT_EQ(std::u16string(expanded->StrText(), expanded->StrLength()), pgmFolder + longName);
    EXPECT_EQ(Send(MSG_SvcExpandPathStr, nullptr), nullptr);
}

TEST_F(SvcTest, KeywordsBoolsAndSidesLookWordsUpWithoutCase)
{
    // The list is "open", "save" and "close", separated by zero units and closed by a second zero.
    // A match ignores case and gives a 1-based index, so "SAVE" is 2.
    std::u16string list = WordList(u"open|save|close");
    Cursor cur(u"SAVE now");
    int32_t index = 0;
    MSGS_SvcParseKeyword m{&cur.at, &index, &cur.end, list.c_str()};
    EXPECT_EQ(SendI(MSG_SvcParseKeyword, &m), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(cur.end, u' ');
    // After the keyword the last word is "SAVE", and WordIs counts "av" as a match against it but
    // not "now".
    EXPECT_EQ(SendI(MSG_SvcWordIs, u"av"), 1);   // the last word holds "SAVE"
    EXPECT_EQ(SendI(MSG_SvcWordIs, u"now"), 0);

    // A word missing from the list fails and leaves the cursor at the start.
    Cursor missing(u"print");
    MSGS_SvcParseKeyword mm{&missing.at, &index, &missing.end, list.c_str()};
    EXPECT_EQ(SendI(MSG_SvcParseKeyword, &mm), 0);
    EXPECT_EQ(missing.at, missing.text);

    // Bool takes 1/0, true/false and yes/no in any case. Side maps outside, left and bottom to 0,
    // 1 and 4. Both use the integer struct.
    struct Case {
        const char16_t* text;
        uint32_t msg;
        int32_t value;
    } const cases[] = {
        {u"1", MSG_SvcParseBool, 1}, {u"0", MSG_SvcParseBool, 0}, {u"True", MSG_SvcParseBool, 1},
        {u"false", MSG_SvcParseBool, 0}, {u"YES", MSG_SvcParseBool, 1}, {u"no", MSG_SvcParseBool, 0},
        {u"outside", MSG_SvcParseSide, 0}, {u"Left", MSG_SvcParseSide, 1}, {u"BOTTOM", MSG_SvcParseSide, 4},
    };
    for (const Case& c : cases) {
        Cursor w(c.text);
        int32_t v = -5;
        MSGS_SvcParseInt mb{&w.at, &v, &w.end};
        EXPECT_EQ(SendI(c.msg, &mb), 1);
        EXPECT_EQ(v, c.value);
    }
    // ParseInt writes 0 on failure, but a failed Bool leaves the target at -5.
    Cursor maybe(u"maybe");
    int32_t v = -5;
    MSGS_SvcParseInt mb{&maybe.at, &v, &maybe.end};
    EXPECT_EQ(SendI(MSG_SvcParseBool, &mb), 0);
    EXPECT_EQ(v, -5);
}

TEST_F(SvcTest, NextWordFillsTheLastWord)
{
    // Each NextWord replaces the last word that WordIs compares with. WordIs ignores case and
    // matches "second" against "sec*". With no word left, NextWord answers 0.
    Cursor cur(u"first second");
    MSGS_SvcNextWord m{&cur.at, &cur.end};
    EXPECT_EQ(SendI(MSG_SvcNextWord, &m), 1);
    EXPECT_EQ(SendI(MSG_SvcWordIs, u"FIRST"), 1);
    EXPECT_EQ(SendI(MSG_SvcNextWord, &m), 1);
    EXPECT_EQ(SendI(MSG_SvcWordIs, u"sec*"), 1);
    EXPECT_EQ(SendI(MSG_SvcWordIs, u"first"), 0);
    EXPECT_EQ(SendI(MSG_SvcNextWord, &m), 0);
}

TEST_F(SvcTest, ControlLocationsTurnSizesIntoCorners)
{
    // The keyword sets the type, LEFT giving 1. The next two numbers are the first corner, and the
    // two after are added to it: x2 = 10 + 30 = 40. The height -1, however, is kept as -1 rather
    // than added. The sixth number is the size.
    Cursor cur(u"LEFT 10 20 30 -1 0");
    CTRLLOC loc{};
    MSGS_SvcParseCtlLoc m{&cur.at, &loc, &cur.end};
    EXPECT_EQ(SendI(MSG_SvcParseCtlLoc, &m), 1);
    EXPECT_EQ(loc.type, 1);
    EXPECT_EQ(loc.x1, 10);
    EXPECT_EQ(loc.y1, 20);
    EXPECT_EQ(loc.x2, 40);
    EXPECT_EQ(loc.y2, -1);
    EXPECT_EQ(loc.size, 0);

    // "arect" gives type 19, and y2 = 2 + 4 = 6 with size 7.
    Cursor arect(u"arect 1 2 3 4 7");
    MSGS_SvcParseCtlLoc ma{&arect.at, &loc, &arect.end};
    EXPECT_EQ(SendI(MSG_SvcParseCtlLoc, &ma), 1);
    EXPECT_EQ(loc.type, 19);
    EXPECT_EQ(loc.y2, 6);
    EXPECT_EQ(loc.size, 7);

    // Five numbers, an unknown keyword or empty text all fail. The cursor goes back and the
    // location is left as it was, its size still 9.
    const char16_t* failures[] = {u"LEFT 10 20 30 -1", u"MIDDLE 1 2 3 4 5", u""};
    for (const char16_t* text : failures) {
        Cursor f(text);
        CTRLLOC untouched{3, 1, 1, 1, 1, 9};
        MSGS_SvcParseCtlLoc mf{&f.at, &untouched, &f.end};
        EXPECT_EQ(SendI(MSG_SvcParseCtlLoc, &mf), 0);
        EXPECT_EQ(f.at, f.text);
        EXPECT_EQ(untouched.size, 9);
    }
}

TEST_F(SvcTest, SkipSpacePassesBlanksAndBothCommentForms)
{
    struct Case {
        const char16_t* text;
        const char16_t* rest;
        bool atEnd;
    } const cases[] = {
        {u" \t\r\n x", u"x", false},
        {u"// note\r\n  /* a\n b */ y", u"y", false},
        {u"/* open", u"", true},
        {u"  // only", u"", true},
        {u"/x", u"/x", false},
    };
    for (const Case& c : cases) {
        const char16_t* p = c.text;
        EXPECT_EQ(SendI(MSG_SvcSkipSpace, &p), c.atEnd ? 1 : 0);
        EXPECT_EQ(std::u16string(p), c.rest);
    }
}

TEST_F(SvcTest, DottedAddressesNeedFourPartsUpTo255)
{
    struct Case {
        const char16_t* text;
        bool ok;
        uint32_t value;
    } const cases[] = {
        {u" 10.0.0.1", true, 0x0A000001},
        {u"192.168.1.255,", true, 0xC0A801FF},
        {u"10.0.0", false, 0},
        {u"10.0.0.256", false, 0},
        {u"1.2.3.4.5", false, 0},
        {u"1..3.4", false, 0},
    };
    for (const Case& c : cases) {
        Cursor cur(c.text);
        uint32_t v = 0;
        MSGS_SvcParseDotted m{&cur.at, &v, &cur.end};
        EXPECT_EQ(SendI(MSG_SvcParseDotted, &m), c.ok ? 1 : 0);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        } else {
            EXPECT_EQ(cur.at, cur.text);
        }
    }
}
