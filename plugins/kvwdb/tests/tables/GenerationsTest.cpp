// The tables of a new drawing as files of every generation store them, made
// by kvdrawgen: read, they give the same fonts and fill styles with the same
// current entries; written at 25 and 49 they read back the same.
#include <gtest/gtest.h>

#include "TablesFixture.h"

namespace {

class GenerationsTest : public TablesFixture {
protected:
    struct Seen {
        std::vector<std::u16string> fonts;
        std::vector<std::u16string> fills;
        std::u16string curFont;
        std::u16string curFill;
        std::u16string solid;
        bool operator==(const Seen&) const = default;
    };
    Seen Look(CKvwFile* d)
    {
        Seen s;
        s.fonts = Names(static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FONTS)));
        s.fills = Names(static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES)));
        s.curFont = NameOf(static_cast<IMObject*>(d->Msg(MSG_FontGetCur, nullptr)));
        s.curFill = NameOf(static_cast<IMObject*>(d->Msg(MSG_FStyleGetCur, nullptr)));
        s.solid = NameOf(Entry(d, AskU32(d, MSG_FStyleCheckId, MsgParm(1))));
        return s;
    }
};

TEST_F(GenerationsTest, EveryGenerationReadsTheDefaultTablesAndWritesThemBack)
{
    const Seen want{{u"Arial", u"smooth.fnt", u"simplex.shx"}, {u"No Fill", u"Solid"}, u"Arial", u"No Fill", u"Solid"};
    for (uint32_t version : {21u, 23u, 24u, 25u, 30u, 39u, 40u, 41u, 43u, 45u, 49u}) {
        SCOPED_TRACE(version);
        kvdrawgen::DrawingGen g(version);
        kvdrawgen::DefaultFontTable(g, version, 500);
        kvdrawgen::DefaultFillTable(g, version, 600);
        // The oldest files know no colour-definition table (their record
        // dispatch keeps such a record unread).
        const bool colours = version >= 25;
        if (colours)
            kvdrawgen::ColorDefTable(g, 2, 700);
        CKvwFile* d = ReadInto(g.File());
        EXPECT_EQ(Look(d), want);
        if (colours) {
            EXPECT_EQ(AskU32(d, MSG_ColorGetDef, MsgParm(0x01AB)), 0xFF0010ABu);
        }
        for (uint32_t out : {25u, 49u}) {
            SCOPED_TRACE(out);
            TblBytes file = Write(d, out);
            CKvwFile* back = ReadInto(file);
            EXPECT_EQ(Look(back), want);
            if (colours) {
                EXPECT_EQ(AskU32(back, MSG_ColorGetDef, MsgParm(0x01AB)), 0xFF0010ABu);
            }
        }
    }
}

} // namespace

// Drawings are not written below version 25, but a table asked for its
// record at 24 writes the layout that version is read in.
TEST_F(GenerationsTest, TablesWrittenAtVersion24ReadBackAt24)
{
    MSGS_FontAdd font{u"a-font-name-longer-than-its-32-byte-field.shx", 0, 0};
    doc->Msg(MSG_FontAdd, &font);
    MSGS_FStyleAdd fill{FSTYLE_BRUSH, u"Dots", 0};
    doc->Msg(MSG_FStyleAdd, &fill);
    struct Case {
        const char* what;
        IMObject* table;
        IMObject* (*make)(IMObject* doc);
        std::vector<std::u16string> want;
    } const cases[] = {
        {"fonts", fonts, MakeKvwFontTbl,
         {u"Arial", u"smooth.fnt", u"simplex.shx", u"a-font-name-longer-than-its-32-"}},
        {"fill styles", fills, MakeKvwFStyleTbl, {u"No Fill", u"Solid", u"Dots"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        constexpr uint32_t kVersion = 24;
        int32_t own = MsgI32(c.table->Msg(MSG_DocRecSize, MsgParm(kVersion)));
        uint32_t head = MsgU32(c.table->Msg(MSG_EntPropsSize, MsgParm(kVersion)));
        ASSERT_GT(own, 0);
        TblBytes rec(static_cast<size_t>(own) + head, 0xEE);
        MSGS_DocWriteRec w{rec.data(), kVersion};
        EXPECT_EQ(static_cast<uint8_t*>(c.table->Msg(MSG_DocWriteRec, &w)), rec.data() + rec.size());
        EXPECT_EQ(ReadLE32(rec.data()), rec.size());
        CKvwFile* d = Another();
        IMObject* back = c.make(d);
        d->DocGetIBlockList()->Msg(MSG_DbAppend, back);
        MSGS_DocReadRec r{rec.data(), kVersion, nullptr};
        ASSERT_EQ(back->Msg(MSG_DocReadRec, &r), nullptr);
        back->Msg(MSG_DocPostLoad, MsgParm(kVersion));
        EXPECT_EQ(Names(back), c.want);
    }
    // Below 25 hollow, solid and brush are told apart by their numbers.
    CKvwFile* d = Another();
    IMObject* back = MakeKvwFStyleTbl(d);
    d->DocGetIBlockList()->Msg(MSG_DbAppend, back);
    TblBytes rec(MsgU32(fills->Msg(MSG_DocRecSize, MsgParm(24))) + MsgU32(fills->Msg(MSG_EntPropsSize, MsgParm(24))));
    MSGS_DocWriteRec w{rec.data(), 24};
    fills->Msg(MSG_DocWriteRec, &w);
    MSGS_DocReadRec r{rec.data(), 24, nullptr};
    back->Msg(MSG_DocReadRec, &r);
    std::vector<uint32_t> kinds;
    for (IMObject* e : Entries(back))
        kinds.push_back(AskU32(e, MSG_FStyleGetKind));
    EXPECT_EQ(kinds, (std::vector<uint32_t>{FSTYLE_HOLLOW, FSTYLE_SOLID, FSTYLE_BRUSH}));
    EXPECT_EQ(NameOf(Entry(d, AskU32(d, MSG_FStyleCheckId, MsgParm(1)))), u"Solid");
}
