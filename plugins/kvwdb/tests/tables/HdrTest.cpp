// The drawing header: the object counter, the switches and modes it keeps,
// its record in every generation and the old colour form.

#include <gtest/gtest.h>

#include <DrawGen.h>

#include <vector>

#include "../support/KvwDocFixture.h"
#include "base/CommonFields.h"
#include "tables/CKvwHdr.h"

namespace {

using HdrBytes = std::vector<uint8_t>;

// A header record of the version with the given body.
HdrBytes HdrRecord(uint32_t version, const HdrBytes& body)
{
    // Frames the body as a record of the given version, with both table arguments 0. ReadHdr and
    // the counter test pass the result to MSG_DocReadRec, so the bodies the tests build never
    // carry the framing themselves.
    kvdrawgen::DrawingGen g(version);
    g.Table(0, 0, body);
    return g.Records();
}

// Stores v low byte first in b[at] to b[at+3]. There is no bounds check, so at + 4 must not exceed
// b.size(). For example, 12 at offset 94 puts 0x0C in b[94] and zeros in b[95] to b[97].
void PutHdr32(HdrBytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetHdr32(const uint8_t* p)
{
    // Reads the four bytes at p as a little-endian value, the counterpart of PutHdr32. p must have
    // four readable bytes.
    return ReadLE32(p);
}

} // namespace

// Works on its own document, plain, not the fixture's doc. The switches, colours and id counter
// set here therefore never show in the fixture's document, and the id test relies on that.
class HdrTest : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        plain = new CKvwFile();
        hdr = MakeKvwHdr(plain);
    }
    void TearDown() override
    {
        plain->Release();
        KvwDocFixture::TearDown();
    }
    // Sends msg to the document rather than the header, with parm packed by MsgParm, and unpacks
    // the answer as a 32-bit value. Queries that pass no parm send 0.
    uint32_t Ask(uint32_t msg, uint32_t parm = 0) { return MsgU32(plain->Msg(msg, MsgParm(parm))); }
    void ReadHdr(uint32_t version, const HdrBytes& body)
    {
        // HdrRecord adds the framing, so a body taken from a written record must have its framing
        // bytes stripped first, as the old-form colour test does.
        HdrBytes rec = HdrRecord(version, body);
        MSGS_DocReadRec m{rec.data(), version, nullptr};
        // Every read in these tests, short bodies included, is expected to answer nullptr.
        EXPECT_EQ(hdr->Msg(MSG_DocReadRec, &m), nullptr);
    }
    HdrBytes WriteHdr(uint32_t version)
    {
        // The buffer must hold the record and the entity properties after it, both sized for the
        // same version.
        uint32_t size = MsgU32(hdr->Msg(MSG_DocRecSize, MsgParm(version))) +
            MsgU32(hdr->Msg(MSG_EntPropsSize, MsgParm(version)));
        // Sixteen spare bytes filled with 0xEE let an overlong write land inside the vector, so
        // the end-pointer check below fails instead of memory past the buffer being overwritten.
        HdrBytes out(size + 16, 0xEE);
        MSGS_DocWriteRec w{out.data(), version};
        auto* end = static_cast<uint8_t*>(hdr->Msg(MSG_DocWriteRec, &w));
        // The writer answers the byte after its last write, which must equal the computed size
        // exactly. The spare bytes are then trimmed off. In version 49 the body starts at byte 12,
        // in version 25 at byte 6.
        EXPECT_EQ(end, out.data() + size);
        out.resize(size);
        return out;
    }
    CKvwFile* plain = nullptr;
    IMObject* hdr = nullptr;
};

TEST_F(HdrTest, ANewHeaderSitsInSlotZeroAndGivesTheFirstIdOne)
{
    EXPECT_EQ(plain->DocGetIBlock(IBLOCK_HEADER), hdr);
    EXPECT_EQ(static_cast<IMObject*>(plain->Msg(MSG_IndexGet, MsgParm(0))), hdr);
    EXPECT_EQ(MsgU32(hdr->Msg(MSG_DbOType, nullptr)), 0x60000u);
    EXPECT_EQ(MsgU32(hdr->Msg(MSG_EntIsTableItem, nullptr)), 1u);
    KvwLine a(plain, nullptr);
    KvwLine b(plain, nullptr);
    // With no id taken yet, the first assignment gives 1.
    plain->Msg(MSG_DocAssignId, &a);
    // An id someone else took is passed over.
    KvwLine taken(plain, nullptr);
    // Slot 2 is filled directly through the index, bypassing MSG_DocAssignId, so the next
    // assignment must step over it and give 3.
    MSGS_IndexSet m{2, &taken};
    plain->Msg(MSG_IndexAdd, &m);
    plain->Msg(MSG_DocAssignId, &b);
    EXPECT_EQ(MsgU32(a.Msg(MSG_DbId, nullptr)), 1u);
    EXPECT_EQ(MsgU32(b.Msg(MSG_DbId, nullptr)), 3u);
    EXPECT_EQ(Lookup(1), nullptr) << "the fixture's document is another";
    EXPECT_EQ(static_cast<IMObject*>(plain->Msg(MSG_IndexGet, MsgParm(3))), &b);
    // MSG_DocRaiseNextId only raises the counter and answers its value after the call. Asking for
    // 10 moves it to 10, and asking for 4 afterwards leaves it at 10.
    EXPECT_EQ(Ask(MSG_DocRaiseNextId, 10), 10u);
    EXPECT_EQ(Ask(MSG_DocRaiseNextId, 4), 10u);
    taken.Msg(MSG_DbSetId, MsgParm(0));
    a.Msg(MSG_DbSetId, MsgParm(0));
    b.Msg(MSG_DbSetId, MsgParm(0));
}

TEST_F(HdrTest, TrackingModesTravelThroughTheirCodes)
{
    // Stored codes and mode numbers differ: code 0, the default, reads as mode 1.
    EXPECT_EQ(Ask(MSG_DocGetTrackMode), 1u) << "the default code 0 is Absolute";
    struct Case {
        uint32_t mode;
        uint8_t code;
    };
    // Mode 0 is stored as code 4 and modes 1 to 4 as codes 0 to 3. The code sits at body offset
    // 121 of a version-49 record and is checked after each set.
    const Case cases[] = {{0, 4}, {1, 0}, {2, 1}, {3, 2}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        plain->Msg(MSG_DocSetTrackMode, MsgParm(c.mode));
        EXPECT_EQ(Ask(MSG_DocGetTrackMode), c.mode);
        EXPECT_EQ(WriteHdr(49)[12 + 121], c.code);
    }
    // Mode 9 is outside the table, so the mode set last in the loop, 4, stays.
    plain->Msg(MSG_DocSetTrackMode, MsgParm(9));
    EXPECT_EQ(Ask(MSG_DocGetTrackMode), 4u) << "a mode outside the table changes nothing";
}

TEST_F(HdrTest, EachSwitchIsItsOwnBit)
{
    struct Case {
        uint32_t get, set, bit;
        bool initially;
    };
    // All switches share one 32-bit word at body offset 90, and no switch here uses bit 5. Grid,
    // snap and hiding the other sheets start on.
    const Case cases[] = {
        {MSG_DocGetGridOn, MSG_DocSetGridOn, 0, true},
        {MSG_DocGetSnapOn, MSG_DocSetSnapOn, 1, true},
        {MSG_DocGetToolFlag2, MSG_DocSetToolFlag2, 2, false},
        {MSG_DocGetOrthoLock, MSG_DocSetOrthoLock, 3, false},
        {MSG_DocGetAttachOn, MSG_DocSetAttachOn, 4, false},
        {MSG_DocGetDepthOn, MSG_DocSetDepthOn, 6, false},
        {MSG_DocGetHideOtherSheets, MSG_DocSetHideOtherSheets, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        EXPECT_EQ(Ask(c.get), c.initially ? 1u : 0u);
        // The word is captured before each flip, so the XOR check proves that exactly one bit
        // changed, whatever the other bits hold.
        uint32_t before = GetHdr32(&WriteHdr(49)[12 + 90]);
        plain->Msg(c.set, MsgParm(!c.initially));
        EXPECT_EQ(Ask(c.get), c.initially ? 0u : 1u);
        EXPECT_EQ(GetHdr32(&WriteHdr(49)[12 + 90]), before ^ (1u << c.bit));
        // Restores the default so every case starts from the same word.
        plain->Msg(c.set, MsgParm(c.initially));
    }
}

// The stored counter continues from the one reached before the record; one
// past what the id index can hold is not taken, and one far past the count
// before is kept within the allowance of stored ids.
TEST_F(HdrTest, TheStoredCounterContinuesFromTheCountBefore)
{
    struct Case {
        uint32_t before, stored, next, base;
    };
    // Rows are: counter before, value stored at body offset 94, counter after, id base. A stored
    // 41 after 7 gives 48 with base 7, because the stored count is added to the earlier one.
    // kIndexMaxSlots and 0xFFFFFFFF leave the counter where it was. kIndexMaxSlots - 2 and 70000
    // are cut to kKvwMaxIdLeap past the earlier count, while kKvwMaxIdLeap itself is kept.
    const Case cases[] = {
        {0, 41, 41, 0},
        {7, 41, 48, 7},
        {0, kIndexMaxSlots, 0, 0},
        {3, 0xFFFFFFFF, 3, 3},
        {0, kIndexMaxSlots - 2, kKvwMaxIdLeap, 0},
        {7, 70000, 7 + kKvwMaxIdLeap, 7},
        {0, kKvwMaxIdLeap, kKvwMaxIdLeap, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh document for each row keeps one row's counter from raising the next.
        CKvwFile* d = new CKvwFile();
        IMObject* h = MakeKvwHdr(d);
        h->Msg(MSG_DocRaiseNextId, MsgParm(c.before));
        HdrBytes body(506, 0);
        body[0] = 6;
        PutHdr32(body, 94, c.stored);
        HdrBytes rec = HdrRecord(49, body);
        MSGS_DocReadRec m{rec.data(), 49, nullptr};
        h->Msg(MSG_DocReadRec, &m);
        // Raising by 0 never moves the counter, so the answer is the counter as read.
        EXPECT_EQ(MsgU32(h->Msg(MSG_DocRaiseNextId, MsgParm(0))), c.next);
        EXPECT_EQ(MsgU32(d->Msg(MSG_DocGetIdBase, nullptr)), c.base);
        d->Release();
    }
}

// Below 40 the colours may be written in the old form: level 4, no alpha
// byte; read back they are whole again.
TEST_F(HdrTest, OldFormColoursComeBackWhole)
{
    MSGS_EntSetColor line{0xFF123456, 0};
    plain->Msg(MSG_EntSetColor, &line);
    HdrBytes v25 = WriteHdr(25);
    ASSERT_EQ(v25.size(), 512u);
    // In the version-25 record, byte 6 is the level (4 for the old form) and byte 7 the version.
    // The colour follows at byte 8 as 0x123456, without its alpha byte.
    EXPECT_EQ(v25[6], 4);
    EXPECT_EQ(v25[7], 25);
    EXPECT_EQ(GetHdr32(&v25[6 + 2]), 0x123456u);
    ReadHdr(25, HdrBytes(v25.begin() + 6, v25.end()));
    // Read back, the dropped alpha returns as 0xFF.
    EXPECT_EQ(Ask(MSG_DocGetLineColor), 0xFF123456u);
    EXPECT_EQ(Ask(MSG_DocGetFillColor), 0xFF123456u) << "below 40 the fill colour is the line colour";
    HdrBytes v49 = WriteHdr(49);
    // Written as version 49, the level byte is 6 and the colour keeps all four bytes.
    EXPECT_EQ(v49[12], 6);
    EXPECT_EQ(GetHdr32(&v49[12 + 2]), 0xFF123456u);
}

TEST_F(HdrTest, TheOldestHeaderTakesPaletteColoursAndItsFewFields)
{
    HdrBytes body(60, 0);
    body[0] = 4;           // old colours
    body[2] = 0x04;        // hide the other sheets
    body[6] = 17;          // line colour: the button text of the system
    body[16] = 5;          // background: palette index 5
    body[46] = 9;
    body[47] = 8;
    body[56] = 2;          // tracking code 2: Polar
    ReadHdr(24, body);
    EXPECT_EQ(Ask(MSG_DocGetLineColor), kKvwSystemColors[1]);
    EXPECT_EQ(Ask(MSG_DocGetFillColor), kKvwSystemColors[1]);
    // Code 2 reads as mode 3, the same mapping as in version 49.
    EXPECT_EQ(Ask(MSG_DocGetTrackMode), 3u);
    // In this oldest form the switch comes from 0x04 in byte 2 rather than from the switch word at
    // offset 90.
    EXPECT_EQ(Ask(MSG_DocGetHideOtherSheets), 1u);
    EXPECT_EQ(Ask(MSG_EntGetColor, 3), kKvwSystemColors[1]) << "level below 6: colour 3 is the line colour";
    EXPECT_EQ(Ask(MSG_EntGetColor, 2), 0xFFF0E0E0u);
    // Written back the body is never shorter than its fields.
    EXPECT_EQ(WriteHdr(49).size(), 12u + kKvwHdrFieldBytes);
}

TEST_F(HdrTest, AShortRecordKeepsTheDefaults)
{
    plain->Msg(MSG_DocSetTrackMode, MsgParm(2));
    // A 100-byte body of 0x33 is ignored entirely: the track mode set just before and the default
    // grid switch both survive.
    ReadHdr(49, HdrBytes(100, 0x33));
    EXPECT_EQ(Ask(MSG_DocGetTrackMode), 2u);
    EXPECT_EQ(Ask(MSG_DocGetGridOn), 1u);
}

TEST_F(HdrTest, AFileWhoseIdsAreNotKeptNumbersFromAThousand)
{
    // With ids not kept, the stored counter 12 is not used and numbering starts at 1000.
    plain->SetOldFile(true);
    HdrBytes body(506, 0);
    body[0] = 6;
    PutHdr32(body, 94, 12);
    ReadHdr(25, body);
    KvwLine a(plain, nullptr);
    plain->Msg(MSG_DocAssignId, &a);
    EXPECT_EQ(MsgU32(a.Msg(MSG_DbId, nullptr)), 1000u);
    a.Msg(MSG_DbSetId, MsgParm(0));
    plain->SetOldFile(false);
}

TEST_F(HdrTest, ColoursBySelector)
{
    struct Case {
        int32_t selector;
        uint32_t set;
        uint32_t got;
    };
    // Selectors 0 and 3 store the colour as given, and 6 keeps a partial alpha of 0x80. Selector 4
    // forces alpha to 0xFF, so 0x00112233 reads back as 0xFF112233, and it is the background, as
    // MSG_DocGetBkColor shows.
    const Case cases[] = {
        {0, 0xFF010203, 0xFF010203},
        {3, 0xFF0A0B0C, 0xFF0A0B0C},
        {4, 0x00112233, 0xFF112233},
        {6, 0x80FF0000, 0x80FF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        MSGS_EntSetColor m{c.set, c.selector};
        plain->Msg(MSG_EntSetColor, &m);
        EXPECT_EQ(Ask(MSG_EntGetColor, static_cast<uint32_t>(c.selector)), c.got);
    }
    EXPECT_EQ(Ask(MSG_DocGetBkColor), 0xFF112233u);
    // Selector 5 sets line and fill together but cannot itself be read: asking for colour 5
    // answers 0.
    MSGS_EntSetColor both{0xFF445566, 5};
    plain->Msg(MSG_EntSetColor, &both);
    EXPECT_EQ(Ask(MSG_DocGetLineColor), 0xFF445566u);
    EXPECT_EQ(Ask(MSG_DocGetFillColor), 0xFF445566u);
    EXPECT_EQ(Ask(MSG_EntGetColor, 5), 0u);
}

TEST_F(HdrTest, AZeroArrowheadIsResetWhenAskedFor)
{
    HdrBytes body(506, 0);
    body[0] = 6;
    // Length and width stay zero while byte 203 does not. Asking for the arrowhead replaces all
    // three with 0.18 by 0.08 and shape 0.
    body[203] = 7;
    ReadHdr(49, body);
    auto* arrow = static_cast<KVWARROWSIZE*>(plain->Msg(MSG_DocGetArrowSize, nullptr));
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->length, 0.18f);
    EXPECT_FLOAT_EQ(arrow->width, 0.08f);
    EXPECT_EQ(arrow->shape, 0);
}
