// The string object: storage, setting, editing, comparing and its
// serialised form.
#include "StrFixture.h"

#include <cstring>

TEST_F(StrTest, FactoriesMakeTheirText)
{
    StrRef empty(MakeStr());
    EXPECT_EQ(empty.text(), u"");
    EXPECT_TRUE(empty->StrIsStr());
    EXPECT_EQ(empty->ObjDType(), DT_STRING);

    StrRef wide(MakeStr(u"h\u00e9llo"));
    EXPECT_EQ(wide.text(), u"h\u00e9llo");
    StrRef narrow(MakeStr("caf\xe9"));
    // Each byte becomes its own unit, so 0xE9 turns into U+00E9 with no multi-byte decoding.
    EXPECT_EQ(narrow.text(), u"caf\u00e9");   // each byte is its own Latin-1 unit
    StrRef nullWide(MakeStr(static_cast<const char16_t*>(nullptr)));
    EXPECT_EQ(nullWide.text(), u"");
    StrRef nullNarrow(MakeStr(static_cast<const char*>(nullptr)));
    EXPECT_EQ(nullNarrow.text(), u"");

    StrRef firstN(MakeStr(u"abcdef", 3));
    EXPECT_EQ(firstN.text(), u"abc");
    // A length of 5 still stops at the zero byte, giving "ab"; compare MakeStr16 below, which
    // keeps a zero unit.
    StrRef stopsAtZero(MakeStr("ab\0cd", 5));
    EXPECT_EQ(stopsAtZero.text(), u"ab");
    StrRef sub(MakeSubStr(u"abcdef", 2, 3));
    EXPECT_EQ(sub.text(), u"cde");
    // A start past the end gives an empty string, not a failure.
    StrRef subPast(MakeSubStr(u"abc", 7, 2));
    EXPECT_EQ(subPast.text(), u"");
    StrRef subOfStr(MakeSubStr(wide.get(), 1, 100));
    EXPECT_EQ(subOfStr.text(), u"\u00e9llo");
    StrRef copy(MakeStr(wide.get()));
    EXPECT_EQ(copy.text(), wide.text());
    // The copy has its own buffer, not a shared pointer to wide's text.
    EXPECT_NE(copy->StrText(), wide->StrText());

    const uint16_t units[] = {0x41, 0, 0x42};
    StrRef verbatim(MakeStr16(units, 3));
    EXPECT_EQ(verbatim->StrLength(), 3u);
    EXPECT_EQ(verbatim->StrCharAt(2), u'B');
    StrRef toZero(MakeStr16(units, 0));
    // A count of 0 means read up to the terminator, so only the unit before the 0 is taken.
    EXPECT_EQ(toZero.text(), u"A");

    StrRef b64(MakeStrBase64(reinterpret_cast<const uint8_t*>("abc"), 3));
    // The encoder appends CRLF after its output.
    EXPECT_EQ(b64.text(), u"YWJj\r\n");
}

TEST_F(StrTest, ConstructionIsOneBlockOfOneGrowStepAndGrowthGoesInWholeSteps)
{
    IStr* s = nullptr;
    auto sizes = CountBlocks([&] { s = MakeStr(); });
    // 520 bytes is 260 units of 2 bytes, one grow step.
    EXPECT_EQ(sizes, (std::vector<size_t>{520}));

    // 259 units fit the first step; the 260th needs a second one.
    sizes = CountBlocks([&] {
        for (int i = 0; i < 260; ++i)
            s->StrAppendChar(u'x');
    });
    // 260 units need 261 with the terminator. That exceeds the first step, so the buffer moves to
    // two steps, 520 units or 1040 bytes.
    EXPECT_EQ(sizes, (std::vector<size_t>{1040}));

    sizes = CountBlocks([&] { s->StrReserve(1000); });
    // 1000 units plus the terminator is 1001. Rounded up to whole steps of 260 units, that is 4
    // steps: 1040 units or 2080 bytes.
    EXPECT_EQ(sizes, (std::vector<size_t>{1040 * 2}));   // 1001 units rounded up to 1040
    s->Release();
}

TEST_F(StrTest, ClearingShrinksOnlyBeyondTwoGrowSteps)
{
    StrRef big(MakeStr(2000u));
    auto sizes = CountBlocks([&] { big->StrClear(); });
    // 2000 units exceeds two grow steps (520 units), so clearing shrinks back to one step of 520
    // bytes.
    EXPECT_EQ(sizes, (std::vector<size_t>{520}));

    StrRef mid(MakeStr(499u));
    sizes = CountBlocks([&] { mid->StrClear(); });
    // 499 units plus the terminator fits within two steps, so clearing keeps the buffer.
    EXPECT_TRUE(sizes.empty());

    StrRef text(Make(u"abc"));
    text->StrSetPos(2);
    text->StrClear();
    EXPECT_EQ(text.text(), u"");
    // Clearing also resets the position to 0.
    EXPECT_EQ(text->StrGetPos(), 0u);
}

TEST_F(StrTest, SettersReplaceTheText)
{
    StrRef s(Make(u"old"));
    EXPECT_EQ(s->StrSet(u"new text"), 8u);
    EXPECT_EQ(s.text(), u"new text");
    // Setting a string to its own buffer through the message answers 0 and leaves the text
    // unchanged.
    EXPECT_EQ(MsgU32(s->Msg(MSG_StrSet, const_cast<char16_t*>(s->StrText()))), 0u);   // its own buffer
    EXPECT_EQ(s.text(), u"new text");
    // The source overlaps the destination: the text from offset 4 is "text", 4 units.
    EXPECT_EQ(s->StrSet(s->StrText() + 4), 4u);   // a tail of its own text
    EXPECT_EQ(s.text(), u"text");
    EXPECT_EQ(s->StrSet(nullptr), 0u);
    EXPECT_EQ(s.text(), u"");

    EXPECT_EQ(s->StrReset(u"reset"), 5u);
    // Bytes become Latin-1 units, so 0xFF becomes U+00FF.
    EXPECT_EQ(s->StrSetA("b\xffte"), 4u);
    EXPECT_EQ(s.text(), u"b\u00ffte");
    EXPECT_EQ(s->StrSetUpTo(u"key=value", u'='), 3u);
    EXPECT_EQ(s.text(), u"key");
    // Without the separator the whole text is taken, 7 units.
    EXPECT_EQ(s->StrSetUpTo(u"novalue", u'='), 7u);
    EXPECT_EQ(s->StrSetN(u"abcdef", 4), 4u);
    EXPECT_EQ(s.text(), u"abcd");
    // Stops at the zero byte, so 2 units are set although 4 were offered.
    EXPECT_EQ(s->StrSetNA("xy\0z", 4), 2u);

    StrRef other(Make(u"other"));
    EXPECT_EQ(s->StrSetStr(other.get()), 5u);
    EXPECT_EQ(s.text(), u"other");
    EXPECT_EQ(s->StrSetStr(nullptr), 0u);
    EXPECT_EQ(s.text(), u"");
}

TEST_F(StrTest, AppendingAndInserting)
{
    StrRef s(Make(u"ab"));
    s->StrAppend(u"cd");
    s->StrAppend(nullptr);
    s->StrAppendA("e\xe9");
    // "ab", "cd", nothing, and "e\xe9" make 6 units, so the '!' makes 7, the new length returned.
    EXPECT_EQ(s->StrAppendChar(u'!'), 7u);
    s->StrAppendN(u"xyz", 2);
    s->StrAppendNA("\x01\x02", 2);
    EXPECT_EQ(s.text(), u"abcde\u00e9!xy\x01\x02");

    StrRef t(Make(u"ab"));
    t->StrAppendCRLF();
    t->StrAppendLF();
    // The appended text is "ab\r\n\n", read as it was before the append, so the 5 units double to
    // 10.
    t->StrAppendStr(t.get());   // its own text, read before it grows
    EXPECT_EQ(t.text(), u"ab\r\n\nab\r\n\n");

    struct Case {
        int32_t pos;
        const char16_t* out;
    };
    // A position of -1, or one past the end such as 9 on a 2-unit text, appends; 0 inserts at the
    // front.
    const Case chars[] = {{-1, u"abx"}, {9, u"abx"}, {0, u"xab"}, {1, u"axb"}};
    for (const Case& c : chars) {
        StrRef u(Make(u"ab"));
        u->StrInsertChar(u'x', c.pos);
        EXPECT_EQ(u.text(), c.out) << c.pos;
    }

    StrRef v(Make(u"abef"));
    // Only the first 2 units, "cd", are inserted at position 2.
    v->StrInsert(u"cdXX", 2, 2);
    EXPECT_EQ(v.text(), u"abcdef");
    // A count of 0 inserts the whole text; a null text inserts nothing.
    v->StrInsert(u"<>", 0, 0);
    v->StrInsert(nullptr, 0, 3);
    EXPECT_EQ(v.text(), u"<>abcdef");
    StrRef w(Make(u"123"));
    v->StrInsertStr(w.get(), 2, 2);
    // -1 with count 0 appends the whole of w, giving the trailing "123".
    v->StrInsertStr(w.get(), -1, 0);
    EXPECT_EQ(v.text(), u"<>12abcdef123");
}

TEST_F(StrTest, DeletingAndCutting)
{
    struct Case {
        uint32_t pos, n;
        const char16_t* out;
        uint32_t result;
    };
    const Case cases[] = {
        {3, 10, u"abc", 3}, {6, 1, u"abcde", 5}, {1, 0, u"abcde", 5}, {0, 2, u"cde", 3}, {5, 1, u"abcde", 5},
    };
    for (const Case& c : cases) {
        StrRef s(Make(u"abcde"));
        EXPECT_EQ(s->StrDelete(c.pos, c.n), c.result);
        EXPECT_EQ(s.text(), c.out);
    }

    StrRef s(Make(u"a,b,c"));
    EXPECT_FALSE(s->StrChopChar(u'x'));
    EXPECT_TRUE(s->StrChopChar(u'c'));
    // 0 matches any last unit, so it chops the ',' left after 'c' was removed.
    EXPECT_TRUE(s->StrChopChar(0));
    EXPECT_EQ(s.text(), u"a,b");
    s->StrRemoveChar(u',');
    EXPECT_EQ(s.text(), u"ab");
    EXPECT_FALSE(s->StrCutAtChar(u'z'));
    // Cuts at the first 'b', dropping it and everything after; this fails when the unit is absent.
    EXPECT_TRUE(s->StrCutAtChar(u'b'));
    EXPECT_EQ(s.text(), u"a");
    StrRef empty(MakeStr());
    EXPECT_FALSE(empty->StrChopChar(0));

    StrRef t(Make(u" \t\r\n text \n\t "));
    // Spaces, tabs, CR and LF are removed from both ends.
    t->StrTrim();
    EXPECT_EQ(t.text(), u"text");
    StrRef blank(MakeStr());
    blank->StrTrimRight();
    EXPECT_EQ(blank.text(), u"");
}

TEST_F(StrTest, GrowTruncateCompactAndSizes)
{
    StrRef s(Make(u"ab"));
    s->StrGrow(2);
    EXPECT_EQ(s->StrLength(), 4u);
    // StrCharAt answers 0 past the length as well, as the checks below show.
    EXPECT_EQ(s->StrCharAt(2), 0);   // the new units hold 0 until the caller fills them
    s->StrTruncate(1);
    EXPECT_EQ(s.text(), u"a");
    // 4 bytes is the one remaining unit plus the terminator.
    EXPECT_EQ(s->StrByteSize(), 4u);
    EXPECT_EQ(MsgU32(s->Msg(MSG_StrByteSize2, nullptr)), 4u);
    EXPECT_EQ(s->StrCharAt(1), 0);
    EXPECT_EQ(s->StrCharAt(100), 0);

    auto sizes = CountBlocks([&] { s->StrCompact(); });
    // Compacting reallocates to exactly the bytes in use, 4.
    EXPECT_EQ(sizes, (std::vector<size_t>{4}));

    // A grow step of 0 is refused; the step before it stays.
    s->StrSetGrowStep(10);
    s->StrSetGrowStep(0);
    sizes = CountBlocks([&] { s->StrAppend(u"bc"); });
    // "abc" plus the terminator is 4 units; rounded up to a step of 10 units, that is 20 bytes,
    // showing step 10 is still in force.
    EXPECT_EQ(sizes, (std::vector<size_t>{20}));
    EXPECT_EQ(s.text(), u"abc");
}

TEST_F(StrTest, ComparingAndFinding)
{
    StrRef s(Make(u"ABC"));
    EXPECT_EQ(s->StrCompare(u"ABC"), 0);
    EXPECT_NE(s->StrCompare(u"abc"), 0);
    EXPECT_EQ(s->StrCompareNoCase(u"abc"), 0);
    StrRef other(Make(u"aBc"));
    EXPECT_EQ(s->StrCompareNoCase2(other.get()), 0);
    // CompareN ignores case: "AB" matches "ab" over 2 units, while over 3 units 'C' sorts below
    // 'X' and gives -1.
    EXPECT_EQ(s->StrCompareN(u"abX", 2), 0);
    EXPECT_EQ(s->StrCompareN(u"abX", 3), -1);

    MSGS_StrCompareN rec{u"ab", 0};
    s->Msg(MSG_StrCompareN, &rec);
    EXPECT_EQ(rec.n, 2u);   // 0 is replaced by the other's length

    struct Case {
        const char16_t* what;
        uint32_t start;
        int32_t result;
    };
    // Search begins at start. "a" from 1 is not found, and a start equal to the length finds
    // nothing.
    const Case finds[] = {{u"b", 0, 1}, {u"c", 3, -1}, {u"bc", 1, 1}, {u"bcd", 0, -1}, {u"x", 0, -1}, {u"a", 1, -1}};
    for (const Case& c : finds)
        EXPECT_EQ(s->StrFind(c.what, c.start), c.result);
}

TEST_F(StrTest, ReplacingOneAfterAnother)
{
    struct Case {
        const char16_t* text;
        const char16_t* what;
        const char16_t* with;
        uint32_t start, max;
        const char16_t* out;
        int32_t result;
    };
    // The result is the position just after the last replacement when max is reached, or -1 when
    // no more matches are found. In the second case, "==" inserted at 1 ends at 3.
    const Case cases[] = {
        {u"a-b-c", u"-", u"+", 0, 10, u"a+b+c", -1},   // runs out: -1, the replacements stay
        {u"a-b-c", u"-", u"==", 0, 1, u"a==b-c", 3},
        {u"a-b-c", u"-", u"+", 2, 1, u"a-b+c", 4},
        {u"aaa", u"a", u"aa", 0, 3, u"aaaaaa", 6},      // inserted text is not searched again
        {u"abc", u"b", u"x", 1, 0, u"abc", 1},          // max 0 answers the start
        {u"abc", u"", u"x", 0, 5, u"abc", -1},          // nothing to find
    };
    for (const Case& c : cases) {
        StrRef s(Make(c.text));
        EXPECT_EQ(s->StrReplace(c.what, c.with, c.start, c.max), c.result);
        EXPECT_EQ(s.text(), c.out);
    }
}

TEST_F(StrTest, CopyingOut)
{
    // The third unit is above 255, so the narrow copy cannot hold it.
    StrRef s(Make(u"h\u00e9\u4e2d"));
    char16_t wide[8];
    EXPECT_EQ(s->StrCopyTo(wide), 3u);
    EXPECT_EQ(std::u16string(wide), u"h\u00e9\u4e2d");
    char narrow[8];
    s->StrCopyToA(narrow);
    EXPECT_STREQ(narrow, "h\xe9_");   // above 255 becomes "_"
}

TEST_F(StrTest, SplittingAtASeparator)
{
    StrRef s(Make(u"key: value: more"));
    StrRef out(MakeStr(u"stale"));
    // The split happens at the first separator: the left part stays in s, and the rest replaces
    // out's old text.
    EXPECT_EQ(s->StrSplitAt(u": ", out.get()), out.get());
    EXPECT_EQ(s.text(), u"key");
    EXPECT_EQ(out.text(), u"value: more");

    // With no target, a new string is made and returned for the right part.
    StrRef made(s->StrSplitAt(u"e", nullptr));
    ASSERT_NE(made.get(), nullptr);
    EXPECT_EQ(s.text(), u"k");
    EXPECT_EQ(made.text(), u"y");

    // When the separator is missing, the answer is null and out is emptied, but s is unchanged.
    EXPECT_EQ(s->StrSplitAt(u"#", out.get()), nullptr);
    EXPECT_EQ(out.text(), u"");
    EXPECT_EQ(s.text(), u"k");
}

TEST_F(StrTest, CloneAndCopyAreNewStrings)
{
    StrRef s(Make(u"text"));
    StrRef clone(s->StrClone());
    StrRef copy(static_cast<IStr*>(s->ObjCopy()));
    EXPECT_EQ(clone.text(), u"text");
    EXPECT_EQ(copy.text(), u"text");
    EXPECT_NE(clone.get(), s.get());
    EXPECT_EQ(s->Msg(0x2127, nullptr), nullptr);   // another object's message
}

TEST_F(StrTest, SerialisedFormRoundTrips)
{
    StrRef s(Make(u"hi"));
    IArray* stream = MakeArray(64u);
    s->Serialize(stream);
    // 8 bytes: a 4-byte count of 2 followed by two 2-byte units.
    ASSERT_EQ(stream->ArrayCount(), 8u);
    const uint8_t expect[] = {2, 0, 0, 0, 0x68, 0, 0x69, 0};
    EXPECT_EQ(std::memcmp(stream->ArrayData(), expect, 8), 0);
    stream->ArrayWrite8(0xEE);   // something after the string

    stream->ArraySetPos(0);
    StrRef back(MakeStr(stream));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back.text(), u"hi");
    // Reading stops right after the string, at 8, leaving the extra byte for whoever reads next.
    EXPECT_EQ(stream->ArrayGetPos(), 8u);

    stream->ArraySetPos(0);
    StrRef into(Make(u"old"));
    // Deserialize replaces the existing "old" text.
    EXPECT_TRUE(into->Deserialize(stream));
    EXPECT_EQ(into.text(), u"hi");
    stream->Release();
}

TEST_F(StrTest, DamagedSerialisedFormFailsCleanly)
{
    // A count far beyond the data, a count one unit short, and no count.
    const std::vector<std::vector<uint8_t>> damaged = {
        {0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0},
        {3, 0, 0, 0, 0x41, 0, 0x42, 0},
        {2, 0},
    };
    for (const auto& bytes : damaged) {
        IArray* stream = MakeArrayCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Each damaged form is rejected by MakeStr with null rather than a partial string.
        EXPECT_EQ(MakeStr(stream), nullptr);
        stream->ArraySetPos(0);
        StrRef s(Make(u"old"));
        EXPECT_FALSE(s->Deserialize(stream));
        // A failed Deserialize leaves the string empty, not holding its old text.
        EXPECT_EQ(s.text(), u"");
        stream->Release();
    }
}
