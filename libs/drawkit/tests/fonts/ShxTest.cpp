// Shape fonts through a recording processor: the code mappings of unifont
// records, vectors, the vertical-only prefix, unit changes, integer
// advances, arcs of 64 points, sub-shapes, plain shape files, and the limits
// that stop a damaged shape or file.
#include <gtest/gtest.h>

#include <cmath>

#include "FontsFixture.h"

namespace {

constexpr double kShxPi = 3.14159265358979;
constexpr double kShxEps = 1e-9;

// Above 10: at height 10 the scale is 1 and the vector unit one half.
UnifontBuilder TestUnifont()
{
    UnifontBuilder u;
    u.Shape('V', {0x4C, 0});                                // 4 down
    u.Shape('P', {14, 10, 3, 0x12, 0x10, 0});               // prefix skips the arc
    u.Shape('D', {3, 2, 0x20, 0});                          // unit halved: one along x
    u.Shape('F', {3, 3, 0x10, 0});                          // a third along x
    u.Shape(0x101, {0x10, 0});                              // plus-minus
    u.Shape(0x102, {0x20, 0});                              // diameter
    u.Shape(0x2205, {0x40, 0});                             // not in the byte range
    u.Shape('A', {10, 1, 0x02, 0});                         // quarter circle from octant 0
    u.Shape('K', {11, 128, 128, 0, 1, 0x02, 0});            // fractional arc
    u.Shape('S', Bytes(32, 5));                             // 32 pushes
    u.shapes.back().second.insert(u.shapes.back().second.end(), {0x10, 0});
    u.Shape('Q', {6, 0x10, 0});                             // pop of the empty stack
    u.Shape('R', {0x10, 7, 'R', 0x10, 0});                  // calls itself
    u.Shape('M', {7, 'N', 0});                              // calls N, which calls M
    u.Shape('N', {7, 'M', 0x10, 0});
    u.Shape('G', {2, 0x14, 7, 'D', 0});                     // sub-shape from the start point
    u.Shape('B', {12, 2, 0, 127, 0});                       // bulge arc
    u.Shape('X', {8, 3, 0xFC, 9, 1, 1, 0xFF, 0, 0, 0, 0});  // displacements
    u.Shape('E', {0x10});                                   // no end code
    return u;
}

class ShxTest : public FontsFixture {
protected:
    void AddFiles() override
    {
        AddFile("test.shx", TestUnifont().Build());
        Bytes noEof = TestUnifont().Build();
        for (uint8_t& b : noEof)
            if (b == 0x1A)
                b = ' ';
        AddFile("noeof.shx", noEof);
        Bytes header = TestUnifont().Build();
        header.resize(33);   // inside the font name
        AddFile("cuthead.shx", header);
        UnifontBuilder flat = TestUnifont();
        flat.above = 0;
        AddFile("flat.shx", flat.Build());
        Bytes kind = TestUnifont().Build();
        kind[11] = 'x';
        AddFile("kind.shx", kind);
        // The last record claims more bytes than are left: the records
        // before it stay.
        UnifontBuilder tail;
        tail.Shape('D', {3, 2, 0x20, 0});
        tail.Shape('V', {0x4C, 0});
        Bytes cut = tail.Build();
        Put16(cut, cut.size() - 2 - 2 - 2, 200);
        AddFile("cutrecord.shx", cut);
        ShapeFileBuilder plain;
        plain.Shape(0, {10, 3, 0});
        plain.Shape('A', {0x10, 0});
        plain.Shape(0x102, {0x20, 0});
        plain.Shape(0x400, {0x40, 0});
        AddFile("plain.shx", plain.Build());
        ShapeFileBuilder badIndex;
        badIndex.Shape(0, {10, 3, 0});
        Bytes bi = badIndex.Build();
        Put16(bi, 24 + 4, 5000);   // the count claims more index entries than exist
        AddFile("badindex.shx", bi);
    }
    void SetUp() override
    {
        FontsFixture::SetUp();
        font = Load(u"test.shx");
        ASSERT_TRUE(font);
    }
    void TearDown() override
    {
        font.Reset();
        FontsFixture::TearDown();
    }
    void Draw(const char16_t* text, double height = 10.0)
    {
        proc.Clear();
        GTEXTGEOM g = Geom(height);
        font->FontDraw2(&proc, &g, text);
    }
    double Width(IGFont* f, const char16_t* text)
    {
        GTEXTGEOM g = Geom(10.0);
        return f->FontTextWidth(&proc, &g, text);
    }
    static void ExpectLine(const RecordingProc::Line& l, double x1, double y1, double x2, double y2)
    {
        EXPECT_NEAR(l.a.x, x1, kShxEps);
        EXPECT_NEAR(l.a.y, y1, kShxEps);
        EXPECT_NEAR(l.b.x, x2, kShxEps);
        EXPECT_NEAR(l.b.y, y2, kShxEps);
    }

    ObjRef<IGFont> font;
    RecordingProc proc;
};

TEST_F(ShxTest, VectorOfLengthFourDirectionTwelveGoesStraightDown)
{
    Draw(u"V");
    ASSERT_EQ(proc.lines.size(), 1u);
    ExpectLine(proc.lines[0], 0, 0, 0, -4);
    // At twice the height every length doubles.
    Draw(u"V", 20.0);
    ExpectLine(proc.lines[0], 0, 0, 0, -8);
}

TEST_F(ShxTest, ByteRangeMappingsOfUnifontRecords)
{
    Draw(u"\u00B1");
    ASSERT_EQ(proc.lines.size(), 1u);
    ExpectLine(proc.lines[0], 0, 0, 1, 0);
    for (const char16_t* text : {u"\u00F8", u"\u00D8"}) {
        Draw(text);
        ASSERT_EQ(proc.lines.size(), 1u);
        ExpectLine(proc.lines[0], 0, 0, 2, 0);
    }
    // 0x2205 was skipped at load: its low byte has no shape and the unit
    // itself is the asterisk, which has none either.
    Draw(u"\u0005\u2205");
    EXPECT_TRUE(proc.lines.empty());
    EXPECT_EQ(Width(font.Get(), u"\u0005\u2205"), 0.0);
}

TEST_F(ShxTest, PrefixSkipsTheWholeArcCommandAndTheNextOneRuns)
{
    Draw(u"P");
    EXPECT_TRUE(proc.polylines.empty());
    ASSERT_EQ(proc.lines.size(), 1u);
    ExpectLine(proc.lines[0], 0, 0, 1, 0);
}

TEST_F(ShxTest, UnitDividedAndAdvancesAreWholeUnits)
{
    Draw(u"D");
    ASSERT_EQ(proc.lines.size(), 1u);
    ExpectLine(proc.lines[0], 0, 0, 1, 0);
    Draw(u"F");
    ASSERT_EQ(proc.lines.size(), 1u);
    ExpectLine(proc.lines[0], 0, 0, 1.0 / 3, 0);
    EXPECT_NEAR(Width(font.Get(), u"D"), 1.0, kShxEps);
    EXPECT_NEAR(Width(font.Get(), u"F"), 0.0, kShxEps);
    EXPECT_NEAR(Width(font.Get(), u"DDP"), 3.0, kShxEps);
    // The pen keeps its fraction: the next character starts where it ended.
    Draw(u"FD");
    ASSERT_EQ(proc.lines.size(), 2u);
    ExpectLine(proc.lines[1], 1.0 / 3, 0, 1.0 / 3 + 1, 0);
}

TEST_F(ShxTest, ArcsAreSixtyFourPointsFromThePen)
{
    Draw(u"A");
    ASSERT_EQ(proc.polylines.size(), 1u);
    const auto& pts = proc.polylines[0];
    ASSERT_EQ(pts.size(), 64u);
    // Radius 1 from octant 0 over two octants: centre one radius behind.
    EXPECT_NEAR(pts[0].x, 0, kShxEps);
    EXPECT_NEAR(pts[0].y, 0, kShxEps);
    EXPECT_NEAR(pts[63].x, -1, kShxEps);
    EXPECT_NEAR(pts[63].y, 1, kShxEps);
    EXPECT_NEAR(pts[32].x, -1 + std::cos(kShxPi / 2 * 32 / 63), kShxEps);
}

TEST_F(ShxTest, FractionalArcRefinesBothOctantBoundaries)
{
    Draw(u"K");
    ASSERT_EQ(proc.polylines.size(), 1u);
    const auto& pts = proc.polylines[0];
    const double start = kShxPi / 8, end = 3 * kShxPi / 8;
    const double cx = -std::cos(start), cy = -std::sin(start);
    EXPECT_NEAR(pts[0].x, 0, kShxEps);
    EXPECT_NEAR(pts[0].y, 0, kShxEps);
    EXPECT_NEAR(pts[63].x, cx + std::cos(end), kShxEps);
    EXPECT_NEAR(pts[63].y, cy + std::sin(end), kShxEps);
}

TEST_F(ShxTest, BulgeArcAndDisplacementsEndWhereTheyPoint)
{
    Draw(u"B");
    ASSERT_EQ(proc.polylines.size(), 1u);
    EXPECT_NEAR(proc.polylines[0][0].x, 0, kShxEps);
    // The arc library keeps pi to ten digits.
    EXPECT_NEAR(proc.polylines[0][63].x, 2, 1e-5);
    EXPECT_NEAR(proc.polylines[0][63].y, 0, 1e-5);
    Draw(u"X");
    ASSERT_EQ(proc.lines.size(), 3u);
    ExpectLine(proc.lines[0], 0, 0, 3, -4);
    ExpectLine(proc.lines[1], 3, -4, 4, -3);
    ExpectLine(proc.lines[2], 4, -3, 3, -3);
}

TEST_F(ShxTest, SubShapeRunsFromTheStartPointAndLeavesThePenAfterIt)
{
    Draw(u"G");
    ASSERT_EQ(proc.lines.size(), 1u);
    ExpectLine(proc.lines[0], 0, 0, 1, 0);
    EXPECT_NEAR(Width(font.Get(), u"G"), 1.0, kShxEps);
}

TEST_F(ShxTest, RunawayShapesStop)
{
    struct Case {
        const char16_t* text;
        size_t lines;
    } cases[] = {
        {u"S", 0},   // the 32nd push stops the shape
        {u"Q", 0},   // popping the empty stack stops it
        {u"R", 2},   // the self call is refused; the shape goes on
        {u"M", 1},   // M, N, then M again is refused
        {u"E", 1},   // the record ends without an end code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KvNarrow(c.text));
        Draw(c.text);
        EXPECT_EQ(proc.lines.size(), c.lines);
    }
    EXPECT_EQ(Width(font.Get(), u"SQE"), 0.0);
}

TEST_F(ShxTest, PlainShapeFileTakesItsSizesFromShapeZero)
{
    ObjRef<IGFont> f = Load(u"plain.shx");
    EXPECT_NEAR(Width(f.Get(), u"A"), 1.0, kShxEps);
    EXPECT_NEAR(Width(f.Get(), u"\u00D8"), 0.0, kShxEps);   // measured unmapped
    GTEXTGEOM g = Geom(10.0);
    f->FontDraw2(&proc, &g, u"A\u00D8");
    ASSERT_EQ(proc.lines.size(), 2u);
    ExpectLine(proc.lines[1], 1, 0, 3, 0);
}

TEST_F(ShxTest, DamagedFilesLoadAsNothingOrKeepWhatWasRead)
{
    struct Case {
        const char16_t* name;
        double width;   // of "D"
    } cases[] = {
        {u"noeof.shx", 0.0}, {u"cuthead.shx", 0.0}, {u"flat.shx", 0.0},
        {u"kind.shx", 0.0},  {u"cutrecord.shx", 1.0}, {u"badindex.shx", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KvNarrow(c.name));
        ObjRef<IGFont> f = Load(c.name);
        ASSERT_TRUE(f);
        EXPECT_NEAR(Width(f.Get(), u"D"), c.width, kShxEps);
        proc.Clear();
        GTEXTGEOM g = Geom(10.0);
        f->FontDraw2(&proc, &g, u"DV");
        EXPECT_EQ(proc.lines.size(), c.width > 0 ? 1u : 0u);
    }
}

}  // namespace
