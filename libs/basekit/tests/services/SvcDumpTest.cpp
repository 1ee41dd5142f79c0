// The services object's hex dump.
#include "SvcFixture.h"

#include <cstring>

namespace {

// One dump line as it should read: offset, the hex field and the characters.
std::u16string Line(const char16_t* offset, const char16_t* hex, const char16_t* chars)
{
    std::u16string field(66, u' ');
    std::u16string h = hex;
    std::u16string c = chars;
    field.replace(0, h.size(), h);
    field.replace(50, c.size(), c);
    return std::u16string(offset) + u":  " + field + u"\r\n";
}

class SvcDumpTest : public SvcTest {
protected:
    std::u16string Dump(const void* data, uint32_t count, int64_t offset, int32_t group)
    {
        IStr* out = MakeStr(u"> ");
        MSGS_SvcHexDump m{out, data, count, offset, group};
        Send(MSG_SvcHexDump, &m);
        std::u16string text = out->StrText();
        out->Release();
        return text;
    }
};

} // namespace

TEST_F(SvcDumpTest, LinesHoldSixteenBytesAsHexAndCharacters)
{
    const char data[] = "Hello, dump!\n\x01\xff" "0123456789";
    std::u16string text = Dump(data, 25, 0x100, -1);
    std::u16string expected = u"> ";
    expected += Line(u"0x00000100", u"48 65 6C 6C 6F 2C 20 64 75 6D 70 21 0A 01 FF 30 ", u"Hello, dump!..\u00ff0");
    expected += Line(u"0x00000110", u"31 32 33 34 35 36 37 38 39 ", u"123456789");
    EXPECT_EQ(text, expected);
    EXPECT_EQ(Dump(data, 0, 0, -1), u"> ");
}

TEST_F(SvcDumpTest, NegativeOffsetShowsTheDataAddress)
{
    const uint8_t byte = 0x41;
    std::u16string text = Dump(&byte, 1, -1, -1);
    char16_t hex[32];
    char16_t* at = hex;
    MSGS_SvcHex64ToW h{&at, reinterpret_cast<uintptr_t>(&byte), 10};
    Send(MSG_SvcHex64ToW, &h);
    EXPECT_EQ(text, u"> " + Line(hex, u"41 ", u"A"));
}

TEST_F(SvcDumpTest, RecordsEndTheirLinesAndAreParted)
{
    // Two length-prefixed records: 6 bytes, then a 0 length read as 4.
    uint8_t data[10] = {6, 0, 0, 0, 0xAA, 0xBB, 0, 0, 0, 0};
    std::u16string text = Dump(data, sizeof data, 0, 0);
    std::u16string expected = u"> ";
    expected += Line(u"0x00000000", u"06 00 00 00 AA BB ", u"....\u00aa\u00bb");
    expected += u"\r\n";
    expected += Line(u"0x00000006", u"00 00 00 00 ", u"....");
    EXPECT_EQ(text, expected);
    // A positive group is the first record's length itself.
    std::u16string grouped = Dump(data, sizeof data, 0, 2);
    EXPECT_EQ(grouped.substr(2, Line(u"0x00000000", u"06 00 ", u"..").size()), Line(u"0x00000000", u"06 00 ", u".."));
    // A length that runs past the data is cut at its end.
    uint8_t huge[6] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2};
    EXPECT_EQ(Dump(huge, sizeof huge, 0, 0), u"> " + Line(u"0x00000000", u"FF FF FF FF 01 02 ", u"\u00ff\u00ff\u00ff\u00ff.."));
}
