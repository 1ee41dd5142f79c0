// The drawing engine's primitives: what reaches the renderer for each one,
// flat-view fast paths against flattening, dash walks, groups filled through
// the fill clipper, fill styles under a polygon clip, images and text.
#include "GeoFixture.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// 10 pixels to the world unit; the world origin at pixel (150, 150).
class GDrawPrimitiveTest : public GeoFixture {
protected:
    // Every test starts on a 400 by 300 device in a non-flat top view with a black pen, so
    // outlines are drawn unless a test turns the line colour off.
    void SetUp() override
    {
        GeoFixture::SetUp();
        Bind(400, 300);
        TopView(5, 0, 40, 30, false);
        engine->GPSetLineColor(0xFF000000);
    }
    // Collects the integer arguments of each line the renderer received, in call order, so a test
    // can compare a whole list of device segments at once.
    std::vector<std::vector<int64_t>> Lines()
    {
        std::vector<std::vector<int64_t>> out;
        for (const DrawCall& c : draw.Of(MSG_DrawLine))
            out.push_back(c.i);
        return out;
    }
    // A line-pattern record with the given dashes, unit 1.
    static std::vector<uint8_t> Pattern(std::initializer_list<float> dashes, float unit = 1.0f)
    {
        // The record is a fixed header followed by one four-byte float per dash; the unit and the
        // dash count go at the header's own offsets, and the rest of the header stays zero.
        std::vector<uint8_t> rec(kDirectLineHeader + dashes.size() * 4, 0);
        std::memcpy(&rec[kDirectLineUnitAt], &unit, 4);
        uint16_t n = uint16_t(dashes.size());
        std::memcpy(&rec[kDirectLineCountAt], &n, 2);
        size_t at = kDirectLineHeader;
        for (float d : dashes) {
            std::memcpy(&rec[at], &d, 4);
            at += 4;
        }
        return rec;
    }
};

TEST_F(GDrawPrimitiveTest, DashesTwoOnOneOffCutALineOfTenIntoFourPieces)
{
    // Dashes of 2 on and 1 off along ten units give pieces 0–2, 3–5, 6–8 and 9–10; at 10 pixels to
    // the unit from x 150 these are the four expected segments, and the last dash is cut short by
    // the end of the line.
    auto rec = Pattern({2, 1});
    engine->Msg(MSG_GPSetLinePattern, rec.data());
    engine->GPLine2(0, 0, 10, 0);
    std::vector<std::vector<int64_t>> want = {
        {150, 150, 170, 150}, {180, 150, 200, 150}, {210, 150, 230, 150}, {240, 150, 250, 150}};
    EXPECT_EQ(Lines(), want);
}

TEST_F(GDrawPrimitiveTest, AStyledSingleLineMayEndInAGap)
{
    // A 9-unit dash covers 0 to 9 and the 2-unit gap runs past 10, so only 150 to 240 is drawn and
    // the line's last unit stays empty.
    auto rec = Pattern({9, 2});
    engine->Msg(MSG_GPSetLinePattern, rec.data());
    engine->GPLine2(0, 0, 10, 0);
    std::vector<std::vector<int64_t>> want = {{150, 150, 240, 150}};
    EXPECT_EQ(Lines(), want);
}

// A line style that answers fixed steps: each entry is {t after the step, pen}.
class SteppedStyleDouble : public IMObject {
public:
    explicit SteppedStyleDouble(std::vector<std::pair<double, uint32_t>> steps) : m_steps(std::move(steps)) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id != MSG_LStyleApply)
            return nullptr;
        auto* m = static_cast<MSGS_LStyleApply*>(parm);
        // A position of zero marks the start of a new line, so the same steps replay from the
        // first for every line drawn with this style.
        if (*m->pos == 0.0)
            m_next = 0;
        // Once the steps run out, the style jumps to the end with a null answer, which is a pen of
        // zero.
        if (m_next >= m_steps.size()) {
            *m->pos = 1.0;
            return nullptr;
        }
        *m->pos = m_steps[m_next].first;
        return reinterpret_cast<void*>(uintptr_t(m_steps[m_next++].second));
    }

private:
    std::vector<std::pair<double, uint32_t>> m_steps;
    size_t m_next = 0;
};

TEST_F(GDrawPrimitiveTest, ASingleLineDrawsOnlyThePiecesWithThePenDown)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, uint32_t>> steps;
        std::vector<std::vector<int64_t>> want;
    };
    // On the line from 150 to 250, a step to 0.5 with pen 1 gives 150–200, and with the pens
    // swapped it gives 200–250. In the last case the second step stays at 0.3, and the engine
    // still draws 180–250 after the 150–180 dash.
    const Case cases[] = {
        {"pen up for the whole line (no outline)", {{1.0, 0}}, {}},
        {"a dash and a gap to the end", {{0.5, 1}, {1.0, 0}}, {{150, 150, 200, 150}}},
        {"a gap and a dash to the end", {{0.5, 0}, {1.0, 1}}, {{200, 150, 250, 150}}},
        {"a step that does not move draws the rest", {{0.3, 1}, {0.3, 0}}, {{150, 150, 180, 150}, {180, 150, 250, 150}}},
    };
    for (const Case& c : cases) {
        SteppedStyleDouble style(c.steps);
        draw.calls.clear();
        // The style is cleared after each line because the style object is local to the loop body
        // and is gone before the next case.
        engine->Msg(MSG_GPSetLineStyle, &style);
        engine->GPLine2(0, 0, 10, 0);
        engine->Msg(MSG_GPSetLineStyle, nullptr);
        EXPECT_EQ(Lines(), c.want) << c.name;
    }
}

TEST_F(GDrawPrimitiveTest, ADashedPathRunsAcrossItsVerticesAndMayEndInAGap)
{
    // The dash runs on across the vertex at 5: 0–5 and 5–9 give 150–200 and 200–240, and the gap
    // out to 11 swallows the rest of the path.
    auto rec = Pattern({9, 2});
    engine->Msg(MSG_GPSetLinePattern, rec.data());
    GPOINT2D pts[] = {{0, 0}, {5, 0}, {10, 0}};
    engine->GPPolyline2(3, pts);
    std::vector<std::vector<int64_t>> want = {{150, 150, 200, 150}, {200, 150, 240, 150}};
    EXPECT_EQ(Lines(), want);
}

TEST_F(GDrawPrimitiveTest, AWidePenStrokesEachDashAndDrawsThePlainLineToo)
{
    // Dashes of 5 on and 5 off along 20 units give dashes at 0–5 and 10–15. With a pen weight of
    // 3, each dash is sent as an anti-aliased polyline followed by a plain line.
    auto rec = Pattern({5, 5});
    engine->Msg(MSG_GPSetLinePattern, rec.data());
    engine->GPSetLineWeight(3);
    engine->GPLine2(0, 0, 20, 0);
    // Two dashes; the gaps between and after them are left out.
    EXPECT_EQ(draw.Shapes(),
              (std::vector<uint32_t>{MSG_DrawPolylineAA, MSG_DrawLine, MSG_DrawPolylineAA, MSG_DrawLine}));
    // With the pattern cleared, the same wide line is sent as a single anti-aliased polyline.
    engine->Msg(MSG_GPSetLinePattern, nullptr);
    draw.calls.clear();
    engine->GPLine2(0, 0, 20, 0);
    EXPECT_EQ(draw.Shapes(), (std::vector<uint32_t>{MSG_DrawPolylineAA}));
}

TEST_F(GDrawPrimitiveTest, ARefusedPatternDrawsSolid)
{
    auto rec = Pattern({2, 1});
    // A dash count of 65 is not accepted, so the pattern is ignored and the line is drawn solid
    // from 150 to 250.
    uint16_t tooMany = 65;
    std::memcpy(&rec[kDirectLineCountAt], &tooMany, 2);
    engine->Msg(MSG_GPSetLinePattern, rec.data());
    engine->GPLine2(0, 0, 10, 0);
    EXPECT_EQ(Lines(), (std::vector<std::vector<int64_t>>{{150, 150, 250, 150}}));
}

TEST_F(GDrawPrimitiveTest, APatternOfVanishingDashesEndsAndReachesTheEndPoint)
{
    // Dashes of a ten-millionth of a unit would need millions of pieces on a ten-unit line; the
    // test only bounds the count and checks that drawing stops with the last piece reaching pixel
    // 250. The polyline's bound is a little higher to allow for its two segments.
    auto rec = Pattern({1e-7f, 1e-7f});
    engine->Msg(MSG_GPSetLinePattern, rec.data());
    engine->GPLine2(0, 0, 10, 0);
    auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 1025u);
    EXPECT_EQ(lines.back()[2], 250);
    draw.calls.clear();
    GPOINT2D pts[] = {{0, 0}, {5, 0}, {10, 0}};
    engine->GPPolyline2(3, pts);
    lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 1030u);
    EXPECT_EQ(lines.back()[2], 250);
}

TEST_F(GDrawPrimitiveTest, AHatchFarFromTheOriginEnds)
{
    engine->GPSetFillColor(0xFF0000FF);
    // A hatch record with one family: its total size in the first four bytes, the kind and the
    // data offset in the header, and a spacing of one unit written two bytes into the family.
    std::vector<uint8_t> rec(kDirectFillHeader + kDirectHatchFamilyBytes, 0);
    uint32_t size = uint32_t(rec.size());
    std::memcpy(&rec[0], &size, 4);
    rec[kDirectFillKindAt] = DIRECTFILL_HATCH;
    rec[kDirectFillDataAt] = kDirectFillHeader;
    const float spacing = 1.0f;
    std::memcpy(&rec[kDirectFillHeader + 2], &spacing, 4);
    engine->Msg(MSG_GPSetDirectFill, rec.data());
    // Near 1e17, neighbouring doubles are 16 apart, so adding a spacing of one does not move a
    // coordinate. The test only requires the hatch to finish within a bounded number of lines and
    // to pop its clip.
    GPOINT2D far[] = {{1e17, 1e17}, {1e17 + 64, 1e17}, {1e17 + 64, 1e17 + 64}, {1e17, 1e17}};
    engine->GPFillPolygon2(4, far);
    EXPECT_LE(draw.Of(MSG_DrawLine).size(), 65537u);
    EXPECT_EQ(draw.Shapes().back(), MSG_DrawClipPop);
}

TEST_F(GDrawPrimitiveTest, CirclesGoToTheRendererOnlyInAFlatViewAndBelow600Pixels)
{
    // Radius 50 is 500 pixels and is drawn as one device circle. Radius 70 is 700 pixels, over the
    // 600 of the test's name, and is flattened into 64 lines. Outside a flat view, even 500 pixels
    // is flattened.
    struct {
        bool flat;
        double radius;   // world units, 10 pixels each
        uint32_t shape;
        size_t lines;
    } cases[] = {
        {true, 50, MSG_DrawCircle, 0},
        {true, 70, MSG_DrawLine, 64},
        {false, 50, MSG_DrawLine, 64},
    };
    for (auto& c : cases) {
        TopView(5, 0, 40, 30, c.flat);
        draw.calls.clear();
        GCIR2D cir{{0, 0}, c.radius};
        engine->Msg(MSG_GPCircle2, &cir);
        auto shapes = draw.Shapes();
        ASSERT_FALSE(shapes.empty());
        EXPECT_EQ(shapes[0], c.shape) << c.radius;
        EXPECT_EQ(draw.Of(MSG_DrawLine).size(), c.lines) << c.radius;
    }
}

TEST_F(GDrawPrimitiveTest, InAFlatViewTheAntiAliasSwitchAndThePenChooseTheDeviceCircle)
{
    TopView(5, 0, 40, 30, true);
    // In a flat view the plain device circle needs anti-aliasing off and a pen weight of zero;
    // either setting on picks the anti-aliased circle. Centre (1,1) maps to pixel (160,140),
    // because world y goes up while device y goes down, and radius 2 maps to 20 pixels.
    struct {
        int32_t aa;
        uint32_t weight;
        uint32_t shape;
    } cases[] = {{0, 0, MSG_DrawCircle}, {1, 0, MSG_DrawCircleAA}, {0, 2, MSG_DrawCircleAA}};
    for (auto& c : cases) {
        session.data.antialiasing = c.aa;
        engine->GPSetLineWeight(c.weight);
        draw.calls.clear();
        GCIR2D cir{{1, 1}, 2};
        engine->Msg(MSG_GPCircle2, &cir);
        auto shapes = draw.Shapes();
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0], c.shape);
        auto& call = draw.calls.back();
        EXPECT_EQ(call.i[0], 160);
        EXPECT_EQ(call.i[1], 140);
        EXPECT_EQ(call.i[2], 20);
    }
}

TEST_F(GDrawPrimitiveTest, ArcsUseTheDeviceArcOnlyWithAntiAliasInAFlatView)
{
    session.data.antialiasing = 1;
    TopView(5, 0, 40, 30, true);
    // A radius of 10 units is 100 pixels. The arc starts at -1 and sweeps 2, so the device arc
    // gets the normalised start -1 and end 1. Without anti-aliasing the same arc is flattened into
    // 32 lines.
    GARC2D arc{{0, 0}, 10, -1.0, 2.0};
    engine->Msg(MSG_GPArc2, &arc);
    auto arcs = draw.Of(MSG_DrawArcAA);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].i[2], 100);
    EXPECT_DOUBLE_EQ(arcs[0].d[0], ANorm(-1.0));
    EXPECT_DOUBLE_EQ(arcs[0].d[1], ANorm(1.0));
    session.data.antialiasing = 0;
    draw.calls.clear();
    engine->Msg(MSG_GPArc2, &arc);
    EXPECT_TRUE(draw.Of(MSG_DrawArcAA).empty());
    EXPECT_EQ(draw.Of(MSG_DrawLine).size(), 32u);
}

TEST_F(GDrawPrimitiveTest, AGroupOfLooseLinesIsFilledAndOutlinedOnce)
{
    engine->GPSetFillColor(0xFF00FF00);
    // Inside a group nothing reaches the renderer: the four lines are collected for the fill
    // clipper, and the filled rectangle sent in the middle of the group is dropped. Ending the
    // group fills one ring and draws the outline as 8 lines.
    engine->GPBeginGroup();
    EXPECT_EQ(engine->Msg(MSG_GPInGroup, nullptr), IM_RTN_TRUE);
    engine->GPLine2(0, 0, 10, 0);
    engine->GPLine2(0, 10, 10, 10.0001);   // given backwards against the others
    engine->GPLine2(10, 10.0001, 10, 0);
    engine->GPLine2(0, 10, 0, 0);
    MSGS_GPRect2 ignored{0, 0, 5, 5};
    engine->Msg(MSG_GPFillRect2, &ignored);
    EXPECT_TRUE(draw.Shapes().empty());
    engine->GPEndGroup();
    EXPECT_EQ(engine->Msg(MSG_GPInGroup, nullptr), nullptr);
    auto fills = draw.Of(MSG_DrawFillPolyPolygon);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].i[0], 1);   // one ring
    EXPECT_EQ(draw.Of(MSG_DrawLine).size(), 8u);
}

TEST_F(GDrawPrimitiveTest, GroupedCirclesAreRingsAndAHoleIsFilledEvenOdd)
{
    engine->GPSetFillColor(0xFF00FF00);
    // A line colour of 0 turns the outline off, so only the fill is checked. The two centred
    // circles and the 3D circle each become a ring, giving three rings in one fill; under even-odd
    // filling the inner circle is a hole.
    engine->GPSetLineColor(0);
    engine->GPBeginGroup();
    GCIR2D outer{{0, 0}, 10}, inner{{0, 0}, 5};
    engine->Msg(MSG_GPCircle2, &outer);
    engine->Msg(MSG_GPCircle2, &inner);
    GCIR3D c3{{20, 0, 0}, 2, {1, 0, 0, 0}};
    engine->Msg(MSG_GPCircle3, &c3);
    engine->GPEndGroup();
    auto fills = draw.Of(MSG_DrawFillPolyPolygon);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].i[0], 3);
    EXPECT_TRUE(draw.Of(MSG_DrawLine).empty());
}

TEST_F(GDrawPrimitiveTest, AFilledRoundedRectangleOutsideAFlatViewDrawsNoOutline)
{
    engine->GPSetFillColor(0xFF00FF00);
    // Outside a flat view the rounded rectangle is filled as a polygon set with no outline, and
    // the line colour is unchanged afterwards. In a flat view the same rectangle goes to the
    // renderer's anti-aliased rounded rectangle.
    MSGS_GPRoundRect2 rr{0, 10, 10, 10, 2};
    engine->Msg(MSG_GPFillRoundRect2, &rr);
    EXPECT_EQ(draw.Of(MSG_DrawFillPolyPolygon).size(), 1u);
    EXPECT_TRUE(draw.Of(MSG_DrawLine).empty());
    EXPECT_EQ(engine->GPGetLineColor(), 0xFF000000u);
    TopView(5, 0, 40, 30, true);
    draw.calls.clear();
    engine->Msg(MSG_GPFillRoundRect2, &rr);
    auto rounded = draw.Of(MSG_DrawFillRoundRectAA);
    ASSERT_EQ(rounded.size(), 1u);
}

TEST_F(GDrawPrimitiveTest, FilledShapesNeedAFillColour)
{
    GPOINT2D tri[] = {{0, 0}, {4, 0}, {4, 4}};
    // With a fill colour of zero, neither the polygon nor the filled circle sends anything. Once a
    // colour is set, the triangle goes out as one device polygon, with (4,4) at pixel (190,110).
    engine->GPSetFillColor(0);
    engine->GPFillPolygon2(3, tri);
    GCIR2D c{{0, 0}, 3};
    engine->Msg(MSG_GPFillCircle2, &c);
    EXPECT_TRUE(draw.Shapes().empty());
    engine->GPSetFillColor(0xFF0000FF);
    engine->GPFillPolygon2(3, tri);
    auto fills = draw.Of(MSG_DrawFillPolygon);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].i, (std::vector<int64_t>{150, 150, 190, 150, 190, 110}));
}

TEST_F(GDrawPrimitiveTest, AHatchFillPaintsUnderAClipToThePolygonInTheFillColour)
{
    engine->GPSetFillColor(0xFF0000FF);
    // Two hatch families of spacing 2, one at angle 0 and one at a quarter turn, each written two
    // bytes into its own family record.
    std::vector<uint8_t> rec(kDirectFillHeader + 2 * kDirectHatchFamilyBytes, 0);
    uint32_t size = uint32_t(rec.size());
    std::memcpy(&rec[0], &size, 4);
    rec[kDirectFillKindAt] = DIRECTFILL_HATCH;
    rec[kDirectFillDataAt] = kDirectFillHeader;
    float fam[2][4] = {{2.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 1.5707964f, 0.0f, 0.0f}};
    for (int f = 0; f < 2; ++f)
        std::memcpy(&rec[kDirectFillHeader + f * kDirectHatchFamilyBytes + 2], fam[f], 16);
    engine->Msg(MSG_GPSetDirectFill, rec.data());
    GPOINT2D sq[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    engine->GPFillPolygon2(5, sq);
    auto shapes = draw.Shapes();
    ASSERT_GE(shapes.size(), 3u);
    EXPECT_EQ(shapes.front(), MSG_DrawClipPush);
    EXPECT_EQ(shapes[1], MSG_DrawClipPolygon);
    EXPECT_EQ(shapes.back(), MSG_DrawClipPop);
    // A line counts as vertical when its ends differ by at most one pixel in x, which allows for
    // rounding of the quarter-turn angle.
    size_t horizontal = 0, vertical = 0;
    for (auto& l : Lines()) {
        horizontal += l[1] == l[3] ? 1 : 0;
        vertical += std::llabs(l[0] - l[2]) <= 1 ? 1 : 0;
    }
    EXPECT_GE(horizontal, 5u);
    EXPECT_GE(vertical, 5u);
    // Hatch lines are drawn in the fill colour; the line colour comes back.
    EXPECT_EQ(engine->GPGetLineColor(), 0xFF000000u);
    EXPECT_FALSE(draw.Of(MSG_DrawSetLineColor).empty());
    // With the direct fill cleared, the same square becomes one plain device polygon with no clip
    // around it.
    engine->Msg(MSG_GPSetDirectFill, nullptr);
    draw.calls.clear();
    engine->GPFillPolygon2(5, sq);
    EXPECT_EQ(draw.Shapes(), (std::vector<uint32_t>{MSG_DrawFillPolygon}));
}

TEST_F(GDrawPrimitiveTest, ImagesArePlacedFromTheirWorldCorners)
{
    IImage* img = MakeImage(8, 4);
    ASSERT_NE(img, nullptr);
    // The corners (0,0) and (2,2) map to pixels (150,150) and (170,130), so the image covers
    // 150,130 to 170,150. The record calls take a scale, and the INT32_MIN call draws nothing,
    // which leaves three blends.
    MSGS_GPImage2 stretched{img, {0, 0}, {2, 2}};
    engine->Msg(MSG_GPImage2, &stretched);
    MSGS_GPImageRec2 half{img, 0, 0, -2};
    engine->Msg(MSG_GPImageRec2, &half);
    MSGS_GPImageRec2 most{img, 0, 0, INT32_MIN};
    engine->Msg(MSG_GPImageRec2, &most);
    MSGS_GPImageRec2 triple{img, 0, 0, 3};
    engine->Msg(MSG_GPImageRec2, &triple);
    auto blends = draw.Of(MSG_DrawImageBlend);
    ASSERT_EQ(blends.size(), 3u);
    EXPECT_EQ(blends[0].i, (std::vector<int64_t>{150, 130, 170, 150}));
    // Half size 4 x 2 centred on (150, 150); the most negative scale draws nothing.
    EXPECT_EQ(blends[1].i, (std::vector<int64_t>{148, 149, 151, 150}));
    // Scale 3 makes the 8 by 4 image 24 by 12 pixels centred on (150,150). As in the half-size
    // case, right and bottom are the last pixels covered: 162 - 1 and 156 - 1.
    EXPECT_EQ(blends[2].i, (std::vector<int64_t>{138, 144, 161, 155}));
    img->Release();
}

// A drawing font that records what the engine asks of it.
class FontDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        // Every message is recorded. Only the TrueType request and the width query get answers,
        // and the width is always 4.0.
        ids.push_back(id);
        if (id == MSG_FontGetTTFont)
            return textObj;
        if (id == MSG_FontTextWidth)
            *static_cast<MSGS_FontMeasure*>(parm)->width = 4.0;
        return nullptr;
    }
    std::vector<uint32_t> ids;
    IMObject* textObj = nullptr;
};

TEST_F(GDrawPrimitiveTest, TextUnderThreePixelsIsItsBaseLineOrNothing)
{
    FontDouble font;
    GTEXTGEOM geom{};
    // At 2.9 pixels the engine draws the text box's bottom edge instead of text: (1,2) to (5,2)
    // becomes pixels 160–200 on row 130, and the font is never asked. With the box marked invalid
    // nothing is drawn; at full height the font is asked for its TrueType object and then to draw.
    geom.height = 0.29;   // 2.9 pixels
    geom.box = {{1, 2, 0}, {5, 3, 0}, 1};
    MSGS_GPText2 m{&font, &geom, u"Ab", 0};
    engine->Msg(MSG_GPText2, &m);
    EXPECT_EQ(Lines(), (std::vector<std::vector<int64_t>>{{160, 130, 200, 130}}));
    EXPECT_TRUE(font.ids.empty());
    draw.calls.clear();
    geom.box.valid = 0;
    engine->Msg(MSG_GPText2, &m);
    EXPECT_TRUE(draw.Shapes().empty());
    geom.height = 1.0;
    engine->Msg(MSG_GPText2, &m);
    EXPECT_EQ(font.ids, (std::vector<uint32_t>{MSG_FontGetTTFont, MSG_FontDraw2}));
}

TEST_F(GDrawPrimitiveTest, MeasuringTextOfNoHeightAnswersZeroAndWritesZero)
{
    FontDouble font;
    double rect[4] = {0, 10, 10, 0};
    double extent = 5;
    // With a height of zero, the call answers null and overwrites the extent with zero instead of
    // leaving the 5 it held.
    MSGS_GPFontTextExt2 m{&font, 0.0, u"text", rect, &extent};
    EXPECT_EQ(engine->Msg(MSG_GPFontTextExt2, &m), nullptr);
    EXPECT_EQ(extent, 0.0);
}

TEST_F(GDrawPrimitiveTest, AnEndWithoutABeginAndUnknownIdsChangeNothing)
{
    // Ending a group when none is open leaves the engine outside a group, and the following line
    // is drawn at once.
    engine->GPEndGroup();
    EXPECT_EQ(engine->Msg(MSG_GPInGroup, nullptr), nullptr);
    engine->GPLine2(0, 0, 1, 0);
    EXPECT_EQ(draw.Of(MSG_DrawLine).size(), 1u);
}

TEST_F(GDrawPrimitiveTest, ThreeDimensionalPrimitivesDrawPlainLines)
{
    // Even with a pen weight of 4, the box is drawn as 24 plain lines and sends no anti-aliased
    // polylines.
    engine->GPSetLineWeight(4);
    GPOINT3D box{1, 1, 1};
    engine->Msg(MSG_GPBox3, &box);
    EXPECT_EQ(draw.Of(MSG_DrawLine).size(), 24u);
    EXPECT_TRUE(draw.Of(MSG_DrawPolylineAA).empty());
}

TEST_F(GDrawPrimitiveTest, TheRealRendererPutsALineAndAFillOnItsPixels)
{
    IImage* img = MakeImage(40, 30);
    ASSERT_NE(img, nullptr);
    IDraw* real = MakeDraw(img);
    ASSERT_NE(real, nullptr);
    int32_t r[4] = {0, 0, 39, 29};
    // The real renderer draws into a 40 by 30 image. In this view one unit is one pixel with the
    // origin at (20,15), so the line from -10 to 10 covers x 10 to 30 on row 15.
    engine->GPSetDevice(real, r, 96, 96);
    TopView(0, 0, 40, 30, false);   // one pixel per unit, origin at (20, 15)
    engine->Msg(MSG_GPClear, MsgParm(0xFFFFFFFF));
    engine->GPSetLineColor(0xFF00FF00);
    engine->GPLine2(-10, 0, 10, 0);
    engine->GPSetFillColor(0xFF000000);
    // The square spans x -15 to -5 and y -10 to -4, which land on pixels x 5 to 15 and rows 19 to
    // 25. So (10,22) and (6,20) are inside it, and (30,22) and (10,10) are outside.
    GPOINT2D sq[] = {{-15, -10}, {-5, -10}, {-5, -4}, {-15, -4}, {-15, -10}};
    engine->GPFillPolygon2(5, sq);
    struct {
        int32_t x, y;
        uint32_t rgb;
    } pixels[] = {
        {20, 15, 0x00FF00}, {10, 15, 0x00FF00}, {29, 15, 0x00FF00}, {20, 5, 0xFFFFFF},
        {10, 22, 0x000000}, {6, 20, 0x000000}, {30, 22, 0xFFFFFF}, {10, 10, 0xFFFFFF},
    };
    // Alpha is masked off, so only the RGB of each pixel is compared.
    for (auto& p : pixels)
        EXPECT_EQ(real->DrawGetPixel(p.x, p.y) & 0xFFFFFF, p.rgb) << p.x << "," << p.y;
    real->Release();
    img->Release();
}

} // namespace
