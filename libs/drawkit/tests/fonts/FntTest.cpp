// The .FNT vector font through a recording processor: the scale from the
// font's units, advances with the spacing, the signs measured with one code
// and drawn with another, units above the 8-bit set as the asterisk, arcs in
// 256ths of a turn, blank glyphs, placement by the transform stack, and
// damaged files that load as nothing or stop at the data's end.
#include <gtest/gtest.h>

#include "FontsFixture.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kEps = 1e-9;

FntBuilder TestFont()
{
    FntBuilder f;   // units 48, base line 15, spacing -1
    f.Glyph('A', 21, {FntBuilder::Point(0, 15, false), FntBuilder::Point(20, 15, true)});
    f.widths[0xB1] = 30;
    f.Glyph(0xF1, 40, {FntBuilder::Point(5, 25, false), FntBuilder::Point(5, 35, true)});
    f.Glyph('*', 10, {FntBuilder::Point(1, 16, false), FntBuilder::Point(2, 16, true)});
    f.Glyph('O', 30, {FntBuilder::ArcRec(10, 15, 8, 192, 64)});
    f.Glyph('C', 30, {FntBuilder::ArcRec(10, 15, 8, 7, 7)});
    f.widths[0x20] = 12;   // the space
    return f;
}

// A glyph placed last whose closing byte and arc record are cut off.
Bytes CutLastGlyph(size_t cut)
{
    FntBuilder f = TestFont();
    f.Glyph('Z', 20, {FntBuilder::Point(0, 15, false), FntBuilder::Point(10, 15, true),
                      FntBuilder::ArcRec(10, 15, 8, 0, 64)});
    Bytes b = f.Build();
    b.resize(b.size() - cut);
    return b;
}

class FntTest : public FontsFixture {
protected:
    void AddFiles() override
    {
        AddFile("test.fnt", TestFont().Build());
        Bytes shortData = TestFont().Build();
        shortData.resize(500);
        AddFile("short.fnt", shortData);
        Bytes headerOut = TestFont().Build();
        Put16(headerOut, 256, uint32_t(headerOut.size() - 4));
        AddFile("headerout.fnt", headerOut);
        FntBuilder noUnits = TestFont();
        noUnits.units = 0;
        AddFile("nounits.fnt", noUnits.Build());
        FntBuilder negUnits = TestFont();
        negUnits.units = -48;
        AddFile("negunits.fnt", negUnits.Build());
        Bytes glyphOut = TestFont().Build();
        Put16(glyphOut, 256 + 2 * 'A', 0xFFFF);
        AddFile("glyphout.fnt", glyphOut);
        AddFile("noend.fnt", CutLastGlyph(1));
        AddFile("cutarc.fnt", CutLastGlyph(3));
    }

    void SetUp() override
    {
        FontsFixture::SetUp();
        font = Load(u"test.fnt");
        ASSERT_TRUE(font);
    }
    void TearDown() override
    {
        font.Reset();
        FontsFixture::TearDown();
    }

    static void ExpectLine(const RecordingProc::Line& l, double x1, double y1, double x2, double y2)
    {
        EXPECT_NEAR(l.a.x, x1, kEps);
        EXPECT_NEAR(l.a.y, y1, kEps);
        EXPECT_NEAR(l.b.x, x2, kEps);
        EXPECT_NEAR(l.b.y, y2, kEps);
    }

    ObjRef<IGFont> font;
    RecordingProc proc;
};

TEST_F(FntTest, OneUnitOfFortyEightAtHeightFourPointEightIsATenth)
{
    GTEXTGEOM g = Geom(4.8);
    EXPECT_NEAR(font->FontTextWidth(&proc, &g, u"A"), 2.0, kEps);
    EXPECT_NEAR(font->FontTextWidth(&proc, &g, u"AA"), 4.0, kEps);
    font->FontDraw2(&proc, &g, u"AA");
    ASSERT_EQ(proc.lines.size(), 2u);
    ExpectLine(proc.lines[0], 0, 0, 2.0, 0);
    ExpectLine(proc.lines[1], 2.0, 0, 4.0, 0);
}

TEST_F(FntTest, PlusMinusIsMeasuredAsItselfButDrawnAsItsGlyph)
{
    GTEXTGEOM g = Geom(4.8);
    EXPECT_NEAR(font->FontTextWidth(&proc, &g, u"\u00B1A"), 2.9 + 2.0, kEps);
    font->FontDraw2(&proc, &g, u"\u00B1A");
    ASSERT_EQ(proc.lines.size(), 2u);
    ExpectLine(proc.lines[0], 0.5, 1.0, 0.5, 2.0);
    // The next character starts after the advance of the drawn glyph.
    ExpectLine(proc.lines[1], 3.9, 0, 5.9, 0);
}

TEST_F(FntTest, UnitsAboveTheByteRangeAreTheAsterisk)
{
    GTEXTGEOM g = Geom(4.8);
    EXPECT_NEAR(font->FontTextWidth(&proc, &g, u"\u0391"), 0.9, kEps);
    font->FontDraw2(&proc, &g, u"\u0391");
    ASSERT_EQ(proc.lines.size(), 1u);
    ExpectLine(proc.lines[0], 0.1, 0.1, 0.2, 0.1);
}

TEST_F(FntTest, ArcAnglesAreTwoHundredFiftySixthsOfATurn)
{
    GTEXTGEOM g = Geom(4.8);
    font->FontDraw2(&proc, &g, u"OC");
    ASSERT_EQ(proc.arcs.size(), 2u);
    // 192 to 64: from 270 degrees through 0 to 90.
    EXPECT_NEAR(proc.arcs[0].center.x, 1.0, kEps);
    EXPECT_NEAR(proc.arcs[0].center.y, 0.0, kEps);
    EXPECT_NEAR(proc.arcs[0].radius, 0.8, kEps);
    EXPECT_NEAR(proc.arcs[0].start, 1.5 * kPi, 1e-8);
    EXPECT_NEAR(proc.arcs[0].sweep, kPi, 1e-8);
    // Equal angles: the full circle; the second glyph starts one advance on.
    EXPECT_NEAR(proc.arcs[1].center.x, 2.9 + 1.0, kEps);
    EXPECT_NEAR(proc.arcs[1].sweep, 2 * kPi, 1e-8);
    EXPECT_TRUE(proc.lines.empty());
}

TEST_F(FntTest, BlankGlyphOnlyAdvances)
{
    GTEXTGEOM g = Geom(4.8);
    font->FontDraw2(&proc, &g, u" A");
    ASSERT_EQ(proc.lines.size(), 1u);
    ExpectLine(proc.lines[0], 1.1, 0, 3.1, 0);
}

TEST_F(FntTest, TextIsPlacedByAlignmentAndAngleAndTheStackIsRestored)
{
    struct Case {
        double angle;
        uint32_t align;
        GPOINT3D at;
        double x1, y1, x2, y2;
    } cases[] = {
        {0.0, 0, {10, 10, 0}, 10, 10, 12, 10},
        {0.0, 2, {10, 10, 0}, 8, 10, 10, 10},
        {0.0, 4, {0, 0, 0}, -1.0, -2.4, 1.0, -2.4},
        {kPi / 2, 0, {0, 0, 0}, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        proc.Clear();
        proc.tmChanges = 0;
        GTEXTGEOM g = Geom(4.8, c.angle, c.align, c.at);
        font->FontDraw2(&proc, &g, u"A");
        ASSERT_EQ(proc.lines.size(), 1u);
        ExpectLine(proc.lines[0], c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(proc.tmChanges, 2);
        const GPOINT2D p = proc.Xf({1, 1});
        EXPECT_NEAR(p.x, 1, kEps);
        EXPECT_NEAR(p.y, 1, kEps);
    }
}

TEST_F(FntTest, RecordAnd3DFormsDrawTheSameGlyphs)
{
    GTEXTGEOM g = Geom(4.8);
    MSGS_FontDrawRec rec{&proc, &g, 1.0, 2.0, u"A"};
    font->Msg(MSG_FontDrawRec, &rec);
    ASSERT_EQ(proc.lines.size(), 1u);
    ExpectLine(proc.lines[0], 0, 0, 2.0, 0);
    MSGS_FontDraw d3{&proc, &g, u"A"};
    font->Msg(MSG_FontDraw3, &d3);
    ASSERT_EQ(proc.lines.size(), 2u);
    ExpectLine(proc.lines[1], 0, 0, 2.0, 0);
    double w = 0;
    MSGS_FontMeasure m{&proc, &g, u"A", &w};
    font->Msg(MSG_FontTextWidth3, &m);
    EXPECT_NEAR(w, 2.0, kEps);
}

TEST_F(FntTest, DamagedFilesLoadAsNothingOrStopAtTheDataEnd)
{
    struct Case {
        const char16_t* name;
        double width;       // of "A" at height 4.8
        size_t lines;       // drawn for "AZ"
    } cases[] = {
        {u"short.fnt", 0.0, 0},
        {u"headerout.fnt", 0.0, 0},
        {u"nounits.fnt", 0.0, 0},
        {u"negunits.fnt", 0.0, 0},
        {u"glyphout.fnt", 2.0, 0},
        {u"noend.fnt", 2.0, 2},    // the cut glyph draws what it has, arc included
        {u"cutarc.fnt", 2.0, 2},   // the arc record is cut: no arc
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KvNarrow(c.name));
        ObjRef<IGFont> f = Load(c.name);
        ASSERT_TRUE(f);
        GTEXTGEOM g = Geom(4.8);
        EXPECT_NEAR(f->FontTextWidth(&proc, &g, u"A"), c.width, kEps);
        proc.Clear();
        f->FontDraw2(&proc, &g, u"AZ");
        EXPECT_EQ(proc.lines.size(), c.lines);
    }
}

}  // namespace
