// The drawing's colour definitions: made on the first definition set, pages
// that bound every reference, and its record with one and three pages.
#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "tables/CKvwColorDefTbl.h"

namespace {

using kvdrawgen::DrawingGen;
using kvdrawgen::LeBytes;

// Runs a document's colour-definition messages. Get answers a reference's colour. Set answers 1
// when the reference falls in a page the table holds, and 0 otherwise.
class ColorDefTblTest : public TablesFixture {
protected:
    uint32_t Get(IMObject* d, uint32_t ref) { return AskU32(d, MSG_ColorGetDef, MsgParm(ref)); }
    uint32_t Set(IMObject* d, uint32_t ref, uint32_t color)
    {
        MSGS_ColorSetDef m{ref, color};
        return AskU32(d, MSG_ColorSetDef, &m);
    }
    // A colour table record of `stated` pages holding `held` pages, page p
    // entry i defined as p * 0x1000 + i.
    TblBytes File(uint32_t version, uint32_t stated, uint32_t held)
    {
        // Builds the body as the stored word 0x1234, the stated page count, then 256 words per
        // held page. For example, page 1 entry 0xFE becomes 0xFF0010FE.
        DrawingGen g(version);
        LeBytes body;
        body.U32(0x1234);
        body.U32(stated);
        for (uint32_t p = 0; p < held; ++p)
            for (uint32_t i = 0; i < 256; ++i)
                body.U32(0xFF000000 | p * 0x1000 | i);
        // The body is framed as the colour-definition table of a file in the given version.
        g.Table(IBLOCK_COLORDEFS, 0, body.bytes);
        return g.File();
    }
};

// Asking for the colour of any reference does not make the table; only the first Set does, and the
// table hangs under the document's table list.
TEST_F(ColorDefTblTest, ADocumentHasNoDefinitionsUntilTheFirstIsSet)
{
    EXPECT_EQ(AskU32(doc, MSG_ColorHasDefs), 0u);
    EXPECT_EQ(Get(doc, 5), 0u);
    EXPECT_EQ(doc->DocGetIBlock(IBLOCK_COLORDEFS), nullptr);
    EXPECT_EQ(Set(doc, 5, 0xFF0000FF), 1u);
    EXPECT_EQ(AskU32(doc, MSG_ColorHasDefs), 1u);
    auto* table = static_cast<IMObject*>(doc->DocGetIBlock(IBLOCK_COLORDEFS));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Msg(MSG_DbParent, nullptr), doc->DocGetIBlockList());
    EXPECT_EQ(std::u16string(static_cast<char16_t*>(Ask(table, MSG_EntTypeName))), u"Color Table");
    EXPECT_EQ(AskU32(table, MSG_EntItemKind), 20u);
}

// Set(doc, 0, 0) makes the table with a single page of 256 entries. Entries not yet set answer
// 0x00000080. References from 0x0100 on answer 0x00FFFFFF, and a Set there answers 0 and changes
// nothing.
TEST_F(ColorDefTblTest, ANewTableHoldsOneUndefinedPage)
{
    Set(doc, 0, 0);
    struct Case {
        uint32_t ref;
        uint32_t before;
        uint32_t setAnswer;
        uint32_t after;
    } const cases[] = {
        {0x0005, 0x00000080, 1, 0xFF0000FF},
        {0x00FF, 0x00000080, 1, 0xFF0000FF},
        {0x0100, 0x00FFFFFF, 0, 0x00FFFFFF},
        {0xFFFF, 0x00FFFFFF, 0, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get(doc, c.ref), c.before) << c.ref;
        EXPECT_EQ(Set(doc, c.ref, 0xFF0000FF), c.setAnswer) << c.ref;
        EXPECT_EQ(Get(doc, c.ref), c.after) << c.ref;
    }
}

// With three pages, 0x02FF is page 2, entry 0xFF, so it reads 0xFF0020FF. 0x0300 is the first
// reference past the last page.
TEST_F(ColorDefTblTest, ATableReadWithThreePagesAnswersUpTo02FF)
{
    CKvwFile* d = ReadInto(File(49, 3, 3));
    EXPECT_EQ(AskU32(d, MSG_ColorHasDefs), 1u);
    EXPECT_EQ(Get(d, 0x0000), 0xFF000000u);
    EXPECT_EQ(Get(d, 0x01FE), 0xFF0010FEu);
    EXPECT_EQ(Get(d, 0x02FF), 0xFF0020FFu);
    EXPECT_EQ(Get(d, 0x0300), 0x00FFFFFFu);
    EXPECT_EQ(Set(d, 0x0300, 1), 0u);
    EXPECT_EQ(Set(d, 0x0210, 1), 1u);
}

// The record states three pages but holds one, and the table keeps one. So 0x0100 already answers
// as past the end.
TEST_F(ColorDefTblTest, ATableKeepsThePagesItsRecordHolds)
{
    CKvwFile* d = ReadInto(File(49, 3, 1));
    auto* table = static_cast<CKvwColorDefTbl*>(d->DocGetIBlock(IBLOCK_COLORDEFS));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Pages(), 1u);
    EXPECT_EQ(Get(d, 0x00FF), 0xFF0000FFu);
    EXPECT_EQ(Get(d, 0x0100), 0x00FFFFFFu);
}

// The record size is the head (12 bytes from version 40 on, 6 below), plus 8 for the stored word
// and the page count, plus 1024 bytes per page (256 four-byte entries). Three pages at 49 give 12
// + 8 + 3072 = 3092.
TEST_F(ColorDefTblTest, TheTableRoundTripsAt25And49)
{
    for (uint32_t pages : {1u, 3u}) {
        for (uint32_t version : {25u, 49u}) {
            SCOPED_TRACE(testing::Message() << pages << " pages, version " << version);
            CKvwFile* d = ReadInto(File(version, pages, pages));
            TblBytes again = Write(d, version);
            EXPECT_EQ(TableRecord(again, IBLOCK_COLORDEFS).size(), (version >= 40 ? 12u : 6u) + 8 + pages * 1024);
            CKvwFile* d2 = ReadInto(again);
            // pages * 256 - 1 is the last reference the table holds, so the round trip is checked
            // at the very end of the data.
            EXPECT_EQ(Get(d2, pages * 256 - 1), Get(d, pages * 256 - 1));
            EXPECT_EQ(Get(d2, 0x0042), 0xFF000042u);
            // The stored word is kept.
            TblBytes rec = TableRecord(again, IBLOCK_COLORDEFS);
            size_t head = version >= 40 ? 12 : 6;
            // The stored word follows the head directly, at offset 12 or 6.
            EXPECT_EQ(ReadLE32(rec.data() + head), 0x1234u);
        }
    }
}

} // namespace
