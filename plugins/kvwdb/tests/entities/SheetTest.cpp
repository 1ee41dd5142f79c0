// Sheets: their flags and what the enumerators and the header ask of them,
// their record in both written generations, and making one current.

#include <gtest/gtest.h>

#include <vector>

#include "../support/KvwDocFixture.h"
#include "base/CommonFields.h"
#include "entities/sheet/CKvwSheet.h"
#include "tables/CKvwHdr.h"

namespace {

using SheetBytes = std::vector<uint8_t>;

// Sends msg with a 32-bit parameter and reads the answer as a uint32. The default of 0 lets plain
// flag queries omit it, and Write passes the version through it to MSG_EntPropsSize.
uint32_t SheetAsk(IMObject* o, uint32_t msg, uint32_t parm = 0)
{
    return MsgU32(o->Msg(msg, MsgParm(parm)));
}

} // namespace

// Each test gets its own document, plain, with a header made for it. Sheets are created inside it,
// and it is released at teardown.
class SheetTest : public KvwDocFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the document is made, and torn down only after plain
        // is released.
        KvwDocFixture::SetUp();
        plain = new CKvwFile();
        // The header is made before any sheet. The document's current-sheet and hide-other-sheets
        // settings are kept there, and a sheet's record reads its current-sheet bit from them.
        MakeKvwHdr(plain);
    }
    void TearDown() override
    {
        plain->Release();
        KvwDocFixture::TearDown();
    }
    // Makes a sheet in plain's entity list and gives it an id before naming it.
    IMObject* NewSheet(const char16_t* name)
    {
        IMObject* s = MakeKvwSheet(plain, plain->DocGetEntList());
        plain->Msg(MSG_DocAssignId, s);
        s->Msg(MSG_EntSetSheetName, const_cast<char16_t*>(name));
        return s;
    }
    // The buffer size is the sheet's own record size plus its property size for that version. For
    // example, "Ab" at version 25 gives 32 + 7 = 39 bytes. A negative own size means the sheet has
    // no record in that version, as for an overlay below 40, and yields an empty buffer. The write
    // must end exactly at the buffer's end.
    SheetBytes Write(IMObject* s, uint32_t version)
    {
        int32_t own = MsgI32(s->Msg(MSG_DocRecSize, MsgParm(version)));
        if (own < 0)
            return {};
        size_t size = static_cast<size_t>(own) + SheetAsk(s, MSG_EntPropsSize, version);
        SheetBytes out(size, 0);
        MSGS_DocWriteRec w{out.data(), version};
        EXPECT_EQ(static_cast<uint8_t*>(s->Msg(MSG_DocWriteRec, &w)), out.data() + size);
        return out;
    }
    CKvwFile* plain = nullptr;
};

TEST_F(SheetTest, FlagsAnswerAndSetAsTheirBitsSay)
{
    IMObject* s = NewSheet(u"Plan");
    EXPECT_EQ(SheetAsk(s, MSG_DbOType), 0x60024u);
    EXPECT_EQ(SheetAsk(s, MSG_DbAskIsSheet), 1u);
    struct Case {
        uint32_t query;
        uint32_t setter;        // 0: none
        uint32_t fresh;         // the answer of a new sheet
    };
    const Case cases[] = {
        {MSG_DbAskSheetVis, 0, 1},
        {MSG_EntSheetHidden, MSG_EntSetSheetHidden, 0},
        {MSG_EntSheetLocked, MSG_EntSetSheetLocked, 0},
        {MSG_DbAskSheetLocked, 0, 0},
        {MSG_EntSheetFlag4, MSG_EntSetSheetFlag4, 0},
        {MSG_EntSheetPrint, MSG_EntSetSheetPrint, 1},
        {MSG_DbAskSheetPrint, 0, 1},
        {MSG_EntSheetFlag6, MSG_EntSetSheetFlag6, 0},
        {MSG_EntSheetFlag7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(SheetAsk(s, c.query), c.fresh);
        if (!c.setter)
            continue;
        // !c.fresh turns a fresh 1 into 0 and a fresh 0 into 1, so each setter is driven to the
        // other state and then back.
        s->Msg(c.setter, MsgParm(!c.fresh));
        EXPECT_EQ(SheetAsk(s, c.query), c.fresh ? 0u : 1u);
        s->Msg(c.setter, MsgParm(c.fresh));
        EXPECT_EQ(SheetAsk(s, c.query), c.fresh);
    }
    // Visibility is not set on its own: hiding the sheet makes it answer not visible. The same
    // holds for printing below.
    s->Msg(MSG_EntSetSheetHidden, MsgParm(1));
    EXPECT_EQ(SheetAsk(s, MSG_DbAskSheetVis), 0u);
    s->Msg(MSG_EntSetSheetPrint, MsgParm(0));
    EXPECT_EQ(SheetAsk(s, MSG_DbAskSheetPrint), 0u);
    EXPECT_EQ(SheetAsk(s, MSG_EntKindCode), 104u) << "asked without an object";
}

TEST_F(SheetTest, TheCommonMakerNamesAndMarksItsSheet)
{
    IMObject* c = MakeKvwCommonSheet(plain, plain->DocGetEntList());
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(c->Msg(MSG_EntSheetName, nullptr))), u"COMMON");
    EXPECT_EQ(SheetAsk(c, MSG_EntSheetFlag7), 1u);
    EXPECT_EQ(SheetAsk(c, MSG_DbAskSheetVis), 1u);
    // Either answer shows the COMMON sheet has a sublist of its own.
    EXPECT_TRUE(MsgBool(c->Msg(MSG_DbHasSL, nullptr)) || c->Msg(MSG_DbSLEnd, nullptr) != nullptr);
}

// The body: the flags word and the name, 8-bit below 40 and UTF-16 from
// 40; the current-sheet bit follows the header at each write; an overlay
// has no place below 40.
TEST_F(SheetTest, TheRecordHoldsFlagsAndNameInTheVersionsForm)
{
    IMObject* a = NewSheet(u"Ab");
    IMObject* b = NewSheet(u"Cd");
    // With the switch off, making b current leaves a visible, so the two flags words differ only
    // by the current-sheet bit: 0x02 for a, 0x03 for b.
    plain->Msg(MSG_DocSetHideOtherSheets, MsgParm(0));
    plain->Msg(MSG_DocSetCurSheet, b);
    struct Case {
        uint32_t version;
        uint32_t common;
        uint32_t body;
    };
    // At 25 the body is the 4-byte flags word plus "Ab" as 8-bit with its end (3 bytes). At 49 it
    // is the flags word plus three UTF-16 units (6 bytes). The common part is 32 and 30 bytes.
    const Case cases[] = {{25, 32, 4 + 3}, {49, 30, 4 + 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SheetBytes ra = Write(a, c.version);
        SheetBytes rb = Write(b, c.version);
        // A fatal check, because the lines after it index the buffer at c.common.
        ASSERT_EQ(ra.size(), c.common + c.body);
        EXPECT_EQ(ReadLE32(&ra[c.common]), 0x02u);
        EXPECT_EQ(ReadLE32(&rb[c.common]), 0x03u);
        if (c.version >= 40) {
            EXPECT_EQ(SheetBytes(ra.begin() + c.common + 4, ra.end()), (SheetBytes{'A', 0, 'b', 0, 0, 0}));
        } else {
            EXPECT_EQ(SheetBytes(ra.begin() + c.common + 4, ra.end()), (SheetBytes{'A', 'b', 0}));
        }
    }
    // Flag4 makes the sheet an overlay. At 25 it has no record (-1), while at 49 its record keeps
    // the full 40 bytes.
    a->Msg(MSG_EntSetSheetFlag4, MsgParm(1));
    EXPECT_EQ(MsgI32(a->Msg(MSG_DocRecSize, MsgParm(25))), -1);
    EXPECT_EQ(Write(a, 49).size(), 30u + 10);
}

TEST_F(SheetTest, ARecordReadsBackAndACommonOneIsHandedToTheDocument)
{
    IMObject* a = NewSheet(u"Floor 2");
    a->Msg(MSG_EntSetSheetLocked, MsgParm(1));
    SheetBytes rec = Write(a, 49);
    // This COMMON sheet is made outside any list and released at once; only its written bytes are
    // used below.
    IMObject* unplaced = MakeKvwCommonSheet(plain, nullptr);
    SheetBytes commonRec = Write(unplaced, 49);
    unplaced->Release();
    // The records are read into a second document with its own header, apart from plain.
    CKvwFile* other = new CKvwFile();
    MakeKvwHdr(other);
    IMObject* read = MakeKvwSheet(other, other->DocGetEntList());
    MSGS_DocReadRec m{rec.data(), 49, nullptr};
    // A null answer means the record was read.
    EXPECT_EQ(read->Msg(MSG_DocReadRec, &m), nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(read->Msg(MSG_EntSheetName, nullptr))), u"Floor 2");
    EXPECT_EQ(SheetAsk(read, MSG_EntSheetLocked), 1u);
    // A record cut inside its name is refused.
    SheetBytes cut(rec.begin(), rec.end() - 2);
    // The first byte holds the record's length, so it is rewritten to match the cut. "Floor 2" at
    // 49 takes 30 + 4 + 16 = 50 bytes; dropping 2 leaves 48 bytes, with no UTF-16 end to the name.
    cut[0] = static_cast<uint8_t>(cut.size());
    IMObject* refused = MakeKvwSheet(other, nullptr);
    MSGS_DocReadRec mc{cut.data(), 49, nullptr};
    EXPECT_NE(refused->Msg(MSG_DocReadRec, &mc), nullptr);
    refused->Release();
    // A COMMON record tells the document, which keeps it as its sheet.
    IMObject* common = MakeKvwSheet(other, other->DocGetEntList());
    MSGS_DocReadRec mm{commonRec.data(), 49, nullptr};
    ASSERT_EQ(common->Msg(MSG_DocReadRec, &mm), nullptr);
    EXPECT_EQ(SheetAsk(common, MSG_EntSheetFlag7), 1u);
    other->Release();
}

// With the switch on, making a sheet current hides every other sheet but
// the overlays and the COMMON sheet; the new one is shown and unlocked.
TEST_F(SheetTest, MakingASheetCurrentHidesTheOthersWhenTheSwitchIsOn)
{
    IMObject* common = MakeKvwCommonSheet(plain, plain->DocGetEntList());
    // The COMMON sheet gets an id like the others, so it takes part in the switch as a sheet of
    // the document.
    plain->Msg(MSG_DocAssignId, common);
    IMObject* a = NewSheet(u"A");
    IMObject* overlay = NewSheet(u"O");
    overlay->Msg(MSG_EntSetSheetFlag4, MsgParm(1));
    IMObject* b = NewSheet(u"B");
    // b starts hidden and locked, so the test can see that making it current clears both.
    b->Msg(MSG_EntSetSheetHidden, MsgParm(1));
    b->Msg(MSG_EntSetSheetLocked, MsgParm(1));
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Each round starts with these three shown, so a hidden one can only come from this
        // round's switch.
        for (IMObject* s : {common, a, overlay})
            s->Msg(MSG_EntSetSheetHidden, MsgParm(0));
        plain->Msg(MSG_DocSetHideOtherSheets, MsgParm(on));
        plain->Msg(MSG_DocSetCurSheet, b);
        EXPECT_EQ(static_cast<IMObject*>(plain->Msg(MSG_DocGetCurSheetObj, nullptr)), b);
        EXPECT_EQ(SheetAsk(b, MSG_EntSheetHidden), 0u);
        EXPECT_EQ(SheetAsk(b, MSG_EntSheetLocked), 0u);
        EXPECT_EQ(SheetAsk(a, MSG_EntSheetHidden), on ? 1u : 0u);
        EXPECT_EQ(SheetAsk(overlay, MSG_EntSheetHidden), 0u);
        EXPECT_EQ(SheetAsk(common, MSG_EntSheetHidden), 0u);
    }
    // Not a sheet: no current sheet.
    KvwLine line(plain, nullptr);
    // Giving a line as the current sheet leaves the document with no current sheet.
    plain->Msg(MSG_DocSetCurSheet, &line);
    EXPECT_EQ(plain->Msg(MSG_DocGetCurSheetObj, nullptr), nullptr);
}

// The flags word is the field "font"; a field "flags" is not there, so a
// sheet set through it keeps its flags.
TEST_F(SheetTest, ReportsItsFlagsUnderFont)
{
    IMObject* s = NewSheet(u"Site");
    ObjRef<IMetadata> mdm(MakeMetadata());
    ASSERT_TRUE(mdm);
    uint32_t locked = KVWSHEET_VISIBLE | KVWSHEET_LOCKED;
    MSGS_MDMObjData viaFlags{s, u"flags", &locked, MDT_UINT32};
    // "flags" is not a field of the sheet. The set answers 0 and leaves the sheet's flags as they
    // were.
    EXPECT_EQ(MsgU32(mdm->Msg(MSG_MDMObjSetData, &viaFlags)), 0u);
    EXPECT_EQ(SheetAsk(s, MSG_EntSheetLocked), 0u);
    MSGS_MDMObjData viaFont{s, u"font", &locked, MDT_UINT32};
    // The same value set through "font" answers 1 and reaches the flags word, so the lock bit now
    // reads back.
    EXPECT_EQ(MsgU32(mdm->Msg(MSG_MDMObjSetData, &viaFont)), 1u);
    EXPECT_EQ(SheetAsk(s, MSG_EntSheetLocked), 1u);
}
