// The three tables written by the drawing writer for v7 and v8 and read
// back into another document: names, numbers, flags, the entries' fields
// and the current entry all come back, and below version 40 the entries
// travel inside their table's record.
#include <gtest/gtest.h>

#include <DrawGen.h>

#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "tables/CKvwGrid0.h"
#include "tables/CKvwGridTbl.h"
#include "tables/CKvwLStyle0.h"
#include "tables/CKvwLStyle1.h"
#include "tables/CKvwLStyleTbl.h"
#include "tables/CKvwLayer.h"
#include "tables/CKvwLayerTbl.h"

namespace {

// One entry as the round trip compares it: its name and its item kind. The defaulted == lets whole
// vectors be compared in list order.
struct TripEntry {
    std::u16string name;
    uint32_t sub;
    bool operator==(const TripEntry&) const = default;
};

std::vector<TripEntry> TripEntries(IMObject* table)
{
    std::vector<TripEntry> out;
    static_cast<CKvwTable*>(table)->ForEachEntry([&out](IMObject* e) {
        auto* name = static_cast<IStr*>(e->Msg(MSG_EntItemName, nullptr));
        out.push_back({name->StrText(), MsgU32(e->Msg(MSG_EntItemKind, nullptr))});
    });
    return out;
}

std::u16string TripName(IMObject* entry)
{
    // A missing entry is shown as "(none)", so a lost current entry fails as a readable string
    // mismatch instead of dereferencing null.
    return entry ? static_cast<IStr*>(entry->Msg(MSG_EntItemName, nullptr))->StrText() : u"(none)";
}

} // namespace

class TableRoundTripTest : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        // The layer and line-style slots are emptied before new tables are built, so the built
        // tables are the ones the writer finds.
        doc->DocSetIBlock(IBLOCK_LAYERS, nullptr);
        doc->DocSetIBlock(IBLOCK_LSTYLES, nullptr);
        layers = new CKvwLayerTbl(doc, doc->DocGetIBlockList(), true);
        grids = new CKvwGridTbl(doc, doc->DocGetIBlockList(), true);
        styles = new CKvwLStyleTbl(doc, doc->DocGetIBlockList(), true);
    }
    void TearDown() override
    {
        // Each extra document is released and its header deleted before the fixture's own
        // teardown.
        for (auto& [d, h] : m_more) {
            d->Release();
            delete h;
        }
        KvwDocFixture::TearDown();
    }
    // A fresh document with its own header to read into. Both are kept until TearDown.
    CKvwFile* Another()
    {
        auto* d = new CKvwFile();
        auto* h = new KvwHeaderDouble(d);
        d->DocSetIBlock(IBLOCK_HEADER, h);
        m_more.push_back({d, h});
        return d;
    }
    // Writes the fixture's document at the given version and reads the image into a fresh
    // document. A failed write is only recorded, and the empty document is returned, so the
    // caller's ASSERT on its tables then stops the case.
    CKvwFile* WrittenAndRead(uint32_t version)
    {
        IArray* image = BuildDrawingImage(doc, version);
        EXPECT_NE(image, nullptr);
        CKvwFile* back = Another();
        if (image) {
            EXPECT_TRUE(ReadDrawingImage(back, static_cast<const uint8_t*>(image->ArrayData()), image->ArrayCount()));
            image->Release();
        }
        return back;
    }
    CKvwLayerTbl* layers = nullptr;
    CKvwGridTbl* grids = nullptr;
    CKvwLStyleTbl* styles = nullptr;

private:
    std::vector<std::pair<CKvwFile*, KvwHeaderDouble*>> m_more;
};

TEST_F(TableRoundTripTest, EveryWrittenVersionReadsBackTheSame)
{
    MSGS_LayerAdd add{u"Hidden walls", 0, 9};
    auto* walls = static_cast<CKvwLayer*>(doc->Msg(MSG_LayerAdd, &add));
    walls->Rec().hidden = 1;
    walls->Rec().noPrint = 1;
    walls->Rec().layerByte = 9;
    MSGS_LayerAdd add2{u"Current", 0, 1};
    auto* current = static_cast<IMObject*>(doc->Msg(MSG_LayerAdd, &add2));
    doc->Msg(MSG_LayerSetCur, MsgParm(MsgU32(current->Msg(MSG_DbId, nullptr))));

    MSGS_LStyleAdd dashed{LSADD_PATTERN, u"Dashed", 0};
    auto* dash = static_cast<CKvwLStyle0*>(doc->Msg(MSG_LStyleAdd, &dashed));
    dash->Rec().pattern = 0xF0F0F0F0;
    dash->Rec().validBits = 32;
    dash->Rec().repeats = 2;
    dash->Rec().scale = 0.5f;
    MSGS_LStyleAdd segs{LSADD_SEGMENTS, u"Segments", 0};
    auto* seg = static_cast<CKvwLStyle1*>(doc->Msg(MSG_LStyleAdd, &segs));
    const float lengths[] = {0.5f, 0.25f, 0.125f};
    seg->SetLengths(lengths, 3);
    seg->Rec().scale = 2.0f;
    doc->Msg(MSG_LStyleSetCur, MsgParm(MsgU32(seg->Msg(MSG_DbId, nullptr))));

    MSGS_GridAdd g{GRID_CIRC, u"Round", 0, 0xFFFFFFFF};
    doc->Msg(MSG_GridAdd, &g);
    MSGS_GridAdd g2{GRID_RECT, u"Coarse", 0, 0xFFFFFFFF};
    auto* coarse = static_cast<IMObject*>(doc->Msg(MSG_GridAdd, &g2));
    doc->Msg(MSG_GridSetCur, MsgParm(MsgU32(coarse->Msg(MSG_DbId, nullptr))));

    // Versions 25 and 39 lie below 40, where entries are carried inside their table's record; 40
    // and 49 lie at or above it.
    for (uint32_t version : {25u, 39u, 40u, 49u}) {
        SCOPED_TRACE(version);
        CKvwFile* back = WrittenAndRead(version);
        IMObject* l = back->DocGetIBlock(IBLOCK_LAYERS);
        IMObject* s = back->DocGetIBlock(IBLOCK_LSTYLES);
        IMObject* gr = back->DocGetIBlock(IBLOCK_GRIDS);
        ASSERT_TRUE(l && s && gr);
        EXPECT_EQ(TripEntries(l), TripEntries(layers));
        EXPECT_EQ(TripEntries(s), TripEntries(styles));
        EXPECT_EQ(TripEntries(gr), TripEntries(grids));
        // The current layer, line style and grid are compared by name, since ids in the read
        // document need not match.
        EXPECT_EQ(TripName(static_cast<IMObject*>(back->Msg(MSG_LayerGetCur, nullptr))), u"Current");
        EXPECT_EQ(TripName(static_cast<IMObject*>(back->Msg(MSG_LStyleGetCur, nullptr))), u"Segments");
        EXPECT_EQ(TripName(static_cast<IMObject*>(back->Msg(MSG_GridGetCur, nullptr))), u"Coarse");

        uint32_t wallsId = MsgU32(back->Msg(MSG_LayerFindByName, const_cast<char16_t*>(u"Hidden walls")));
        auto* wallsObj = static_cast<IMObject*>(back->Msg(MSG_IndexGet, MsgParm(wallsId)));
        ASSERT_NE(wallsObj, nullptr);
        auto* w = static_cast<const LAYERREC*>(wallsObj->Msg(MSG_LayerGetRec, nullptr));
        EXPECT_EQ(w->number, 256u);
        EXPECT_EQ(w->hidden, 1);
        EXPECT_EQ(w->noPrint, 1);
        EXPECT_EQ(w->layerByte, 9u);
        // Reading number 1 back must give the same id as the standard layer in the read document.
        EXPECT_EQ(MsgU32(back->Msg(MSG_LayerCheckId, MsgParm(1))), MsgU32(back->Msg(MSG_LayerGetStdId, nullptr)));

        auto* d = static_cast<CKvwLStyle0*>(
            static_cast<IMObject*>(back->Msg(MSG_IndexGet, back->Msg(MSG_LStyleFindByName, const_cast<char16_t*>(u"Dashed")))));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Rec().pattern, 0xF0F0F0F0u);
        EXPECT_EQ(d->Rec().validBits, 32u);
        EXPECT_EQ(d->Rec().repeats, 2u);
        EXPECT_EQ(d->Rec().scale, 0.5f);
        EXPECT_EQ(d->Rec().index, 2u);
        auto* sg = static_cast<CKvwLStyle1*>(static_cast<IMObject*>(back->Msg(MSG_LStyleGetCur, nullptr)));
        ASSERT_NE(sg->Rec().lengths, nullptr);
        ASSERT_EQ(sg->Rec().lengths->ArrayCount(), 3u);
        EXPECT_EQ(static_cast<const float*>(sg->Rec().lengths->ArrayData())[2], 0.125f);
        EXPECT_EQ(sg->Rec().scale, 2.0f);
        // Number 0 must check out as the solid style's id in the read document.
        EXPECT_EQ(MsgU32(back->Msg(MSG_LStyleCheckId, MsgParm(0))), MsgU32(back->Msg(MSG_LStyleGetSolidId, nullptr)));
    }
}

// Below version 40 the entries are inside the table record: the file has
// no record of its own for a layer, a style or a grid.
TEST_F(TableRoundTripTest, BelowFortyTheEntriesTravelInsideTheirTable)
{
    // One version on each side of 40, with only the entries the three tables' constructors make.
    for (uint32_t version : {25u, 49u}) {
        IArray* image = BuildDrawingImage(doc, version);
        ASSERT_NE(image, nullptr);
        auto* p = static_cast<const uint8_t*>(image->ArrayData());
        std::vector<uint8_t> file(p, p + image->ArrayCount());
        image->Release();
        int entries = 0;
        int tables = 0;
        for (const kvdrawgen::Frame& f : kvdrawgen::ListFrames(file)) {
            // Only top-level frames of type 0 are counted, and frames of five bytes or fewer are
            // passed over. Subs 2, 4 and 7 are counted as tables, and subs from 129 up as entries.
            if (f.type != 0 || f.length <= 5)
                continue;
            tables += f.sub == 2 || f.sub == 4 || f.sub == 7;
            entries += f.sub >= 129;
        }
        EXPECT_EQ(tables, 3) << version;
        EXPECT_EQ(entries, version < 40 ? 0 : 5) << version;
    }
}
