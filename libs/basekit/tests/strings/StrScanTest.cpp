// Reading a string at its scan cursor.
#include "StrFixture.h"

#include <cmath>

namespace {

// The expected value is compared after a cast to int32_t, and pos is where the cursor must stand
// after the scan.
struct IntCase {
    const char16_t* text;
    int64_t value;
    bool ok;
    uint32_t pos;
};

} // namespace

TEST_F(StrTest, CursorMoves)
{
    StrRef s(Make(u"ab\r\ncd\ref"));
    EXPECT_EQ(s->StrPeekChar(), u'a');
    EXPECT_EQ(s->StrGetChar(), u'a');
    // Reading a unit moves the cursor by one; a failed StrScanChar leaves it where it was.
    EXPECT_EQ(s->StrGetPos(), 1u);
    EXPECT_FALSE(s->StrScanChar(u'x'));
    EXPECT_TRUE(s->StrScanChar(u'b'));
    s->StrNextLine();
    // From position 2 the CRLF is passed as one line end, giving 4. The next call passes "cd" and
    // a lone CR, giving 7, and further calls stop at the length, 9.
    EXPECT_EQ(s->StrGetPos(), 4u);
    s->StrNextLine();
    EXPECT_EQ(s->StrGetPos(), 7u);
    s->StrNextLine();
    s->StrNextLine();
    EXPECT_EQ(s->StrGetPos(), 9u);
    EXPECT_EQ(s->StrGetChar(), 0);   // the terminator: the cursor stays
    EXPECT_EQ(s->StrGetPos(), 9u);
    // Setting a position beyond the text clamps it to the length, 9.
    s->StrSetPos(100);
    EXPECT_EQ(s->StrGetPos(), 9u);
    EXPECT_EQ(*s->StrPosPtr(), 0);
    s->StrRewind();
    EXPECT_TRUE(s->StrSkipTo(u"cd"));
    // StrSkipTo leaves the cursor just past the match, at 4 + 2 = 6; a failed search does not move
    // it.
    EXPECT_EQ(s->StrGetPos(), 6u);
    EXPECT_FALSE(s->StrSkipTo(u"zz"));
    EXPECT_EQ(s->StrGetPos(), 6u);

    // A cursor left beyond a shortened text reads as the end.
    s->StrSetPos(8);
    s->StrTruncate(2);
    EXPECT_EQ(s->StrGetChar(), 0);
    EXPECT_EQ(s->StrPeekChar(), 0);
    int32_t v = 5;
    EXPECT_FALSE(s->StrScanInt(&v));
}

TEST_F(StrTest, BlanksAndLineMode)
{
    StrRef s(Make(u" \t\r\n x"));
    s->StrSkipBlanks();
    // By default the skip stops at a line end, so it halts at the CR at position 2; in line mode
    // it also passes CR and LF, reaching 'x' at 5.
    EXPECT_EQ(s->StrGetPos(), 2u);
    s->StrSetLineMode(true);
    s->StrSkipBlanks();
    EXPECT_EQ(s->StrGetPos(), 5u);

    struct EndCase {
        const char16_t* text;
        bool strict, relaxed;
    };
    // An empty text counts as the end in both checks. The relaxed check also accepts " \t\r\n" and
    // a lone "\r" but not "\n\n". Neither check moves the cursor.
    const EndCase ends[] = {{u"", true, true}, {u" \t\r\n", false, true}, {u"\n\n", false, false}, {u" x", false, false}, {u"\r", false, true}};
    for (const EndCase& c : ends) {
        StrRef t(Make(c.text));
        EXPECT_EQ(t->StrAtEnd(false), c.strict);
        EXPECT_EQ(t->StrAtEnd(true), c.relaxed);
        EXPECT_EQ(t->StrGetPos(), 0u);
    }
}

TEST_F(StrTest, ScanningIntegers)
{
    // Leading blanks, a sign and a "0x" prefix are accepted, so "  -0x1A," gives -26 and stops
    // before the comma at 7. Without the prefix, "12ab" stops after 12. A lone "-" consumes the
    // sign but fails, and a failure writes 0. 4294967297 is 2^32 + 1, which wraps to 1.
    const IntCase ints[] = {
        {u"  -0x1A,", -26, true, 7}, {u"abc", 0, false, 0},    {u"+42 ", 42, true, 3},
        {u"0x1F", 31, true, 4},      {u"12ab", 12, true, 2},   {u"-", 0, false, 1},
        {u"4294967297", 1, true, 10}, // wraps silently
    };
    for (const IntCase& c : ints) {
        StrRef s(Make(c.text));
        int32_t v = 99;
        EXPECT_EQ(s->StrScanInt(&v), c.ok);
        EXPECT_EQ(v, static_cast<int32_t>(c.value));
        EXPECT_EQ(s->StrGetPos(), c.pos);
    }

    StrRef u(Make(u"-5"));
    uint32_t uv = 7;
    // A failed unsigned scan also writes 0, replacing the 7.
    EXPECT_FALSE(u->StrScanUInt(&uv));   // unsigned forms take no sign
    EXPECT_EQ(uv, 0u);
    StrRef big(Make(u"-9223372036854775808 18446744073709551615"));
    int64_t i64 = 0;
    uint64_t u64 = 0;
    // The second scan skips the blank between the numbers; both extremes read back exactly.
    EXPECT_TRUE(big->StrScanInt64(&i64));
    EXPECT_TRUE(big->StrScanUInt64(&u64));
    EXPECT_EQ(i64, INT64_MIN);
    EXPECT_EQ(u64, UINT64_MAX);
}

TEST_F(StrTest, ScanningAddressesDoublesAndPoints)
{
    struct IpCase {
        const char16_t* text;
        bool ok;
        uint32_t value;
    };
    // A leading blank is allowed, and the first part lands in the high byte. Three parts, a part
    // above 255, five parts or an empty part all fail.
    const IpCase ips[] = {{u" 10.0.0.1", true, 0x0A000001}, {u"10.0.0", false, 0}, {u"10.0.0.256", false, 0},
                          {u"1.2.3.4.5", false, 0},          {u"1..2.3", false, 0}};
    for (const IpCase& c : ips) {
        StrRef s(Make(c.text));
        uint32_t v = 0;
        EXPECT_EQ(s->StrScanIPv4(&v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }

    StrRef d(Make(u" \n -1.5e3x +2 .5 1e999 0x10"));
    double v = 0;
    EXPECT_TRUE(d->StrScanDouble(&v));   // skips white space as " %lf" does
    EXPECT_EQ(v, -1500.0);
    EXPECT_EQ(d->StrPeekChar(), u'x');
    d->StrScanChar(u'x');
    // A leading "+" and, on the next scan, a missing leading digit (".5") are both accepted; 1e999
    // overflows to infinity rather than failing.
    EXPECT_TRUE(d->StrScanDouble(&v));
    EXPECT_EQ(v, 2.0);
    EXPECT_TRUE(d->StrScanDouble(&v));
    EXPECT_EQ(v, 0.5);
    EXPECT_TRUE(d->StrScanDouble(&v));
    EXPECT_TRUE(std::isinf(v));
    EXPECT_TRUE(d->StrScanDouble(&v));   // decimal only: "0", then "x10" is left
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(d->StrPeekChar(), u'x');
    StrRef none(Make(u"abc"));
    v = 7;
    // Unlike the integer scans, a failed double scan leaves the value untouched at 7.
    EXPECT_FALSE(none->StrScanDouble(&v));
    EXPECT_EQ(v, 7.0);

    StrRef a(Make(u"90\u00b0 45"));
    // "90°" reads as pi/2 radians, and the cursor stops just after the degree sign.
    EXPECT_TRUE(a->StrScanAngle(&v));
    EXPECT_NEAR(v, 3.141592654 / 2, 1e-12);
    EXPECT_EQ(a->StrPeekChar(), u' ');

    double pt[3] = {};
    StrRef p(Make(u"1,2"));
    EXPECT_TRUE(p->Msg(MSG_StrScanPt2, pt));
    EXPECT_EQ(pt[1], 2.0);
    StrRef q(Make(u"1 ,2"));
    // A blank before the comma fails the point scan, with the cursor left after the first number
    // rather than rewound.
    EXPECT_FALSE(q->Msg(MSG_StrScanPt2, pt));
    EXPECT_EQ(q->StrGetPos(), 1u);
    StrRef r(Make(u"1,2,3"));
    EXPECT_TRUE(r->Msg(MSG_StrScanPt3, pt));
    EXPECT_EQ(pt[2], 3.0);
}

TEST_F(StrTest, ScanningWords)
{
    StrRef s(Make(u"  x9_Zz+ abc"));
    StrRef out(MakeStr(u"stale"));
    // The identifier runs over letters, digits and '_' and stops at '+'; the output string is
    // replaced, not appended to.
    EXPECT_TRUE(s->StrScanIdent(out.addr()));
    EXPECT_EQ(out.text(), u"x9_Zz");
    // At '+' no identifier starts, and the output is cleared to empty.
    EXPECT_FALSE(s->StrScanIdent(out.addr()));
    EXPECT_EQ(out.text(), u"");

    const char16_t list[] = u"ab\0abc\0";
    StrRef k(Make(u" abc"));
    // The result is the 1-based index of the first listed entry the text starts with, so "ab"
    // beats the longer "abc" and leaves 'c' unread; 0 means none matched.
    EXPECT_EQ(k->StrScanKeyword(list), 1u);   // the first prefix wins
    EXPECT_EQ(k->StrPeekChar(), u'c');
    EXPECT_EQ(k->StrScanKeyword(list), 0u);
    StrRef kcase(Make(u"AB"));
    EXPECT_EQ(kcase->StrScanKeyword(list), 0u);   // compared exactly
    EXPECT_TRUE(kcase->StrScanMatchNoCase(u"ab"));

    StrRef b(Make(u"true false maybe"));
    uint8_t flag = 9;
    // "true" writes 1 and "false" writes 0; "maybe" fails.
    EXPECT_TRUE(b->StrScanBool(&flag));
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(b->StrScanBool(&flag));
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(b->StrScanBool(&flag));

    StrRef f(Make(u" a b ,c"));
    char16_t field[16];
    // The return value is the field length in units: the leading blank is skipped, the field stops
    // at the comma, and the trailing blank is kept.
    EXPECT_EQ(f->StrScanField(field), 4u);
    EXPECT_EQ(std::u16string(field), u"a b ");
    EXPECT_EQ(f->StrScanField(field), 1u);
    EXPECT_EQ(f->StrScanField(field), 0u);
}

TEST_F(StrTest, ScanningQuotedPathsAndTokens)
{
    StrRef q(Make(u" \"a\"\"b\\n\\\\\\x\" rest"));
    StrRef out(MakeStr());
    // Inside the quotes a doubled quote gives one quote and \n gives LF; a doubled backslash gives
    // one backslash, while "\x" loses its backslash. The cursor stops after the closing quote.
    EXPECT_TRUE(q->StrScanQuoted(out.addr()));
    EXPECT_EQ(out.text(), u"a\"b\n\\x");
    EXPECT_EQ(q->StrPeekChar(), u' ');
    struct Bad {
        const char16_t* text;
        const char16_t* kept;
    };
    // A text that does not start with a quote fails with empty output; a line end inside the
    // quotes or a missing closing quote fails, keeping what was read.
    const Bad bad[] = {{u"x\"a\"", u""}, {u"\"ab\ncd\"", u"ab"}, {u"\"open", u"open"}};
    for (const Bad& c : bad) {
        StrRef s(Make(c.text));
        EXPECT_FALSE(s->StrScanQuoted(out.addr()));
        EXPECT_EQ(out.text(), c.kept);
    }

    // After this, a leading "@" in a path expands to "/base/".
    Services()->Msg(MSG_SvcWCopy2, const_cast<char16_t*>(u"/base"));
    StrRef p(Make(u"@a b"));
    // An unquoted path stops at the blank, while a quoted one keeps its blank and leaves the
    // cursor after the closing quote.
    EXPECT_TRUE(p->StrScanPath(out.addr()));
    EXPECT_EQ(out.text(), u"/base/a");
    StrRef pq(Make(u"\"@a b\" c"));
    EXPECT_TRUE(pq->StrScanPath(out.addr()));
    EXPECT_EQ(out.text(), u"/base/a b");
    EXPECT_EQ(pq->StrPeekChar(), u' ');
    StrRef last(Make(u" @tail"));
    EXPECT_TRUE(last->StrScanPath(out.addr()));   // a path may end with the text
    EXPECT_EQ(out.text(), u"/base/tail");
    StrRef open(Make(u"\"@x"));
    EXPECT_FALSE(open->StrScanPath(out.addr()));
    StrRef huge(MakeStr(std::u16string(300, u'a').c_str()));
    huge->StrAppend(u" ");
    // A 300-unit path is refused.
    EXPECT_FALSE(huge->StrScanPath(out.addr()));

    struct Token {
        const char16_t* text;
        const char16_t* token;
        uint32_t pos;
        bool ok;
    };
    // A token stops at a blank, a line end or '('. Leading blanks are skipped, and "(x" gives no
    // token with the cursor left at 0.
    const Token tokens[] = {
        {u"  abc  (x", u"abc", 6, true}, {u"f(x)", u"f", 1, true}, {u"ab\r\ncd", u"ab", 3, true},
        {u"ab\rcd", u"ab", 2, true},     {u"(x", u"", 0, false},   {u"end", u"end", 3, true},
    };
    for (const Token& c : tokens) {
        StrRef s(Make(c.text));
        EXPECT_EQ(s->StrScanToken(out.addr()), c.ok);
        EXPECT_EQ(out.text(), c.token);
        EXPECT_EQ(s->StrGetPos(), c.pos);
    }
}

TEST_F(StrTest, ScanningLinesAndKeys)
{
    StrRef s(Make(u"first\r\n\nname = Ann\r\nx=1\n=v\nlast"));
    StrRef line(MakeStr());
    // The result is the line length without its line end; the empty line that follows returns 0.
    EXPECT_EQ(s->StrScanLine(line.get()), 5u);
    EXPECT_EQ(line.text(), u"first");
    EXPECT_EQ(s->StrScanLine(line.get()), 0u);

    StrRef key(MakeStr()), value(MakeStr());
    // Blanks on both sides of '=' are kept, so the key is "name " and the value " Ann".
    EXPECT_TRUE(s->StrScanKeyEq(key.get(), value.get()));
    EXPECT_EQ(key.text(), u"name ");
    EXPECT_EQ(value.text(), u" Ann");
    EXPECT_TRUE(s->StrScanKeyEq(key.get(), value.get()));
    EXPECT_FALSE(s->StrScanKeyEq(key.get(), value.get()));   // an empty key
    uint32_t before = s->StrGetPos();
    EXPECT_FALSE(s->StrScanKeyEq(key.get(), value.get()));   // no "=": the cursor goes back
    EXPECT_EQ(s->StrGetPos(), before);
    EXPECT_EQ(key.text(), u"");

    StrRef found(MakeStr());
    // Searches the whole text for the key, wherever the cursor stands; the value comes back
    // without the leading blank.
    EXPECT_TRUE(s->StrFindValue(u"name =", found.addr(), true));
    EXPECT_EQ(found.text(), u"Ann");
    EXPECT_FALSE(s->StrFindValue(u"nothing", found.addr(), true));

    StrRef up(Make(u"a=1;b=2"));
    // The first call takes "a=1" and passes the ';'. The second finds no ';' and fails, leaving
    // the cursor at 4.
    EXPECT_TRUE(up->StrScanUpTo(u";", found.addr()));
    EXPECT_EQ(found.text(), u"a=1");
    EXPECT_FALSE(up->StrScanUpTo(u";", found.addr()));
    EXPECT_EQ(up->StrGetPos(), 4u);

    StrRef code(Make(u"  // note\n\t\n  x = 1 // why\nlast"));
    // Lines that hold only a comment or blanks are skipped, and a trailing "//" comment is cut
    // while the indentation stays; 8 is the length of "  x = 1 ".
    EXPECT_EQ(code->StrScanCodeLine(line.get()), 8u);
    EXPECT_EQ(line.text(), u"  x = 1 ");
    EXPECT_EQ(code->StrScanCodeLine(line.get()), 4u);
    EXPECT_EQ(code->StrScanCodeLine(line.get()), 0u);

    StrRef kl(MakeStr());
    StrRef v(Make(u"42"));
    kl->StrAppendKeyLine(u"answer=", v.get());
    EXPECT_EQ(kl.text(), u"answer=42\n");
}

TEST_F(StrTest, SectionsOfAText)
{
    StrRef s(Make(u"[Top]\nt=1\n[A]\na=1\nb=2\n[B]\n[C] tail\nc=3"));
    StrRef body(MakeStr());
    // The body runs to the next header line, and the cursor is left just after that header's "[".
    EXPECT_EQ(s->StrGetSection(u"A", body.get()), body.get());
    EXPECT_EQ(body.text(), u"a=1\nb=2\n");
    EXPECT_EQ(s->StrPeekChar(), u'B');   // just after the next "["
    // With a null body a new string is made and returned, and the caller releases it; text after
    // "]" on the header line is not part of the body.
    StrRef made(s->StrGetSection(u"C", nullptr));
    ASSERT_NE(made.get(), nullptr);
    EXPECT_EQ(made.text(), u"c=3");
    EXPECT_EQ(s->StrGetSection(u"B", body.get()), nullptr);     // no body
    EXPECT_EQ(s->StrGetSection(u"Top", body.get()), nullptr);   // the first line has no LF before it
    EXPECT_EQ(s->StrGetSection(u"Z", body.get()), nullptr);
    StrRef lastHeader(Make(u"x\n[Last]\n"));
    EXPECT_EQ(lastHeader->StrGetSection(u"Last", body.get()), nullptr);
}

TEST_F(StrTest, IniEdits)
{
    struct Case {
        const char16_t* text;
        const char16_t* section;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"\n[A]\nk=1\n[END]", u"A", u"\n[A]\nk=2\n[END]"},
        {u"\n[A]\nK=1 // old\n", u"A", u"\n[A]\nK=2\n"},
        {u"\n[A]\nx=1\n[B]\n", u"A", u"\n[A]\nx=1\nk=2\n[B]\n"},
        {u"\n[A]\nk=1\n[END]", u"B", u"\n[A]\nk=1\n[B]\nk=2\n\n[END]"},
        {u"\n[A]\nx=1", u"A", u"\n[A]\nx=1\nk=2\n"},   // the new line does not join the last one
        {u"", u"N", u"\n[N]\nk=2\n"},
    };
    for (const Case& c : cases) {
        StrRef s(Make(c.text));
        // Sets k to 2 in the section. An existing key matches regardless of case, keeps its stored
        // case and loses its trailing comment. A missing key goes at the end of its section, and a
        // missing section is inserted before "[END]" followed by a blank line, or appended to the
        // text.
        s->StrIniGet(c.section, u"k", u"2");
        EXPECT_EQ(s.text(), c.out);
    }
}

TEST_F(StrTest, UnescapingAndVariables)
{
    StrRef s(Make(u"a\\nb\\r\\\\c\\d\r\n"));
    // \n, \r and a doubled backslash are decoded, the unknown "\d" stays as it is, and the
    // trailing CRLF is removed.
    s->StrUnescape();
    EXPECT_EQ(s.text(), u"a\nb\r\\c\\d");

    // A provider that answers names with texts; "loop" names itself.
    struct Provider : IMObject {
        void* Msg(uint32_t id, void* parm) override
        {
            if (id != MSG_StrGetVar)
                return nullptr;
            auto* m = static_cast<MSGS_StrGetVar*>(parm);
            std::u16string name = m->name->StrText();
            ++asked;
            if (name == u"who")
                m->value->StrSet(u"$(first) B");
            else if (name == u"first")
                m->value->StrSet(u"Ann");
            else if (name == u"loop")
                m->value->StrSet(u"$(loop)");
            return nullptr;
        }
        int asked = 0;
    } provider;
    // Values are expanded again, so "who" brings in "first". An unknown name becomes empty, and
    // "$(" without ")" stays as written.
    StrRef v(Make(u"Hi $(who), $(none)! $(open"));
    v->StrExpandVars(&provider);
    EXPECT_EQ(v.text(), u"Hi Ann B, ! $(open");
    StrRef loop(Make(u"$(loop)"));
    loop->StrExpandVars(&provider);   // ends, however often the value names itself
    EXPECT_EQ(loop.text(), u"$(loop)");
}
