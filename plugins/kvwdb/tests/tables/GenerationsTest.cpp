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
