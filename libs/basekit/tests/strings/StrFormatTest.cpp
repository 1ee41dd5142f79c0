// Appending formatted values, the typed text forms and StrFormat.
#include "StrFixture.h"

#include <cstring>

namespace {

// Seeds the string with "<" so every message has to append after text already there, then drops
// that one unit with substr(1); a message that replaced the contents would lose the "<" and cut
// the first unit of the expected text.
std::u16string Appended(uint32_t msg, void* parm)
{
    IStr* s = MakeStr(u"<");
    s->Msg(msg, parm);
    // The text is copied into a std::u16string before Release, so the result never reads from the
    // released string.
    std::u16string text = s->StrText();
    s->Release();
    return text.substr(1);
}

} // namespace

TEST_F(StrTest, AppendingNumbers)
{
    // The fields are value and width, and the width counts the "0x" too: 4 gives "0x" plus two
    // digits, 6 gives "0x00ff", 12 is held to eight digits, and 0 still writes one digit.
    MSGS_StrAppendHex hex4{255, 4}, hex6{255, 6}, hex12{0xABC, 12}, hex0{0, 0};
    // The first field is the low word and the second the high word, so the pair joins to
    // 0x123456789abcdef; a width of 4 below the digit count cuts nothing.
    MSGS_StrAppendHex64 hex64{0x89ABCDEF, 0x1234567, 4};
    // Low word first again: a high word of 0x80000000 over a zero low word is INT64_MIN when read
    // signed, and all ones is UINT64_MAX when read unsigned.
    MSGS_StrAppend64 minus{0, 0x80000000}, big{0xFFFFFFFF, 0xFFFFFFFF};
    // The fields are value, width and decimals. A width of 8 pads on the left ("    3.14"), a
    // negative width of -6 pads on the right, and width 0 with -1 decimals falls back to six
    // decimals.
    MSGS_StrAppendFixed fixed{3.14159, 8, 2}, left{-2.5, -6, 1}, defaults{1.0, 0, -1};
    // Double2 writes six significant digits, so 1234567 becomes "1.23457e+06", and negative zero
    // keeps its sign as "-0".
    double g[] = {0.0001, 1234567.0, 0.5, -0.0};
    float f = 0.1f;
    double pt[3] = {1, -2.5, 1e20};
    float ptf[3] = {1.5f, 2, 3};
    // Angles go in as radians and come out as degrees with a degree sign, so pi gives "180°" for
    // both the double and the float message.
    double half = 3.141592654;
    float halfF = 3.141592654f;
    struct Case {
        uint32_t msg;
        void* parm;
        const char16_t* out;
    };
    // HexByte keeps only the low byte of 0x1AB, 2Digits keeps the last two digits of 123, and IPv4
    // writes the high byte first with three digits per part. Quoted escapes the quote, the
    // backslash, CR and LF and wraps the text in quotes; a null parm appends nothing.
    const Case cases[] = {
        {MSG_StrAppendInt, MsgResult(INT32_MIN), u"-2147483648"},
        {MSG_StrAppendInt, MsgResult(42), u"42"},
        {MSG_StrAppendUInt, MsgParm(0xFFFFFFFFu), u"4294967295"},
        {MSG_StrAppendInt64, &minus, u"-9223372036854775808"},
        {MSG_StrAppendUInt64, &big, u"18446744073709551615"},
        {MSG_StrAppendHexByte, MsgParm(0x1AB), u"ab"},
        {MSG_StrAppendHex, &hex4, u"0xff"},
        {MSG_StrAppendHex, &hex6, u"0x00ff"},
        {MSG_StrAppendHex, &hex12, u"0x00000abc"},   // zeros up to 8 digits only
        {MSG_StrAppendHex, &hex0, u"0x0"},
        {MSG_StrAppendHex64, &hex64, u"0x123456789abcdef"},
        {MSG_StrAppendDouble, &g[0], u"0.0001"},
        {MSG_StrAppendDouble2, &g[1], u"1.23457e+06"},
        {MSG_StrAppendDouble, &g[2], u"0.5"},
        {MSG_StrAppendDouble, &g[3], u"-0"},
        {MSG_StrAppendFloat, &f, u"0.1"},
        {MSG_StrAppendFixed, &fixed, u"    3.14"},
        {MSG_StrAppendFixed, &left, u"-2.5  "},
        {MSG_StrAppendFixed, &defaults, u"1.000000"},
        {MSG_StrAppendPt2, pt, u"1,-2.5"},
        {MSG_StrAppendPt3, pt, u"1,-2.5,1e+20"},
        {MSG_StrAppendPt2F, ptf, u"1.5,2"},
        {MSG_StrAppendPt3F, ptf, u"1.5,2,3"},
        {MSG_StrAppendAngle, &half, u"180\u00b0"},
        {MSG_StrAppendAngleF2, &halfF, u"180\u00b0"},
        {MSG_StrAppendIPv4, MsgParm(0xC0A8010A), u"192.168.001.010"},
        {MSG_StrAppend2Digits, MsgParm(5), u"05"},
        {MSG_StrAppend2Digits, MsgParm(123), u"23"},
        {MSG_StrAppendQuoted, const_cast<char16_t*>(u"a\"b\\c\r\nd"), u"\"a\\\"b\\\\c\\r\\nd\""},
        {MSG_StrAppendQuoted, nullptr, u""},
    };
    // Each case gets a fresh string through Appended, so no output carries over into the next
    // case.
    for (const Case& c : cases)
        EXPECT_EQ(Appended(c.msg, c.parm), c.out) << std::hex << c.msg;

    // One conversion gives at most 255 units.
    MSGS_StrAppendFixed huge{1e300, 0, 2};
    // 1e300 in fixed form with two decimals would need more than 300 digits; the expected result
    // is cut to exactly 255 units rather than growing or failing.
    EXPECT_EQ(Appended(MSG_StrAppendFixed, &huge).size(), 255u);
}

TEST_F(StrTest, TypedFormsWriteAndReadBack)
{
    // A list of names, each ending in its own terminator, with a table giving the value of each
    // name. The color 20 matches the second table entry, so the text is "Green".
    const char16_t names[] = u"red\0Green\0blue\0";
    const int32_t table[] = {10, 20, 30, -1};
    uint32_t u32 = 4000000000u, hex = 0xBEEF, color = 20, ip = 0x7F000001, bits = 0x5;
    uint8_t flag = 1, u8 = 200;
    int8_t i8 = -100;
    int16_t i16 = -30000;
    uint16_t u16 = 60000;
    int32_t i32 = -7;
    uint64_t u64 = 0xFFFFFFFFFFFFFFFFull;
    float fl = 2.5f;
    double dbl = -0.25, ang = 3.141592654 / 4;
    double pt2[2] = {1, 2}, pt3[3] = {1, 2, 3}, quad[4] = {1, 2, 3, 4};
    double matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = i;
    struct Case {
        uint32_t type;
        void* field;
        size_t size;
        const char16_t* aux1;
        const void* aux2;
        const char16_t* text;
    };
    const Case cases[] = {
        {2, &u32, 4, nullptr, nullptr, u"4000000000"},
        {21, &hex, 4, nullptr, nullptr, u"0x0000beef"},
        {10, &flag, 1, nullptr, nullptr, u"yes"},
        {11, &i8, 1, nullptr, nullptr, u"-100"},
        {12, &u8, 1, nullptr, nullptr, u"200"},
        {13, &i16, 2, nullptr, nullptr, u"-30000"},
        {14, &u16, 2, nullptr, nullptr, u"60000"},
        {15, &i32, 4, nullptr, nullptr, u"-7"},
        {18, &u64, 8, nullptr, nullptr, u"18446744073709551615"},
        {19, &color, 4, names, table, u"Green"},
        {20, &ip, 4, nullptr, nullptr, u"127.000.000.001"},
        {23, &bits, 4, u"no\0yes\0", reinterpret_cast<const void*>(uintptr_t{4}), u"yes"},
        {30, &fl, 4, nullptr, nullptr, u"2.5"},
        {31, &dbl, 8, nullptr, nullptr, u"-0.25"},
        {32, &ang, 8, nullptr, nullptr, u"45\u00b0"},
        {40, pt2, 16, nullptr, nullptr, u"1,2"},
        {41, pt3, 24, nullptr, nullptr, u"1,2,3"},
        {53, quad, 32, nullptr, nullptr, u"1,2,3,4"},
        {52, matrix, 128, nullptr, nullptr, u"0,1,2,3\r\n4,5,6,7\r\n8,9,10,11\r\n12,13,14,15\r\n"},
    };
    for (const Case& c : cases) {
        // Creates a string holding the text of the typed field; aux1 and aux2 are passed through
        // unchanged, even for types that ignore them.
        StrRef s(MakeStr(static_cast<int32_t>(c.type), c.field, c.aux1, static_cast<const int32_t*>(c.aux2)));
        EXPECT_EQ(s.text(), c.text) << c.type;
        // Reading the text back gives the same bytes.
        std::vector<uint8_t> back(c.size, 0xCC);
        // Type 23 changes only the bit named by aux2, 4 here, so the other bits of the buffer must
        // already match the field. The field is copied in and only that bit is cleared, which
        // leaves the scan to set it.
        if (c.type == 23) {
            std::memcpy(back.data(), c.field, c.size);
            back[0] &= ~4;   // reading "yes" sets the mask bit again
        }
        EXPECT_TRUE(s->StrScanTyped(c.type, back.data(), c.aux1, c.aux2)) << c.type;
        // 45 degrees read back through the degree conversion need not equal pi/4 exactly, so the
        // angle is compared within 1e-15 rather than byte for byte.
        if (c.type == 32) {
            double d;
            std::memcpy(&d, back.data(), 8);
            EXPECT_NEAR(d, ang, 1e-15);   // degrees and back
        } else {
            EXPECT_EQ(std::memcmp(back.data(), c.field, c.size), 0) << c.type;
        }
    }

    StrRef text(MakeStr());
    // An unknown type number returns null, and the later check that the text is still just
    // "inline" shows that nothing was appended.
    EXPECT_EQ(text->StrAppendTyped(99, &u32, nullptr, nullptr), nullptr);
    // Type 3 takes the field itself as the text, and a successful append returns the string's own
    // text pointer.
    EXPECT_EQ(text->StrAppendTyped(3, const_cast<char16_t*>(u"inline"), nullptr, nullptr), text->StrText());
    // Reading type 3 fails, and the text is left as it was.
    EXPECT_FALSE(text->StrScanTyped(3, &u32, nullptr, nullptr));
    EXPECT_EQ(text.text(), u"inline");
}

TEST_F(StrTest, TypedFormsOfWordsStringsAndPoints)
{
    const char16_t names[] = u"red\0Green\0";
    uint32_t value = 77;
    // The word matches "Green" even though its case differs, and the scan stops at the comma that
    // follows it.
    StrRef word(Make(u"GREEN,x"));
    EXPECT_TRUE(word->StrScanTyped(19, &value, names, nullptr));   // no table: the position
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(word->StrPeekChar(), u',');
    StrRef unknown(Make(u"pink\r\n"));
    // An unknown word fails and leaves the value as it was, still 1 from the previous scan.
    EXPECT_FALSE(unknown->StrScanTyped(19, &value, names, nullptr));
    EXPECT_EQ(value, 1u);
    uint32_t bits = 0xF;
    StrRef off(Make(u"OFF"));
    // "OFF" matches the first name regardless of case, so only mask bit 2 is cleared: 0xF becomes
    // 0xD, and bits 0 and 3 stay.
    EXPECT_TRUE(off->StrScanTyped(23, &bits, u"off\0on\0", reinterpret_cast<const void*>(uintptr_t{2})));
    EXPECT_EQ(bits, 0xDu);

    IStr* held = MakeStr(u"say \"hi\"");
    // Type 50 takes the address of a string pointer and writes that string quoted and escaped;
    // scanning writes the unquoted text back into the same string, and a null pointer writes
    // nothing.
    StrRef quoted(MakeStr(50, &held, nullptr, nullptr));
    EXPECT_EQ(quoted.text(), u"\"say \\\"hi\\\"\"");
    held->StrClear();
    EXPECT_TRUE(quoted->StrScanTyped(50, &held, nullptr, nullptr));
    EXPECT_EQ(std::u16string(held->StrText()), u"say \"hi\"");
    IStr* none = nullptr;
    StrRef empty(MakeStr(50, &none, nullptr, nullptr));
    EXPECT_EQ(empty.text(), u"");
    held->Release();

    char16_t inline55[16] = u"old";
    StrRef q55(Make(u"\"new\""));
    // Type 55 writes into the char16_t field itself, with aux2 giving its capacity of 16 units.
    EXPECT_TRUE(q55->StrScanTyped(55, inline55, nullptr, reinterpret_cast<const void*>(uintptr_t{16})));
    EXPECT_EQ(std::u16string(inline55), u"new");

    IArray* points = MakeArray(16, 0, 8);
    double p[4] = {1, 2, 3, 4};
    points->ArrayAppend(p, 2);
    // Type 205 writes each element of the array as "x,y" on its own CRLF line; the scan refills
    // the zeroed data from that text, and the one-point text "1,2" is refused for this two-point
    // array.
    StrRef list(MakeStr(205, &points, nullptr, nullptr));
    EXPECT_EQ(list.text(), u"1,2\r\n3,4\r\n");
    std::memset(points->ArrayData(), 0, 32);
    EXPECT_TRUE(list->StrScanTyped(205, &points, nullptr, nullptr));
    EXPECT_EQ(static_cast<double*>(points->ArrayData())[3], 4.0);
    StrRef shortList(Make(u"1,2"));
    EXPECT_FALSE(shortList->StrScanTyped(205, &points, nullptr, nullptr));
    points->Release();

    double m[16];
    StrRef missing(Make(u"1,2,3"));
    // Type 52 needs sixteen numbers, so a text with three of them fails.
    EXPECT_FALSE(missing->StrScanTyped(52, m, nullptr, nullptr));
}

// Text kept in a field of its own (type 55) is cut to the capacity the
// second aid states, and never written or read past it.
TEST_F(StrTest, InlineTextStaysInsideItsStatedCapacity)
{
    // The capacity counts the terminator: 8 keeps at most seven units ("abcdefg"), 1 leaves room
    // only for the terminator, and 0 makes the scan fail.
    const struct {
        const char16_t* text;
        uintptr_t capacity;
        bool ok;
        std::u16string field;   // when ok
    } cases[] = {
        {u"\"abc\"", 8, true, u"abc"},
        {u"\"abcdefg\"", 8, true, u"abcdefg"},
        {u"\"abcdefgh\"", 8, true, u"abcdefg"},
        {u"\"a much longer text than the field\"", 8, true, u"a much "},
        {u"\"x\"", 1, true, u""},
        {u"\"x\"", 0, false, u""},   // no capacity stated: nothing is written
        {u"unquoted", 8, false, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        // The guard sits right behind the eight-unit field, so any write past the field changes a
        // '!' and fails the check at the end of the loop.
        struct {
            char16_t field[8];
            char16_t guard[48];
        } room;
        std::fill(std::begin(room.field), std::end(room.field), u'#');
        std::fill(std::begin(room.guard), std::end(room.guard), u'!');
        StrRef s(Make(c.text));
        EXPECT_EQ(s->StrScanTyped(55, room.field, nullptr, reinterpret_cast<const void*>(c.capacity)), c.ok);
        if (c.ok) {
            EXPECT_EQ(std::u16string(room.field), c.field);
        }
        EXPECT_EQ(std::u16string(room.guard, 48), std::u16string(48, u'!'));
    }
    // Writing reads no further than the capacity either.
    char16_t full[4] = {u'a', u'b', u'c', u'd'};   // no terminator inside the field
    StrRef out(MakeStr());
    // With a capacity of 4 the append stops after four units even though the field has no
    // terminator.
    out->StrAppendTyped(55, full, nullptr, reinterpret_cast<const void*>(uintptr_t{4}));
    EXPECT_EQ(out.text(), u"abcd");
}

TEST_F(StrTest, FormatterPlacesArgumentsByNumber)
{
    StrRef out(Make(u"old"));
    // Arguments are placed by number, not in order, so %2 comes first; without a leading "+" the
    // result replaces "old".
    StrFormat(out.get(), u"ii", u"%2-%1", 3, 4);
    EXPECT_EQ(out.text(), u"4-3");
    // A leading "+" in the type string appends to the text already there instead of replacing it.
    StrFormat(out.get(), u"+s", u" and %1", u"more");
    EXPECT_EQ(out.text(), u"4-3 and more");

    IStr* r = MakeStr(u"R");
    double pt[2] = {1, 2}, pt3[3] = {1, 2, 3};
    // The type string gives one letter per argument, some followed by width and precision; for
    // example 2.0 comes out as "  2.00". The narrow byte 0xE9 becomes the unit U+00E9.
    StrFormat(out.get(), u"cdv6.2fi2jnpqrsz", u"%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12", "c\xe9", 0.5, 2.0, 1.25f, -7, 5, 4000000000u,
              static_cast<void*>(pt), 0x01020304u, r, u"s", static_cast<void*>(pt3));
    EXPECT_EQ(out.text(), u"c\u00e9|0.5|  2.00|1.25|-7|05|4000000000|1,2|001.002.003.004|R|s|1,2,3");
    r->Release();

    // K, L and W take all 64 bits.
    StrFormat(out.get(), u"klw10x6", u"%1 %2 %3 %4", int64_t{-5000000000}, uint64_t{10000000000}, uint64_t{0x123456789}, 0xFFu);
    EXPECT_EQ(out.text(), u"-5000000000 10000000000 0x123456789 0x00ff");

    // The width 8 with one decimal pads the number "90.0" to eight units, and the degree sign
    // follows after it; both values are given in radians.
    StrFormat(out.get(), u"ab8.1", u"%1 %2", 3.141592654, 3.141592654 / 2);
    EXPECT_EQ(out.text(), u"180\u00b0     90.0\u00b0");

    // "%%" gives "%", a backslash before "%1" keeps it literal, \n and \T give LF and tab, and a
    // doubled backslash gives one. \q, %0, %9 (there is no ninth argument) and the trailing
    // backslash give nothing, while "%x" stays as it is.
    StrFormat(out.get(), u"i", u"100%% \\%1 \\n\\T\\\\\\q%0%9%x\\", 1);
    EXPECT_EQ(out.text(), u"100% %1 \n\t\\%x");

    // Letters without a form take an int and place nothing.
    StrFormat(out.get(), u"?i", u"[%1%2]", 7, 8);
    EXPECT_EQ(out.text(), u"[8]");
}

TEST_F(StrTest, TimeTextsAppendWithoutReplacing)
{
    // The services object writes the time into a string of its own; what the
    // string held before stays.
    struct TimeSvc : IMObject {
        explicit TimeSvc(IMObject* real) : real(real) {}
        void* Msg(uint32_t id, void* parm) override
        {
            // These three message ids get fixed texts, so the expected output does not depend on
            // the real time; every other message goes on to the real services object.
            if (id >= 0x664 && id <= 0x666) {
                auto* rec = static_cast<IStr**>(parm);
                rec[0]->StrSet(id == 0x664 ? u"June 1, 2024" : id == 0x665 ? u"9:05 AM" : u"June 1, 2024  9:05 AM");
                return const_cast<char16_t*>(rec[0]->StrText());
            }
            return real->Msg(id, parm);
        }
        IMObject* real;
    } svc(pgp[hServices]);
    IMObject* real = pgp[hServices];
    // The fake replaces the services object for the rest of the test and is put back at the end;
    // EXPECT failures do not return early, so the restore is always reached.
    pgp[hServices] = &svc;
    int64_t t = 0;
    StrRef s(Make(u"at "));
    // MSG_StrAppendTime gives only the time form, appended after "at ".
    s->Msg(MSG_StrAppendTime, &t);
    EXPECT_EQ(s.text(), u"at 9:05 AM");
    // "y" places the date form and "u" the date-and-time form, and both land in the pattern after
    // the text is replaced.
    StrFormat(s.get(), u"yu", u"%1; %2", &t, &t);
    EXPECT_EQ(s.text(), u"June 1, 2024; June 1, 2024  9:05 AM");
    StrRef typed(MakeStr(22, &t, nullptr, nullptr));
    EXPECT_EQ(typed.text(), u"June 1, 2024  9:05 AM");
    pgp[hServices] = real;
}
