// The string's conversions in place: line ends, the line editor, case,
// blanks, file names, web and HTML text.
#include "StrFixture.h"

namespace {

struct InPlace {
    uint32_t msg;
    uintptr_t parm;
    const char16_t* in;
    const char16_t* out;
};

} // namespace

TEST_F(StrTest, ConversionsInPlace)
{
    // The case list shows: "\r\r\n" becomes a single LF, and an unknown line-end mode changes
    // nothing. Case changes touch ASCII letters only. Compacting keeps blanks inside single quotes
    // and trims the ends. In file names, digits, '/', ':' and non-ASCII units become '_'. An
    // unknown HTML entity loses only its '&'. An unpaired surrogate is replaced before URL
    // encoding.
    const InPlace cases[] = {
        {MSG_StrSetLineEnds, STR_LE_LF, u"a\r\r\nb", u"a\nb"},
        {MSG_StrSetLineEnds, STR_LE_CRLF, u"a\nb\rc\r\nd", u"a\r\nb\r\nc\r\nd"},
        {MSG_StrSetLineEnds, STR_LE_CRLF2, u"\n", u"\r\n"},
        {MSG_StrSetLineEnds, STR_LE_CR, u"a\r\nb\n", u"a\rb\r"},
        {MSG_StrSetLineEnds, 7, u"a\nb", u"a\nb"},
        {MSG_StrSwapBytes, 0, u"\u0102\uFFFE", u"\u0201\uFEFF"},
        {MSG_StrToLower, 0, u"AbC\u00c9", u"abc\u00c9"},
        {MSG_StrToUpper, 0, u"aBc\u00e9", u"ABC\u00e9"},
        {MSG_StrCompactBlanks, 0, u"  a \t  b  ' x  y ' ", u"a b ' x  y '"},
        {MSG_StrCompactBlanks, 0, u"' a'", u"' a'"},
        {MSG_StrToFileName, 0, u"a1 (b).txt", u"a_ (b).txt"},
        {MSG_StrToFileName, 0, u"x/y:z|[+-]\u00e9", u"x_y_z|[+-]_"},
        {MSG_StrDecodeHtml, 0, u"&lt;&#65;&foo;", u"<Afoo;"},
        {MSG_StrDecodeHtml, 0, u"&QUOT;&amp;&copy;&reg;&gt;&nbsp;.", u"\"&\u00a9\u00ae> ."},
        {MSG_StrDecodeHtml, 0, u"&#65601;x&#9", u"Ax\t"},   // modulo 65536; the unit after the digits goes
        {MSG_StrDecodeHtml, 0, u"a&b", u"ab"},
        {MSG_StrUnescapeWeb, 0, u"a%20b&amp;c", u"a b&c"},
        {MSG_StrUnescapeWeb, 0, u"%40&GT;&lt;&apos;&NBSP;&copy;%41&amp;lt;", u"@><' \u00a9%41&lt;"},
        {MSG_StrEscapeWeb, 0, u"a b@c", u"a%20b%40c"},
        {MSG_StrUrlEncode, 0, u"a b?", u"a+b%3F"},
        // Nothing that can start a new field survives; the rest goes as UTF-8.
        {MSG_StrUrlEncode, 0, u"k=v&x+y%#", u"k%3Dv%26x%2By%25%23"},
        {MSG_StrUrlEncode, 0, u"-._~\u00e9\u20ac", u"-._~%C3%A9%E2%82%AC"},
        {MSG_StrUrlEncode, 0, u"\U0001F600\xD800\n", u"%F0%9F%98%80%EF%BF%BD%0A"},
    };
    for (const InPlace& c : cases) {
        StrRef s(Make(c.in));
        s->Msg(c.msg, MsgParm(c.parm));
        EXPECT_EQ(s.text(), std::u16string(c.out)) << std::hex << c.msg;
    }
}

TEST_F(StrTest, CountingAndFindingLines)
{
    struct Case {
        const char16_t* text;
        uint32_t lines;
    };
    // A final LF does not start another line, yet "\r\r\n" counts as two line ends here, where
    // setting line ends to LF made it one.
    const Case counts[] = {{u"", 0}, {u"a", 1}, {u"a\n", 1}, {u"a\r\r\nb", 3}, {u"\n\n", 2}, {u"a\rb", 2}};
    for (const Case& c : counts) {
        StrRef s(Make(c.text));
        EXPECT_EQ(s->StrCountLines(), c.lines);
    }

    StrRef s(Make(u"ab\ncd\n\nef"));
    EXPECT_EQ(s->StrLineStart(0), 0u);
    EXPECT_EQ(s->StrLineStart(1), 3u);
    EXPECT_EQ(s->StrLineStart(3), 7u);
    // Asking for the line after the last one gives the text length, 9.
    EXPECT_EQ(s->StrLineStart(4), 9u);
    EXPECT_EQ(s->StrLineOf(0), 0u);
    EXPECT_EQ(s->StrLineOf(4), 1u);
    // A position beyond the text belongs to the last line, 3.
    EXPECT_EQ(s->StrLineOf(100), 3u);
    EXPECT_FALSE(s->StrIsWide());
    s->StrAppendChar(0x100);
    EXPECT_TRUE(s->StrIsWide());
}

TEST_F(StrTest, LineEditorKeys)
{
    StrRef s(Make(u"abc"));
    // Neither the letter nor backspace changes "abc", and both return false.
    EXPECT_FALSE(s->StrKey(u'd'));
    EXPECT_FALSE(s->StrKey(8));
    EXPECT_EQ(s.text(), u"abc");
    // CR and LF each append one LF and return true.
    EXPECT_TRUE(s->StrKey(13));
    EXPECT_TRUE(s->StrKey(10));
    EXPECT_EQ(s.text(), u"abc\n\n");
    // Escape replaces the whole text with the single unit 27.
    EXPECT_TRUE(s->StrKey(27));
    EXPECT_EQ(s.text(), std::u16string(1, char16_t(27)));

    StrRef empty(MakeStr());
    EXPECT_FALSE(empty->StrKey(8));
    EXPECT_EQ(empty.text(), u"");
}

TEST_F(StrTest, FileNameParts)
{
    StrRef s(Make(u"/data/dir.v2/plan.kv"));
    EXPECT_EQ(std::u16string(s->StrFileName()), u"plan.kv");
    EXPECT_EQ(std::u16string(s->StrFileExt()), u".kv");
    EXPECT_EQ(std::u16string(s->StrSetExt(u".bak")), u"/data/dir.v2/plan.bak");
    EXPECT_EQ(std::u16string(s->StrStripExt()), u"/data/dir.v2/plan");
    EXPECT_EQ(s->StrFileExt(), nullptr);   // the dot of the folder does not count
    EXPECT_EQ(std::u16string(s->StrSetExt(u".kv")), u"/data/dir.v2/plan.kv");
    // The folder keeps its trailing slash, and a bare name has no folder, so it gives "".
    EXPECT_EQ(std::u16string(s->StrToFolder()), u"/data/dir.v2/");

    StrRef bare(Make(u"name"));
    EXPECT_EQ(std::u16string(bare->StrToFolder()), u"");
}

TEST_F(StrTest, PathPrefixesExpandInPlace)
{
    Services()->Msg(MSG_SvcWCopy2, const_cast<char16_t*>(u"/base/dir"));
    StrRef s(Make(u"@sub/x.ini"));
    s->StrExpandPath();
    EXPECT_EQ(s.text(), u"/base/dir/sub/x.ini");
    // The length is updated to match the expanded text.
    EXPECT_EQ(s->StrLength(), 19u);
}

TEST_F(StrTest, Base64TextToBytes)
{
    // Blanks and the line end are skipped, so "YWJj" decodes to three bytes.
    StrRef s(Make(u"YW Jj\r\n"));
    IArray* a = s->StrBase64ToArray();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(a->ArrayData()), a->ArrayCount()), "abc");
    a->Release();

    StrRef bad(Make(u"YW\u0159j"));   // a unit above 255 is outside the alphabet
    EXPECT_EQ(bad->StrBase64ToArray(), nullptr);
}

TEST_F(StrTest, TextFilesBothWays)
{
    std::u16string folder;
    for (const char* c = std::getenv("HOME"); c && *c; ++c)
        folder += static_cast<char16_t>(*c);
    ASSERT_FALSE(folder.empty());
    std::u16string narrowPath = folder + u"/narrow.txt", widePath = folder + u"/wide.txt";

    // A text whose units are all within 255 is stored one byte per unit.
    StrRef narrow(Make(u"caf\u00e9\r\n"));
    EXPECT_TRUE(narrow->StrAppendToFile(narrowPath.c_str()));
    StrRef wide(Make(u"\u4e2d\u6587"));
    // A text with a unit above 255 is stored two bytes per unit behind a two-byte mark.
    EXPECT_TRUE(wide->StrAppendToFile(widePath.c_str()));

    IArray* bytes = MakeArrayFromFile(narrowPath.c_str());
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(bytes->ArrayData()), bytes->ArrayCount()), "caf\xe9\r\n");
    bytes->Release();
    bytes = MakeArrayFromFile(widePath.c_str());
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(bytes->ArrayData()), bytes->ArrayCount()), std::string("\xff\xfe\x2d\x4e\x87\x65", 6));
    bytes->Release();

    StrRef back(MakeStrFile(narrowPath.c_str()));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(back.text(), narrow.text());
    StrRef wideBack(MakeStrFile(widePath.c_str()));
    ASSERT_NE(wideBack.get(), nullptr);
    EXPECT_EQ(wideBack.text(), wide.text());

    // Big-endian UTF-16 behind its mark reads as the same text.
    std::u16string bigPath = folder + u"/big.txt";
    const uint8_t big[] = {0xFE, 0xFF, 0x4E, 0x2D, 0x00, 0x41};
    IArray* raw = MakeArrayCopy(big, sizeof(big));
    EXPECT_TRUE(raw->ArrayWriteFile(bigPath.c_str()));
    raw->Release();
    StrRef bigBack(MakeStrFile(bigPath.c_str()));
    ASSERT_NE(bigBack.get(), nullptr);
    EXPECT_EQ(bigBack.text(), u"\u4e2dA");

    // A missing file gives null, and appending into a folder that does not exist fails.
    EXPECT_EQ(MakeStrFile((folder + u"/missing.txt").c_str()), nullptr);
    EXPECT_FALSE(narrow->StrAppendToFile((folder + u"/no/such/folder.txt").c_str()));
}
