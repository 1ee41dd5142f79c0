// The services object's string primitives and word lists.
#include "SvcFixture.h"

#include <cstring>
#include <vector>

namespace {

// One row of the compare table: wcmpi is the expected result of the case-folding compare and wcmp
// that of the exact compare, each as -1, 0 or 1.
struct CmpCase {
    const char16_t* a;
    const char16_t* b;
    int wcmpi;
    int wcmp;
};

// One row of the whole-text wildcard table: match says whether pattern must cover all of text.
struct WildCase {
    const char16_t* pattern;
    const char16_t* text;
    bool match;
};

} // namespace

// The folded compare treats "abc" and "ABC" as equal. The exact one puts "abc" after "ABC", since
// 'a' (0x61) is above 'A' (0x41). A null string sorts before any string, the empty one included.
TEST_F(SvcTest, WideComparesFoldAsciiLettersOnlyAndOrderNullFirst)
{
    const CmpCase cases[] = {
        {u"abc", u"ABC", 0, 1},
        {u"abc", u"abd", -1, -1},
        {u"abcd", u"abc", 1, 1},
        {u"_", u"a", -1, -1},        // "_" before every letter when folded to lower case
        {u"\u00e9", u"\u00c9", 1, 1}, // only a to z fold
        {nullptr, u"", -1, -1},
        {u"", nullptr, 1, 1},
        {u"", u"", 0, 0},
    };
    for (const CmpCase& c : cases) {
        MSGS_SvcWCmpI m{c.a, c.b};
        // The streamed text names which side was null, so a failing row can be told apart.
        EXPECT_EQ(SendI(MSG_SvcWCmpI, &m), c.wcmpi) << (c.a ? "a" : "null");
        EXPECT_EQ(SendI(MSG_SvcWCmp, &m), c.wcmp);
    }
    // Passing the same pointer as both sides must still give 0, and two nulls are equal under the
    // exact compare.
    const char16_t* same = u"x";
    MSGS_SvcWCmpI identical{same, same};
    EXPECT_EQ(SendI(MSG_SvcWCmpI, &identical), 0);
    MSGS_SvcWCmpI bothNull{nullptr, nullptr};
    EXPECT_EQ(SendI(MSG_SvcWCmp, &bothNull), 0);
}

// The counted compare looks at no more than n units. "Menu.rsc" and "MENU.bmp" agree, folded, over
// five units ("MENU."). They differ at the sixth, where 'R' (0x52) is above 'B' (0x42), giving 1.
TEST_F(SvcTest, CountedCompareFoldsToUpperCaseOverNUnits)
{
    MSGS_SvcWCmpN prefix{u"Menu.rsc", u"MENU.bmp", 5};
    EXPECT_EQ(SendI(MSG_SvcWCmpN, &prefix), 0);
    prefix.n = 6;
    EXPECT_EQ(SendI(MSG_SvcWCmpN, &prefix), 1);
    // Folded to upper case "_" (0x5F) comes after "A" (0x41).
    MSGS_SvcWCmpN underscore{u"_", u"a", 1};
    EXPECT_EQ(SendI(MSG_SvcWCmpN, &underscore), 1);
    // An n beyond both lengths stops at the shared terminator, so equal short strings give 0.
    MSGS_SvcWCmpN shortText{u"ab", u"ab", 10};
    EXPECT_EQ(SendI(MSG_SvcWCmpN, &shortText), 0);
}

TEST_F(SvcTest, ByteComparesWithAndWithoutCase)
{
    MSGS_SvcACmp m{"Hello", "hello"};
    EXPECT_EQ(SendI(MSG_SvcACmpI, &m), 0);
    EXPECT_EQ(SendI(MSG_SvcACmpI2, &m), 0);
    EXPECT_EQ(SendI(MSG_SvcACmp, &m), -1);
    EXPECT_EQ(SendI(MSG_SvcACmp2, &m), -1);
    MSGS_SvcACmp high{"\xe9", "a"};   // bytes compare unsigned
    EXPECT_EQ(SendI(MSG_SvcACmp, &high), 1);
    // The first three bytes match when folded; adding the fourth, 'x' against 'y', gives -1.
    MSGS_SvcACmpNI n{"ABCx", "abcy", 3};
    EXPECT_EQ(SendI(MSG_SvcACmpNI, &n), 0);
    n.n = 4;
    EXPECT_EQ(SendI(MSG_SvcACmpNI, &n), -1);
}

// '?' takes exactly one unit, so "a?c" fails on "ac". '*' takes any run, the empty one included.
// Letters fold, as "*.RSC" matching "menu.rsc" shows. "*.*" fails on a text with no dot.
TEST_F(SvcTest, WildMatchWholeText)
{
    const WildCase cases[] = {
        {u"*.RSC", u"menu.rsc", true},
        {u"a?c", u"ac", false},
        {u"a?c", u"abc", true},
        {u"*", u"", true},
        {u"", u"", true},
        {u"", u"a", false},
        {u"?", u"", false},
        {u"a*b*c", u"aXXbYYc", true},
        {u"a*b*c", u"aXXbYY", false},
        {u"*.*", u"README", false},
        {u"*a", u"banana", true},
        {u"*ab", u"aab", true},
        {u"a**", u"a", true},
    };
    for (const WildCase& c : cases) {
        MSGS_SvcWildMatch m{c.pattern, c.text};
        EXPECT_EQ(MsgBool(Send(MSG_SvcWildMatch, &m)), c.match);
    }
}

// Eight stars over 20000 units and a final 'b' that never appears. The test needs the match to end
// with false rather than try every way of sharing the text among the stars.
TEST_F(SvcTest, WildMatchOfManyStarsOnLongTextEnds)
{
    std::u16string text(20000, u'a');
    MSGS_SvcWildMatch m{u"*a*a*a*a*a*a*a*a*b", text.c_str()};
    EXPECT_FALSE(MsgBool(Send(MSG_SvcWildMatch, &m)));
}

TEST_F(SvcTest, ContainsFindTextAndHasWild)
{
    // Contains folds case ("MENU" is found in lower-case text). start is an offset into the text:
    // the only match begins at 4, so a start of 5, or one past the end, finds nothing.
    MSGS_SvcContains c{u"MENU", u"the menu file", 0};
    EXPECT_TRUE(MsgBool(Send(MSG_SvcContains, &c)));
    c.start = 5;
    EXPECT_FALSE(MsgBool(Send(MSG_SvcContains, &c)));
    c.start = 99;   // past the end
    EXPECT_FALSE(MsgBool(Send(MSG_SvcContains, &c)));
    // Contains also takes wildcards.
    MSGS_SvcContains wild{u"m?nu", u"the menu", 0};
    EXPECT_TRUE(MsgBool(Send(MSG_SvcContains, &wild)));

    // FindText answers 3 for the match at offset 2 and 5 for the one at 4, and 0 when there is
    // none, so 0 never names a match. A start of 3 skips the first match.
    MSGS_SvcFindText f{u"ab", u"xxabab", 0};
    EXPECT_EQ(SendI(MSG_SvcFindText, &f), 3);
    f.start = 3;
    EXPECT_EQ(SendI(MSG_SvcFindText, &f), 5);
    f.start = 5;
    EXPECT_EQ(SendI(MSG_SvcFindText, &f), 0);
    f.start = 50;
    EXPECT_EQ(SendI(MSG_SvcFindText, &f), 0);
    // FindText keeps case, so "AB" is not found in lower-case text.
    MSGS_SvcFindText exact{u"AB", u"xxabab", 0};
    EXPECT_EQ(SendI(MSG_SvcFindText, &exact), 0);

    // HasWild is true when '*' or '?' occurs, and false for a null string.
    EXPECT_TRUE(MsgBool(Send(MSG_SvcHasWild, u"a*")));
    EXPECT_TRUE(MsgBool(Send(MSG_SvcHasWild, u"?")));
    EXPECT_FALSE(MsgBool(Send(MSG_SvcHasWild, u"abc")));
    EXPECT_FALSE(MsgBool(Send(MSG_SvcHasWild, nullptr)));
}

TEST_F(SvcTest, LengthsAndCopies)
{
    // Lengths count units before the terminator, and a null wide string counts 0.
    EXPECT_EQ(SendI(MSG_SvcWLen, u"four"), 4);
    EXPECT_EQ(SendI(MSG_SvcALen, "three"), 5);
    EXPECT_EQ(SendI(MSG_SvcWLen, nullptr), 0);

    char16_t w[16];
    // Copy then Cat: w needs room for both parts and the terminator, here 6 of its 16 units.
    MSGS_SvcWCopy copy{w, u"abc"};
    Send(MSG_SvcWCopy, &copy);
    MSGS_SvcWCat cat{w, u"de"};
    Send(MSG_SvcWCat, &cat);
    EXPECT_EQ(std::u16string(w), u"abcde");

    char a[8];
    MSGS_SvcACopy acopy{a, "xyz"};
    Send(MSG_SvcACopy, &acopy);
    EXPECT_STREQ(a, "xyz");

    // A longer source is cut and terminated at n; a shorter one stops after
    // its terminator, leaving the rest of the buffer untouched.
    char16_t n[8];
    std::fill(std::begin(n), std::end(n), u'#');
    MSGS_SvcWCopyN cutN{n, u"abcdef", 3};
    Send(MSG_SvcWCopyN, &cutN);
    EXPECT_EQ(std::u16string(n), u"abc");
    std::fill(std::begin(n), std::end(n), u'#');
    MSGS_SvcWCopyN shortN{n, u"ab", 5};
    Send(MSG_SvcWCopyN, &shortN);
    EXPECT_EQ(std::u16string(n), u"ab");
    EXPECT_EQ(n[3], u'#');

    // CopyUntil copies up to but not including the stop unit and terminates the copy. It returns
    // the count copied, which is the whole length (5 for "plain") when the stop unit never
    // appears.
    char16_t u[8];
    MSGS_SvcCopyUntil until{u, u"key=value", u'='};
    EXPECT_EQ(SendI(MSG_SvcCopyUntil, &until), 3);
    EXPECT_EQ(std::u16string(u), u"key");
    MSGS_SvcCopyUntil noStop{u, u"plain", u'='};
    EXPECT_EQ(SendI(MSG_SvcCopyUntil, &noStop), 5);
}

TEST_F(SvcTest, SubStrCopiesWithoutAddingATerminator)
{
    char16_t d[8];
    std::fill(std::begin(d), std::end(d), u'#');
    // From offset 2 with count 3, "abcdef" gives "cde", and the fourth unit keeps its '#' because
    // no terminator is written.
    MSGS_SvcSubStr m{d, u"abcdef", 2, 3};
    Send(MSG_SvcSubStr, &m);
    EXPECT_EQ(std::u16string(d, 4), u"cde#");
    // n is the smaller of count and the length; n not above start copies nothing.
    MSGS_SvcSubStr none{d, u"abc", 3, 10};
    Send(MSG_SvcSubStr, &none);
    EXPECT_EQ(d[0], 0);
    // Stops after a copied terminator instead of reading past the source.
    std::fill(std::begin(d), std::end(d), u'#');
    // Start 2 and count 4 over "abcd" copy "cd" and its terminator, then the copy stops.
    MSGS_SvcSubStr past{d, u"abcd", 2, 4};
    Send(MSG_SvcSubStr, &past);
    EXPECT_EQ(std::u16string(d), u"cd");
}

TEST_F(SvcTest, LinesAtACursor)
{
    // CountLines takes the cursor's address, returns the length of the line there without its
    // break, and moves the cursor past the break. "\r\n", "\n" and "\r" each end one line, so the
    // lengths are 3, 3, 5 and 4, and the cursor ends on the terminator.
    const char16_t* text = u"one\r\ntwo\nthree\rfour";
    const char16_t* cursor = text;
    std::vector<int32_t> lengths;
    while (*cursor)
        lengths.push_back(SendI(MSG_SvcCountLines, &cursor));
    EXPECT_EQ(lengths, (std::vector<int32_t>{3, 3, 5, 4}));
    EXPECT_EQ(cursor, text + std::u16string(text).size());

    char16_t out[16];
    MSGS_SvcGetLine g{out, u"first\nsecond"};
    // GetLine copies one line into out without its break and returns where it stopped, here out +
    // 5, the terminator.
    auto* end = static_cast<char16_t*>(Send(MSG_SvcGetLine, &g));
    EXPECT_EQ(std::u16string(out), u"first");
    EXPECT_EQ(end, out + 5);

    const char16_t* t = u"a\nb";
    // AtLineStart is true at the text's start and just after a line feed, and false within a line.
    MSGS_SvcAtLineStart at{t, t};
    EXPECT_TRUE(MsgBool(Send(MSG_SvcAtLineStart, &at)));
    at.position = t + 1;
    EXPECT_FALSE(MsgBool(Send(MSG_SvcAtLineStart, &at)));
    at.position = t + 2;
    EXPECT_TRUE(MsgBool(Send(MSG_SvcAtLineStart, &at)));
}

TEST_F(SvcTest, WideningAndNarrowing)
{
    char16_t w[8];
    // AToW widens each byte as unsigned, so 0xE9 becomes U+00E9. A count of 0 converts the whole
    // string, and the result is the number of units written.
    MSGS_SvcAToW toW{w, "\xe9t\xe9", 0};
    EXPECT_EQ(SendI(MSG_SvcAToW, &toW), 3);
    EXPECT_EQ(std::u16string(w), u"\u00e9t\u00e9");
    MSGS_SvcAToW counted{w, "abcdef", 2};
    EXPECT_EQ(SendI(MSG_SvcAToW, &counted), 2);
    EXPECT_EQ(std::u16string(w), u"ab");

    char a[8];
    // WToA keeps units up to 0xFF and writes '_' for each one above it. U+0100 and U+4E2D
    // therefore become two underscores, and the result is still 4.
    MSGS_SvcWToA toA{a, u"a\u00ff\u0100\u4e2d", 0};
    EXPECT_EQ(SendI(MSG_SvcWToA, &toA), 4);
    EXPECT_STREQ(a, "a\xff__");
    MSGS_SvcWToA countedA{a, u"abcdef", 3};
    EXPECT_EQ(SendI(MSG_SvcWToA, &countedA), 3);
    EXPECT_STREQ(a, "abc");
}

TEST_F(SvcTest, CountedByteSearch)
{
    struct Case {
        const char* text;
        const char* pattern;
        int end;   // offset after the match, -1 for none
    };
    const Case cases[] = {
        {"xxABCxx", "abc", 5},
        {"xxABCxx", "a?c", 5},
        {"begin middle end", "b*end", 16},
        {"begin\nend", "b*end", -1},       // a star never reaches over a line feed
        {"bad\nbegin end", "b*end", 13},   // but a later start may match
        {"abc", "abd", -1},
        {"abc", "abc*", 3},                // a closing star takes nothing
    };
    for (const Case& c : cases) {
        // Both lengths are passed, so neither text nor pattern needs a terminator. The result
        // points one past the match's end, or is null.
        MSGS_SvcWildMatchBytes m{c.text, static_cast<uint32_t>(std::strlen(c.text)), c.pattern,
                                 static_cast<uint32_t>(std::strlen(c.pattern))};
        auto* end = static_cast<const char*>(Send(MSG_SvcWildMatchBytes, &m));
        if (c.end < 0) {
            EXPECT_EQ(end, nullptr) << c.text << " / " << c.pattern;
        } else {
            EXPECT_EQ(end, c.text + c.end) << c.text << " / " << c.pattern;
        }
    }
    std::string line(1000, 'a');
    // A 1000-byte line with five stars and a final 'b' that never comes must fail and end.
    MSGS_SvcWildMatchBytes many{line.c_str(), static_cast<uint32_t>(line.size()), "a*a*a*a*a*b", 11};
    EXPECT_EQ(Send(MSG_SvcWildMatchBytes, &many), nullptr);
}

TEST_F(SvcTest, WordListsReadAndSearch)
{
    // The list has three words, and its size of 15 counts each word with its terminator (4 + 4 + 6
    // = 14) plus one closing zero. That closing zero is why an empty list has size 1.
    std::u16string list = WordList(u"one|Two|three");
    const char16_t* l = list.c_str();
    EXPECT_EQ(SendI(MSG_SvcCountStr, l), 3);
    EXPECT_EQ(SendI(MSG_SvcListSize, l), 15);
    EXPECT_EQ(SendI(MSG_SvcListSize, WordList(u"").c_str()), 1);

    // NthStr counts from 0, so 1 gives "Two". 3 is past the last word and gives null.
    MSGS_SvcNthStr nth{l, 1};
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(Send(MSG_SvcNthStr, &nth))), u"Two");
    nth.n = 3;
    EXPECT_EQ(Send(MSG_SvcNthStr, &nth), nullptr);

    const auto* second = static_cast<const char16_t*>(Send(MSG_SvcNextStr, l));
    EXPECT_EQ(std::u16string(second), u"Two");
    // From the last word, NextStr lands on the list's closing zero, and from that zero it gives
    // null.
    const auto* end = static_cast<const char16_t*>(Send(MSG_SvcNextStr, l + list.size() - 7));
    EXPECT_EQ(*end, 0);
    EXPECT_EQ(Send(MSG_SvcNextStr, end), nullptr);

    // FindStr folds case and returns the word's one-based number. It returns 0 when the word is
    // absent or the list is null.
    MSGS_SvcFindStr find{l, u"TWO"};
    EXPECT_EQ(SendI(MSG_SvcFindStr, &find), 2);
    find.string = u"four";
    EXPECT_EQ(SendI(MSG_SvcFindStr, &find), 0);
    MSGS_SvcFindStr inNull{nullptr, u"x"};
    EXPECT_EQ(SendI(MSG_SvcFindStr, &inNull), 0);
}

TEST_F(SvcTest, WordListsGrow)
{
    char16_t buf[32];
    std::u16string emptyList = WordList(u"");
    // ListAdd needs a list to add to, so the empty list is copied into buf first. Each add returns
    // the new word count.
    MSGS_SvcCopyList copy{buf, emptyList.c_str()};
    Send(MSG_SvcCopyList, &copy);
    MSGS_SvcListAdd add{buf, u"alpha"};
    EXPECT_EQ(SendI(MSG_SvcListAdd, &add), 1);
    add.string = u"beta";
    EXPECT_EQ(SendI(MSG_SvcListAdd, &add), 2);
    // ListAppendLast joins its text onto the last word, so "beta" becomes "betamax".
    MSGS_SvcListAppendLast last{buf, u"max"};
    EXPECT_EQ(SendI(MSG_SvcListAppendLast, &last), 3);   // the count plus one
    EXPECT_EQ(std::u16string(buf, 15), WordList(u"alpha|betamax"));

    char16_t other[32];
    MSGS_SvcCopyList again{other, buf};
    Send(MSG_SvcCopyList, &again);
    EXPECT_EQ(std::u16string(other, 15), WordList(u"alpha|betamax"));

    MSGS_SvcListAppendLast first{other, u"x"};
    copy.dst = other;
    // Copying the empty list into other resets it, and appending to a list with no word makes "x"
    // its first word.
    Send(MSG_SvcCopyList, &copy);
    Send(MSG_SvcListAppendLast, &first);
    EXPECT_EQ(std::u16string(other, 3), WordList(u"x"));
}

TEST_F(SvcTest, ListFindTextAndEnumText)
{
    std::u16string pairs = WordList(u"name|Box|kind|boxed line|colour|red");
    // ListFindText tests each word for folded containment and returns the first hit's one-based
    // number. "BOX" hits "Box" (2) and "ol" hits "colour" (5). With oddOnly set, "ol" is in none
    // of the values, and "line" is in "boxed line" (4).
    MSGS_SvcListFindText m{pairs.c_str(), u"BOX", 0};
    EXPECT_EQ(SendI(MSG_SvcListFindText, &m), 2);
    m.text = u"ol";
    EXPECT_EQ(SendI(MSG_SvcListFindText, &m), 5);
    m.oddOnly = 1;   // only the values: 2nd, 4th, 6th
    EXPECT_EQ(SendI(MSG_SvcListFindText, &m), 0);
    m.text = u"line";
    EXPECT_EQ(SendI(MSG_SvcListFindText, &m), 4);

    std::u16string names = WordList(u"none|some|all");
    const int32_t table[] = {10, 20, 30, -1};
    // With a table, the value is looked up in it up to -1, and the word at the same index is
    // returned: 20 is entry 1, giving "some". 25 is not in the table, so the result is null.
    MSGS_SvcEnumText e{20, table, names.c_str()};
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(Send(MSG_SvcEnumText, &e))), u"some");
    e.value = 25;
    EXPECT_EQ(Send(MSG_SvcEnumText, &e), nullptr);
    // Without a table, the value is the word index itself, so 3 and -1 fall outside the three
    // words.
    MSGS_SvcEnumText direct{2, nullptr, names.c_str()};
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(Send(MSG_SvcEnumText, &direct))), u"all");
    direct.value = 3;
    EXPECT_EQ(Send(MSG_SvcEnumText, &direct), nullptr);
    direct.value = -1;
    EXPECT_EQ(Send(MSG_SvcEnumText, &direct), nullptr);
}

TEST_F(SvcTest, AnswersOnlyItsOwnOperations)
{
    // Ids of the range without an operation, and ids of other classes.
    const uint32_t ids[] = {0x600, 0x60C, 0x631, 0x63E, 0x645, 0x659, 0x674, 0x677, 0x67B, 0x695, 0x69B, 0x69F,
                            0x6A8, MSG_ObjCopy, MSG_ObjDType, 0x101};
    // Each id must answer null even with a real word list as its parameter.
    std::u16string list = WordList(u"a");
    for (uint32_t id : ids)
        EXPECT_EQ(Send(id, list.c_str()), nullptr) << std::hex << id;
}

TEST_F(SvcTest, ReplaceThroughAString)
{
    char16_t out[64];
    // Only the first two "-" become "+" here, and the third is left as it was.
    MSGS_SvcReplace m{out, u"a-b-c-d", u"-", u"+", 0, 2};
    Send(MSG_SvcReplace, &m);
    EXPECT_EQ(std::u16string(out), u"a+b+c-d");
}

TEST_F(SvcTest, RectanglesIncludeTheirEdges)
{
    // The points show the box spans x 10 to 30 and y 20 to 40 with its edges included. A rectangle
    // sharing only a corner overlaps it, and one starting a unit past an edge does not.
    const RECT box{10, 20, 30, 40};
    struct PtCase {
        int32_t x, y;
        bool in;
    };
    const PtCase points[] = {{10, 20, true}, {30, 40, true}, {20, 30, true}, {9, 30, false}, {20, 41, false}};
    for (const PtCase& c : points) {
        MSGS_SvcPtInRect m{c.x, c.y, &box};
        EXPECT_EQ(MsgBool(Send(MSG_SvcPtInRect, &m)), c.in) << c.x << "," << c.y;
    }

    struct RectCase {
        RECT other;
        bool inside;
        bool overlaps;
    };
    const RectCase rects[] = {
        {{10, 20, 30, 40}, true, true},
        {{15, 25, 20, 30}, true, true},
        {{5, 25, 20, 30}, false, true},
        {{30, 40, 50, 60}, false, true},   // one shared corner
        {{31, 20, 50, 40}, false, false},
        {{10, 41, 30, 50}, false, false},
    };
    for (const RectCase& c : rects) {
        MSGS_SvcRectInRect in{&box, &c.other};
        EXPECT_EQ(MsgBool(Send(MSG_SvcRectInRect, &in)), c.inside);
        MSGS_SvcRectsOverlap ov{&box, &c.other};
        EXPECT_EQ(MsgBool(Send(MSG_SvcRectsOverlap, &ov)), c.overlaps);
    }
}
