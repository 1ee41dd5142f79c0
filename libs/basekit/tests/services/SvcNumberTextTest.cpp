// The services object's number-to-text messages.
#include "SvcFixture.h"

#include <cmath>
#include <limits>

namespace {

// Collects what chained messages write at one cursor.
class NumText {
public:
    // Hands out the address of m_at. The expectations below hold only if each message moves m_at
    // to the end of what it wrote, so the next message appends there.
    char16_t** Cursor() { return &m_at; }
    // The written text is everything from the start of m_buf up to the cursor.
    std::u16string Text() const { return std::u16string(m_buf, static_cast<size_t>(m_at - m_buf)); }
    // Checks that a message leaves a zero at the cursor without stepping over it, so the next
    // message overwrites that zero and chains on.
    bool Terminated() const { return *m_at == 0; }
    void Reset() { m_at = m_buf; }

private:
    // Eight numbers' worth of room, since the first test chains four numbers, two of them 20 units
    // long, into one buffer.
    char16_t m_buf[8 * kSvcMaxNumText] = {};
    char16_t* m_at = m_buf;
};

} // namespace

// The four outputs sit side by side with no separator: "-2147483648", "7", "-9223372036854775808"
// and "18446744073709551615". The lone 7 shows where the 32-bit text stops and the 64-bit text
// starts.
TEST_F(SvcTest, IntegersAndHexWriteAtTheCursorAndChain)
{
    NumText t;
    MSGS_SvcIntToW i{t.Cursor(), INT32_MIN};
    Send(MSG_SvcIntToW, &i);
    MSGS_SvcUIntToW sep{t.Cursor(), 7};
    Send(MSG_SvcUIntToW, &sep);
    MSGS_SvcInt64ToW i64{t.Cursor(), INT64_MIN};
    Send(MSG_SvcInt64ToW, &i64);
    MSGS_SvcUInt64ToW u64{t.Cursor(), UINT64_MAX};
    Send(MSG_SvcUInt64ToW, &u64);
    EXPECT_EQ(t.Text(), u"-21474836487-922337203685477580818446744073709551615");
    EXPECT_TRUE(t.Terminated());

    // The width counts the "0x" as well as the digits, and it only pads: 255 at width 6 gives
    // "0x00ff", and at width 0 the shortest form "0xff". The 32-bit form stops at ten units (eight
    // digits) whatever the width. The 64-bit form still writes all ten digits of 0x123456789a past
    // a width of 10.
    struct HexCase {
        uint64_t value;
        uint32_t width;
        uint32_t msg;
        const char16_t* text;
    } const cases[] = {
        {255, 6, MSG_SvcHexToW, u"0x00ff"},
        {255, 4, MSG_SvcHexToW, u"0xff"},
        {255, 0, MSG_SvcHexToW, u"0xff"},
        {1, 30, MSG_SvcHexToW, u"0x00000001"},          // never beyond 8 digits
        {0x123456789aULL, 10, MSG_SvcHex64ToW, u"0x123456789a"},
        {0xab, 10, MSG_SvcHex64ToW, u"0x000000ab"},
    };
    for (const HexCase& c : cases) {
        t.Reset();
        if (c.msg == MSG_SvcHexToW) {
            // The 32-bit message carries a 32-bit value, so the table's 64-bit value is narrowed
            // here.
            MSGS_SvcHexToW m{t.Cursor(), static_cast<uint32_t>(c.value), c.width};
            Send(c.msg, &m);
        } else {
            MSGS_SvcHex64ToW m{t.Cursor(), c.value, c.width};
            Send(c.msg, &m);
        }
        EXPECT_EQ(t.Text(), c.text);
    }
    // HexDigits writes bare lowercase digits with no "0x" and no padding. Zero still gives one
    // "0", so the two sends chain to "beef0".
    t.Reset();
    MSGS_SvcUIntToW digits{t.Cursor(), 0xBEEF};
    Send(MSG_SvcHexDigits, &digits);
    digits.value = 0;
    Send(MSG_SvcHexDigits, &digits);
    EXPECT_EQ(t.Text(), u"beef0");
}

TEST_F(SvcTest, DoublesWriteAsPrintfGeneralForm)
{
    // General form with six significant digits. The exponent form appears once the exponent is
    // below -4 or at least 6, so 1234567 becomes 1.23457e+06, 100000 stays whole and 0.00001
    // becomes 1e-05.
    struct Case {
        double value;
        const char16_t* text;
    } const cases[] = {
        {0, u"0"}, {2.5, u"2.5"}, {-0.125, u"-0.125"}, {1234567, u"1.23457e+06"},
        {0.0001, u"0.0001"}, {0.00001, u"1e-05"}, {100000, u"100000"}, {1.0 / 3, u"0.333333"},
        {std::numeric_limits<double>::infinity(), u"inf"},
    };
    NumText t;
    for (const Case& c : cases) {
        t.Reset();
        MSGS_SvcDblToW m{t.Cursor(), c.value};
        Send(MSG_SvcDblToW, &m);
        EXPECT_EQ(t.Text(), c.text);
    }
    // A positive width pads on the left and a negative one on the right. Precision counts
    // significant digits: 3 gives 3.14 and -1 gives the default six.
    struct WpCase {
        double value;
        int32_t width;
        int32_t precision;
        const char16_t* text;
    } const wide[] = {
        {3.14159, 8, 3, u"    3.14"},
        {3.14159, -8, 3, u"3.14    "},
        {3.14159, 0, -1, u"3.14159"},
        {2.5, 0, 0, u"2"},   // precision 0 counts as 1 significant digit
    };
    for (const WpCase& c : wide) {
        t.Reset();
        MSGS_SvcDblToWP m{t.Cursor(), c.value, c.width, c.precision};
        Send(MSG_SvcDblToWP, &m);
        EXPECT_EQ(t.Text(), c.text);
    }
    // A field wider than one number's text is cut to it.
    t.Reset();
    MSGS_SvcDblToWP huge{t.Cursor(), 1, 100000, 100000};
    Send(MSG_SvcDblToWP, &huge);
    // One unit short of kSvcMaxNumText, the last unit being left for the terminator.
    EXPECT_EQ(t.Text().size(), kSvcMaxNumText - 1);
}

TEST_F(SvcTest, PointsAnglesAddressesAndDigits)
{
    NumText t;
    GPOINT2D p2{1.5, -2};
    MSGS_SvcPt2ToW m2{t.Cursor(), &p2};
    Send(MSG_SvcPt2ToW, &m2);
    EXPECT_EQ(t.Text(), u"1.5,-2");
    t.Reset();
    GPOINT3D p3{0, 1e7, 0.5};
    MSGS_SvcPt3ToW m3{t.Cursor(), &p3};
    Send(MSG_SvcPt3ToW, &m3);
    EXPECT_EQ(t.Text(), u"0,1e+07,0.5");
    t.Reset();
    // AngleToW takes radians and writes degrees: half of 3.141592654 is written as 90.
    MSGS_SvcDblToW angle{t.Cursor(), 3.141592654 / 2};
    Send(MSG_SvcAngleToW, &angle);
    EXPECT_EQ(t.Text(), u"90");
    t.Reset();
    // Highest byte first: C0 is 192, A8 is 168, 01 is 1 and 0A is 10.
    MSGS_SvcUIntToW dotted{t.Cursor(), 0xC0A8010A};
    Send(MSG_SvcDottedToW, &dotted);
    EXPECT_EQ(t.Text(), u"192.168.1.10");
    t.Reset();
    // Put2Digits writes exactly two digits: 123 keeps its last two, "23", and 5 is padded to "05".
    MSGS_SvcUIntToW two{t.Cursor(), 123};
    Send(MSG_SvcPut2Digits, &two);
    two.value = 5;
    Send(MSG_SvcPut2Digits, &two);
    EXPECT_EQ(t.Text(), u"2305");

    // The letter goes in the top byte, and the last three digits of 1234 go below it with the
    // least significant digit lowest: '4', '3', '2', then 'k'. The 1 does not appear.
    MSGS_SvcDigitsCode code{'k', 1234};
    EXPECT_EQ(MsgU32(Send(MSG_SvcDigitsCode, &code)), static_cast<uint32_t>('4' | '3' << 8 | '2' << 16 | 'k' << 24));

    char16_t out[16];
    // Writes the prefix, then the digits least significant first, zero-padded to six digits, then
    // a terminator: 1234 gives 4,3,2,1,0,0 after "N".
    MSGS_SvcPutDigitsRev rev{out, u"N", 1234, 6};
    Send(MSG_SvcPutDigitsRev, &rev);
    EXPECT_EQ(std::u16string(out), u"N432100");
}
