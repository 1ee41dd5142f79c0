// The line-style table and its styles: the defaults, finding and importing,
// the stepping of bit patterns and segment lengths piece by piece, and the
// stepping that always ends whatever the stored record says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/KvwDocFixture.h"
#include "tables/CKvwLStyle0.h"
#include "tables/CKvwLStyle1.h"
#include "tables/CKvwLStyleTbl.h"

namespace {

// A device of some resolution on which one drawing unit is one inch.
class StyleDeviceGP : public IGeoProc {
public:
    // Answers only the two queries the stepping makes. A units-per-pixel of 1/dpi is what makes
    // one drawing unit one inch.
    explicit StyleDeviceGP(uint32_t dpi) : m_dpi(dpi) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        // The resolution travels packed in the returned pointer, which MsgU32 unpacks.
        case MSG_GPGetResolution: return MsgParm(m_dpi);
        // The answer is written through parm, which must point to a double.
        case MSG_GPUnitsPerPixel: *static_cast<double*>(parm) = 1.0 / m_dpi; return nullptr;
        }
        return nullptr;
    }

private:
    uint32_t m_dpi;
};

// from and to are fractions of the line from 0 to 1. pen is what MSG_LStyleApply answered: 1 for a
// drawn piece and 0 for a gap in the cases below.
struct StylePiece {
    double from, to;
    uint32_t pen;
};

// Steps a line as the drawing engine does, with a cap that a test reaching
// it fails on.
std::vector<StylePiece> StepLine(IMObject* style, IGeoProc* gp, double length, size_t cap = 100000)
{
    std::vector<StylePiece> pieces;
    double t = 0.0;
    double len = length;
    // t is the position along the line as a fraction and len the whole length in drawing units.
    // Each apply advances t in place and answers the pen for the piece just covered.
    MSGS_LStyleApply m{gp, &t, &len};
    // A do-while, so even a style that ends the line at once yields one piece.
    do {
        double before = t;
        uint32_t pen = MsgU32(style->Msg(MSG_LStyleApply, &m));
        pieces.push_back({before, t, pen});
    } while (t < 0.9999999 && pieces.size() < cap);
    return pieces;
}

} // namespace

class LStyleTableTest : public KvwDocFixture {
protected:
    void SetUp() override
    {
        KvwDocFixture::SetUp();
        // The document's line-style block is cleared first, so the table made here is its only one
        // and starts with just its defaults.
        doc->DocSetIBlock(IBLOCK_LSTYLES, nullptr);
        table = new CKvwLStyleTbl(doc, doc->DocGetIBlockList(), true);
    }
    IMObject* ById(uint32_t id) { return Lookup(id); }
    CKvwLStyle0* Pattern(uint32_t pattern, uint32_t valid, uint32_t repeats, float scale)
    {
        MSGS_LStyleAdd add{LSADD_PATTERN, u"P", 0};
        auto* s = static_cast<CKvwLStyle0*>(doc->Msg(MSG_LStyleAdd, &add));
        // The record is written directly and then announced with MSG_EntDataChanged. Segments sets
        // its lengths through SetLengths instead.
        s->Rec().pattern = pattern;
        s->Rec().validBits = valid;
        s->Rec().repeats = repeats;
        s->Rec().scale = scale;
        s->Msg(MSG_EntDataChanged, nullptr);
        return s;
    }
    CKvwLStyle1* Segments(std::vector<float> lengths, float scale)
    {
        MSGS_LStyleAdd add{LSADD_SEGMENTS, u"S", 0};
        auto* s = static_cast<CKvwLStyle1*>(doc->Msg(MSG_LStyleAdd, &add));
        // An empty vector gives a count of 0, the case the empty-segments step covers.
        s->SetLengths(lengths.data(), static_cast<uint32_t>(lengths.size()));
        s->Rec().scale = scale;
        return s;
    }
    CKvwLStyleTbl* table = nullptr;
};

TEST_F(LStyleTableTest, ANewDrawingHasSolidCurrentAndNoOutline)
{
    auto* solid = static_cast<CKvwLStyle0*>(ById(MsgU32(doc->Msg(MSG_LStyleGetSolidId, nullptr))));
    auto* none = static_cast<CKvwLStyle0*>(ById(MsgU32(doc->Msg(MSG_LStyleGetNoOutlineId, nullptr))));
    ASSERT_TRUE(solid && none);
    EXPECT_EQ(std::u16string(solid->Rec().name->StrText()), u"Solid");
    EXPECT_EQ(solid->Rec().index, 0u);
    EXPECT_EQ(solid->Rec().flags, 3u);
    EXPECT_EQ(solid->Rec().kind, LSKIND_SOLID);
    EXPECT_EQ(std::u16string(none->Rec().name->StrText()), u"No Outline");
    EXPECT_EQ(none->Rec().index, 1u);
    EXPECT_EQ(none->Rec().kind, LSKIND_NOOUTLINE);
    EXPECT_EQ(doc->Msg(MSG_LStyleGetCur, nullptr), solid);
    EXPECT_EQ(MsgU32(solid->Msg(MSG_LStyleIsDashed, nullptr)), 0u);
    // Solid cannot be deleted: it answers 2, where a deletable style answers 1.
    EXPECT_EQ(MsgU32(solid->Msg(MSG_LStyleDelete, nullptr)), 2u);
    // The first added style takes index 2, after Solid and No Outline.
    EXPECT_EQ(Pattern(0xF0F0F0F0, 32, 1, 1.0f)->Rec().index, 2u);
    // Names match without regard to case.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_LStyleFindByName, const_cast<char16_t*>(u"SOLID"))), MsgU32(solid->Msg(MSG_DbId, nullptr)));
    // An index no style has, 77, falls back to Solid's id.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_LStyleCheckId, MsgParm(77))), MsgU32(solid->Msg(MSG_DbId, nullptr)));
}

// The drawing set-up asks each style whether it draws dashes: a full bit
// pattern draws solid, every other pattern and every segment style dashes.
TEST_F(LStyleTableTest, WhetherAStyleDrawsDashesFollowsItsKind)
{
    const struct {
        const char* what;
        IMObject* style;
        uint32_t drawn;
    } cases[] = {
        {"Solid", ById(MsgU32(doc->Msg(MSG_LStyleGetSolidId, nullptr))), 0},
        {"No Outline", ById(MsgU32(doc->Msg(MSG_LStyleGetNoOutlineId, nullptr))), 1},
        {"full pattern", Pattern(0xFFFFFFFF, 32, 1, 1.0f), 0},
        {"half pattern", Pattern(0xFF00FF00, 32, 1, 1.0f), 1},
        {"segments", Segments({1.0f, 0.5f}, 1.0f), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.style, nullptr);
        // No Outline answers 1 like the dashed styles, so only a solid stroke answers 0.
        EXPECT_EQ(MsgU32(c.style->Msg(MSG_LStyleIsDrawn, nullptr)), c.drawn);
    }
}

// 0xFF00FF00 over 32 cells spans a quarter inch per run on any device.
TEST_F(LStyleTableTest, ABitPatternRunSpansItsShareOfDeviceInches)
{
    // Each run of 8 equal bits is a quarter of a one-inch, 32-cell pattern, so 0.25 inch. On a
    // 2-inch line that is 0.125 of the line, giving 8 pieces that start with a drawn run at any
    // resolution.
    for (uint32_t dpi : {96u, 300u}) {
        StyleDeviceGP gp(dpi);
        auto pieces = StepLine(Pattern(0xFF00FF00, 32, 1, 1.0f), &gp, 2.0);
        ASSERT_EQ(pieces.size(), 8u) << dpi;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(pieces[i].to - pieces[i].from, 0.125, 1e-9) << dpi << " " << i;
            EXPECT_EQ(pieces[i].pen, i % 2 == 0 ? 1u : 0u) << dpi << " " << i;
        }
    }
}

TEST_F(LStyleTableTest, PatternsThatNeverChangeEndTheLine)
{
    StyleDeviceGP gp(96);
    struct Case {
        uint32_t pattern, valid;
        uint32_t pen;
    };
    // A pattern whose counted cells are all alike finishes even a 1000-inch line in one piece
    // ending exactly at 1.0. For 0xFFFF0000 with 16 cells, pen 1 shows that the counted cells are
    // the set upper half.
    const Case cases[] = {{0xFFFF0000, 16, 1}, {0, 1, 0}, {0xFFFFFFFF, 32, 1}};
    for (const Case& c : cases) {
        auto pieces = StepLine(Pattern(c.pattern, c.valid, 1, 1.0f), &gp, 1000.0);
        ASSERT_EQ(pieces.size(), 1u) << std::hex << c.pattern;
        EXPECT_EQ(pieces[0].to, 1.0);
        EXPECT_EQ(pieces[0].pen, c.pen);
    }
}

TEST_F(LStyleTableTest, SegmentLengthsAlternateAndTheLastPieceIsCut)
{
    StyleDeviceGP gp(96);
    auto pieces = StepLine(Segments({0.5f, 0.25f}, 1.0f), &gp, 2.0);
    // On a 2-inch line, lengths 0.5 and 0.25 are 0.25 and 0.125 of the line: on, off, on, off, and
    // the fifth piece stops at 1.0.
    const StylePiece want[] = {{0, 0.25, 1}, {0.25, 0.375, 0}, {0.375, 0.625, 1}, {0.625, 0.75, 0},
                               {0.75, 1.0, 1}};
    ASSERT_EQ(pieces.size(), std::size(want));
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_NEAR(pieces[i].from, want[i].from, 1e-6) << i;
        EXPECT_NEAR(pieces[i].to, want[i].to, 1e-6) << i;
        EXPECT_EQ(pieces[i].pen, want[i].pen) << i;
    }
    // A negative length ends the line: after the first 0.25, the second piece is a gap reaching
    // 1.0.
    auto negative = StepLine(Segments({0.5f, -1.0f, 0.5f}, 1.0f), &gp, 2.0);
    ASSERT_EQ(negative.size(), 2u);
    EXPECT_EQ(negative[1].to, 1.0);
    EXPECT_EQ(negative[1].pen, 0u);
    // With no lengths, the whole line is one solid piece.
    auto empty = StepLine(Segments({}, 1.0f), &gp, 2.0);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].pen, 1u);
}

// Scale 0 takes the table's, for the stepping and for the answer.
TEST_F(LStyleTableTest, AStyleWithoutAScaleTakesTheTables)
{
    double two = 2.0;
    doc->Msg(MSG_LStyleSetScale, &two);
    // Table scale 2 replaces the style's 0, so the one-inch pattern spans 2 inches and a 2-inch
    // line takes 4 pieces of 0.25.
    CKvwLStyle0* style = Pattern(0xFF00FF00, 32, 1, 0.0f);
    double got = 0;
    style->Msg(MSG_LStyleGetScale, &got);
    EXPECT_EQ(got, 2.0);
    StyleDeviceGP gp(96);
    auto pieces = StepLine(style, &gp, 2.0);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_NEAR(pieces[0].to, 0.25, 1e-9);
    // A negative scale takes the table's too: 0.5 times 2 is one inch, half the line.
    auto seg = StepLine(Segments({0.5f, 0.25f}, -1.0f), &gp, 2.0);
    EXPECT_NEAR(seg[0].to, 0.5, 1e-6);
}

// Stored cells and repeats of 0, a non-finite or zero scale and steps far
// below a pixel all end: a line takes at most its length in pixels of steps.
TEST_F(LStyleTableTest, SteppingAlwaysEnds)
{
    StyleDeviceGP gp(96);
    struct Case {
        uint32_t pattern, valid, repeats;
        float scale;
        size_t most;
    };
    // Each bound is 10 inches at 96 dpi, one step per pixel at most. The rows cover zero cells and
    // repeats, a scale far below a pixel, a NaN scale that must end in one step, and more valid
    // bits than the 32-bit pattern holds.
    const Case cases[] = {
        {0xF0F0F0F0, 0, 0, 1.0f, 96 * 10},
        {0xF0F0F0F0, 32, 1, 1e-12f, 96 * 10},
        {0xF0F0F0F0, 32, 1, std::nanf(""), 1},
        {0xF0F0F0F0, 40, 99, 1.0f, 96 * 10},
    };
    for (const Case& c : cases) {
        auto pieces = StepLine(Pattern(c.pattern, c.valid, c.repeats, c.scale), &gp, 10.0);
        EXPECT_LE(pieces.size(), c.most) << c.valid << " " << c.scale;
        // In every case the last piece reaches the end of the line.
        EXPECT_GE(pieces.back().to, 0.9999999);
    }
    // Segments of a billionth of an inch are held to the same one-step-per-pixel bound.
    auto tiny = StepLine(Segments({1e-9f, 1e-9f}, 1.0f), &gp, 10.0);
    EXPECT_LE(tiny.size(), 96u * 10);
}

TEST_F(LStyleTableTest, ImportAddsOnlyNewNamesWithTheirWholeRecord)
{
    CKvwLStyle1 source(doc, nullptr);
    source.SetName(u"solid");
    // A name matching Solid without regard to case imports nothing and answers Solid's id.
    EXPECT_EQ(MsgU32(doc->Msg(MSG_LStyleImport, &source)), MsgU32(doc->Msg(MSG_LStyleGetSolidId, nullptr)));
    source.SetName(u"Dots");
    const float lengths[] = {0.1f, 0.2f};
    source.SetLengths(lengths, 2);
    source.Rec().scale = 3.0f;
    // A new name is copied with its kind, scale and lengths, and takes the next free index, 2.
    auto* copy = static_cast<CKvwLStyle1*>(ById(MsgU32(doc->Msg(MSG_LStyleImport, &source))));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(MsgU32(copy->Msg(MSG_EntItemKind, nullptr)), kKvwLStyle1Sub);
    EXPECT_EQ(copy->Rec().index, 2u);
    EXPECT_EQ(copy->Rec().scale, 3.0f);
    ASSERT_EQ(copy->Rec().lengths->ArrayCount(), 2u);
    // The copy holds its own lengths array, not the source's.
    EXPECT_NE(copy->Rec().lengths, source.Rec().lengths);
}

TEST_F(LStyleTableTest, OnlyALineStyleBecomesCurrentAndADeletedOneHandsBackToSolid)
{
    IMObject* solid = static_cast<IMObject*>(doc->Msg(MSG_LStyleGetCur, nullptr));
    // The table's own id names no line style, so the current style stays Solid.
    doc->Msg(MSG_LStyleSetCur, MsgParm(MsgU32(table->Msg(MSG_DbId, nullptr))));
    EXPECT_EQ(doc->Msg(MSG_LStyleGetCur, nullptr), solid);
    CKvwLStyle0* dashed = Pattern(0xF0F0F0F0, 32, 1, 1.0f);
    uint32_t id = MsgU32(dashed->Msg(MSG_DbId, nullptr));
    doc->Msg(MSG_LStyleSetCur, MsgParm(id));
    EXPECT_EQ(doc->Msg(MSG_LStyleGetCur, nullptr), dashed);
    // Deleting the current style answers 1, hands current back to Solid and removes its id. Its
    // index 2 then falls back to Solid.
    EXPECT_EQ(MsgU32(dashed->Msg(MSG_LStyleDelete, nullptr)), 1u);
    EXPECT_EQ(doc->Msg(MSG_LStyleGetCur, nullptr), solid);
    EXPECT_EQ(Lookup(id), nullptr);
    EXPECT_EQ(MsgU32(doc->Msg(MSG_LStyleCheckId, MsgParm(2))), MsgU32(solid->Msg(MSG_DbId, nullptr)));
    // Id 0 also leaves Solid current.
    doc->Msg(MSG_LStyleSetCur, MsgParm(0));
    EXPECT_EQ(doc->Msg(MSG_LStyleGetCur, nullptr), solid);
}

// The table marks the style each object's property block names; the walk
// over the drawing never reaches the table's own marking again.
TEST_F(LStyleTableTest, MarkUsedFollowsThePropertyBlocks)
{
    CKvwLStyle0* dashed = Pattern(0xF0F0F0F0, 32, 1, 1.0f);
    CKvwLStyle1* unused = Segments({1.0f}, 1.0f);
    // This flag, set beforehand, is cleared by the marking, so only styles named by some object's
    // ENTPROP_LSTYLE end up marked.
    unused->Rec().flags |= LSTYLE_USED;
    auto* line = new KvwLine(doc, Entities());
    line->Props()[ENTPROP_LSTYLE] = MsgU32(dashed->Msg(MSG_DbId, nullptr));
    doc->Msg(MSG_LStyleMarkUsed, nullptr);
    EXPECT_TRUE(dashed->Rec().flags & LSTYLE_USED);
    EXPECT_FALSE(unused->Rec().flags & LSTYLE_USED);
}

TEST_F(LStyleTableTest, ADuplicateIsAStyleOfItsOwnNumberWithTheWholeRecord)
{
    // Both kinds are given non-default fields, so each copy can be checked field by field.
    CKvwLStyle0* dashes = Pattern(0xF0F0F0F0, 24, 3, 0.5f);
    CKvwLStyle1* lengths = Segments({0.5f, 0.25f, 0.1f}, 2.0f);
    for (CKvwLStyle* original : std::initializer_list<CKvwLStyle*>{dashes, lengths}) {
        MSGS_EntDuplicate dup{0, nullptr};
        auto* copy = dynamic_cast<CKvwLStyle*>(static_cast<IMObject*>(original->Msg(MSG_EntDuplicate, &dup)));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Table(), table);
        EXPECT_EQ(MsgU32(copy->Msg(MSG_EntItemKind, nullptr)), MsgU32(original->Msg(MSG_EntItemKind, nullptr)));
        EXPECT_EQ(std::u16string(copy->NameText()), std::u16string(original->NameText()));
        // The copy has its own name string and a new id and index. IdCopy follows the new id, and
        // each index still looks up its own style.
        EXPECT_NE(copy->Name(), original->Name());
        EXPECT_NE(copy->ObjId(), original->ObjId());
        EXPECT_EQ(copy->IdCopy(), copy->ObjId());
        EXPECT_NE(copy->Index(), original->Index());
        EXPECT_EQ(MsgU32(doc->Msg(MSG_LStyleCheckId, MsgParm(copy->Index()))), copy->ObjId());
        EXPECT_EQ(MsgU32(doc->Msg(MSG_LStyleCheckId, MsgParm(original->Index()))), original->ObjId());
        EXPECT_EQ(copy->OwnScale(), original->OwnScale());
    }
    // Namesakes are allowed, and finding by name answers the one met first, the original.
    auto* patternCopy = static_cast<CKvwLStyle0*>(ById(MsgU32(doc->Msg(MSG_LStyleFindByName, const_cast<char16_t*>(u"P")))));
    ASSERT_NE(patternCopy, nullptr);
    EXPECT_EQ(patternCopy, dashes);   // the first of the namesakes
    auto entries = std::vector<CKvwLStyle1*>{};
    table->ForEachEntry([&entries](IMObject* e) {
        if (auto* s = dynamic_cast<CKvwLStyle1*>(e))
            entries.push_back(s);
    });
    // Exactly two segment styles exist, the original and its copy, and the test takes the second
    // in table order as the copy.
    ASSERT_EQ(entries.size(), 2u);
    CKvwLStyle1* segCopy = entries[1];
    // The lengths are the copy's own: changing them leaves the original's.
    ASSERT_NE(segCopy->Rec().lengths, lengths->Rec().lengths);
    ASSERT_EQ(segCopy->Rec().lengths->ArrayCount(), 3u);
    EXPECT_EQ(static_cast<const float*>(segCopy->Rec().lengths->ArrayData())[1], 0.25f);
    const float one[] = {1.0f};
    // Replacing the copy's lengths leaves the original's three in place.
    segCopy->SetLengths(one, 1);
    EXPECT_EQ(lengths->Rec().lengths->ArrayCount(), 3u);
    // Pattern fields came along.
    CKvwLStyle0* dashCopy = nullptr;
    // The pattern copy is the entry named P that is not the original.
    table->ForEachEntry([&dashCopy, dashes](IMObject* e) {
        auto* s = dynamic_cast<CKvwLStyle0*>(e);
        if (s && s != dashes && std::u16string(s->NameText()) == u"P")
            dashCopy = s;
    });
    ASSERT_NE(dashCopy, nullptr);
    EXPECT_EQ(dashCopy->Rec().pattern, 0xF0F0F0F0u);
    EXPECT_EQ(dashCopy->Rec().validBits, 24u);
    EXPECT_EQ(dashCopy->Rec().repeats, 3u);
}
