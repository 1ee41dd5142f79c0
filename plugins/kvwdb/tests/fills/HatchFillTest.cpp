// The hatch and ACAD hatch kinds: the lines they ask of a recording
// geometry processor, their records in files of every layout, copies, and
// the stored styles that must not make a fill run without end.
#include <gtest/gtest.h>

#include <cmath>

#include "../tables/TablesFixture.h"
#include "fills/CKvwFStyle3.h"
#include "fills/CKvwFStyle6.h"
#include "fills/FStyleMakers.h"

namespace {

using kvdrawgen::DrawingGen;
using kvdrawgen::LeBytes;

// One MSG_GPLine2XY in world units, as the fill asked for it.
struct HatchLine {
    double x1, y1, x2, y2;
};

// A drawing engine that records lines and colours; one device pixel is
// `pixel` world units (0: it cannot convert).
class HatchEngine : public IGeoProc {
public:
    // Every line raises count, but a line is kept only when keep is set, so the huge-box test does
    // not fill memory. The device rectangle is answered only when device is set. Each line-colour
    // set is logged in order. Device-to-world scales by pixel and negates y, and with a pixel of 0
    // it returns nullptr as a failed conversion.
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GPLine2XY: {
            auto* l = static_cast<MSGS_GPLineXY2*>(parm);
            ++count;
            if (keep)
                lines.push_back({l->x1, l->y1, l->x2, l->y2});
            return nullptr;
        }
        case MSG_CtlGetRect: return device ? &deviceRect : nullptr;
        case MSG_GPGetLineColor: return MsgParm(lineColor);
        case MSG_GPGetFillColor: return MsgParm(fillColor);
        case MSG_GPSetLineColor: colorsSet.push_back(MsgU32(parm)); lineColor = MsgU32(parm); return nullptr;
        case MSG_GPSetFillColor: fillColor = MsgU32(parm); return nullptr;
        case MSG_GPSetLineWeight: weight = MsgU32(parm); return nullptr;
        case MSG_GPDevToWorld2: {
            if (pixel == 0)
                return nullptr;
            auto* c = static_cast<MSGS_GPConvert*>(parm);
            auto* in = static_cast<const int32_t*>(c->in);
            auto* out = static_cast<GPOINT2D*>(c->out);
            out->x = in[0] * pixel;
            out->y = -in[1] * pixel;
            return MsgParm(1);
        }
        }
        return nullptr;
    }
    std::vector<HatchLine> lines;
    size_t count = 0;
    bool keep = true;
    bool device = false;
    // 100 by 100 pixels. With a pixel of 0.01 that covers world x 0 to 0.99 and y 0 to -0.99.
    RECT deviceRect{0, 0, 99, 99};
    std::vector<uint32_t> colorsSet;
    // The starting line and fill colours differ, so the order in which they are set and put back
    // can be told apart.
    uint32_t lineColor = 0xFF000001;
    uint32_t fillColor = 0xFF00FF00;
    // 99 is not a weight the fill sets, so a change to 0 shows.
    uint32_t weight = 99;
    double pixel = 0.001;
};

class HatchFillTest : public TablesFixture {
protected:
    IMObject* Style(uint32_t kind, const char16_t* name = u"H")
    {
        MSGS_FStyleAdd m{kind, name, 0};
        return static_cast<IMObject*>(doc->Msg(MSG_FStyleAdd, &m));
    }
    static FSTYLEREC_HATCH& Hatch(IMObject* s) { return *static_cast<FSTYLEREC_HATCH*>(s->Msg(MSG_FStyleGetRec, nullptr)); }
    static FSTYLEREC_ACADHATCH& Acad(IMObject* s)
    {
        return *static_cast<FSTYLEREC_ACADHATCH*>(s->Msg(MSG_FStyleGetRec, nullptr));
    }
    // An empty list gives nullptr, which is what a family with solid lines holds, as the
    // round-trip test expects.
    static IArray* Floats(std::initializer_list<float> v)
    {
        if (v.size() == 0)
            return nullptr;
        IArray* a = MakeArray(sizeof(float), 8, alignof(float));
        for (float f : v)
            a->ArrayAppend(&f, 1);
        return a;
    }
    static void AddFamily(IMObject* s, float bearing, float side, float along, float length, float spacing,
        std::initializer_list<float> segs = {})
    {
        // Field order: segments, bearing, offsetSide, offsetAlong, patternLength, spacing,
        // matching the values the round-trip test reads back.
        FSTYLEHATCHFAMILY f{Floats(segs), bearing, side, along, length, spacing};
        Hatch(s).families->ArrayAppend(&f, 1);
    }
    static void AddAcad(IMObject* s, float angle, double dx, double dy, std::initializer_list<float> dashes = {})
    {
        // Field order: dashes, angle, two zero fields, deltaX, deltaY.
        FSTYLEACADFAMILY f{Floats(dashes), angle, 0, 0, dx, dy};
        Acad(s).families->ArrayAppend(&f, 1);
    }
    // The default box runs from x 0.2 to 3.7 and y 0.2 to 2.5. Every fill must answer nullptr.
    void Fill(IMObject* s, GPOINT2D topLeft = {0.2, 2.5}, GPOINT2D bottomRight = {3.7, 0.2})
    {
        GPOINT2D box[2] = {topLeft, bottomRight};
        MSGS_FStyleFill m{&engine, box};
        EXPECT_EQ(s->Msg(MSG_FStyleFill, &m), nullptr);
    }
    HatchEngine engine;
};

void ExpectLines(const std::vector<HatchLine>& got, const std::vector<HatchLine>& want)
{
    // ASSERT_EQ returns only from this helper, so a size mismatch still lets the calling test go
    // on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x1, want[i].x1, 1e-6) << i;
        EXPECT_NEAR(got[i].y1, want[i].y1, 1e-6) << i;
        EXPECT_NEAR(got[i].x2, want[i].x2, 1e-6) << i;
        EXPECT_NEAR(got[i].y2, want[i].y2, 1e-6) << i;
    }
}

// With spacing 1 and no offsets, lines fall on y = 0, 1 and 2, the whole multiples inside 0.2 to
// 2.5. Each runs exactly from one box edge to the other.
TEST_F(HatchFillTest, SolidLinesRunAcrossTheBoxOnWholeSpacingsAndNotOnTheLastOne)
{
    IMObject* s = Style(FSTYLE_HATCH);
    AddFamily(s, 0, 0, 0, 0, 1);
    Fill(s);
    ExpectLines(engine.lines, {{0.2, 0, 3.7, 0}, {0.2, 1, 3.7, 1}, {0.2, 2, 3.7, 2}});
}

// A 0.5 dash and a 0.25 gap repeat every 0.75. Dashes start on multiples of 0.75 from 0, not from
// the box edge at 0.2, up to 3.0, the last start before 3.7.
TEST_F(HatchFillTest, SegmentsStartOnWholePatternLengthsOnEveryLine)
{
    IMObject* s = Style(FSTYLE_HATCH);
    AddFamily(s, 0, 0, 0, 0.75f, 1, {0.5f, -0.25f});
    Fill(s);
    std::vector<HatchLine> want;
    for (double v : {0.0, 1.0, 2.0})
        for (double u : {0.0, 0.75, 1.5, 2.25, 3.0})
            want.push_back({u, v, u + 0.5, v});
    ExpectLines(engine.lines, want);
}

// All four lines are vertical and span the box's y range exactly. Their x values, rounded to whole
// units, come in the order 4, 3, 2, 1.
TEST_F(HatchFillTest, ABearingOfAQuarterTurnDrawsVerticalLines)
{
    IMObject* s = Style(FSTYLE_HATCH);
    AddFamily(s, 1.570796327f, 0, 0, 0, 1);
    Fill(s);
    ASSERT_EQ(engine.lines.size(), 4u);
    std::vector<double> xs;
    for (const HatchLine& l : engine.lines) {
        EXPECT_NEAR(l.x1, l.x2, 1e-6);
        EXPECT_NEAR(std::min(l.y1, l.y2), 0.2, 1e-6);
        EXPECT_NEAR(std::max(l.y1, l.y2), 2.5, 1e-6);
        xs.push_back(std::round(l.x1));
    }
    EXPECT_EQ(xs, (std::vector<double>{4, 3, 2, 1}));
}

TEST_F(HatchFillTest, LinesAreDrawnInTheFillColourAndTheLineColourIsPutBack)
{
    IMObject* s = Style(FSTYLE_ACADHATCH);
    AddAcad(s, 0, 1, 1);
    Fill(s);
    EXPECT_FALSE(engine.lines.empty());
    // The first set is the fill colour, used as the line colour for the hatch. The second puts
    // back the engine's earlier line colour.
    EXPECT_EQ(engine.colorsSet, (std::vector<uint32_t>{0xFF00FF00, 0xFF000001}));
}

TEST_F(HatchFillTest, AcadDashesAlignToDeltaXAndTwoGapsInARowEndTheFamily)
{
    IMObject* s = Style(FSTYLE_ACADHATCH);
    AddAcad(s, 0, 1, 1, {0, -0.25f});
    AddAcad(s, 0, 1, 1, {0.5f, -0.5f});
    Fill(s);
    // The first family ends at its second value; the second draws
    // stretches from u = 0 to 3.5 on lines 0, 1 and 2 (delta x 1 snaps
    // umax to 4).
    std::vector<HatchLine> want;
    for (double v : {0.0, 1.0, 2.0})
        for (double u : {0.0, 1.0, 2.0, 3.0})
            want.push_back({u, v, u + 0.5, v});
    ExpectLines(engine.lines, want);
}

// Stored styles are outside data: none of these may loop, and a step finer
// than a pixel walks one pixel.
TEST_F(HatchFillTest, FamiliesThatWouldNeverEndAreSkippedOrWalkOnePixel)
{
    // A limit of 0 means nothing may be drawn. Each row gets a freshly added style, so rows do not
    // share families.
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* what;
        float spacing;
        std::initializer_list<float> segs;
        size_t most;
    } const cases[] = {
        {"spacing 0", 0, {}, 0},
        {"negative spacing", -1, {}, 0},
        {"spacing not a number", nan, {}, 0},
        {"infinite spacing", inf, {}, 0},
        {"segments that never advance", 1, {0, 0}, 0},
        {"segments not a number", 1, {nan, 0.5f}, 0},
        // 2.3 world units at 0.001 a pixel: at most 2300 lines and one more.
        {"spacing under a pixel", 1e-9f, {}, 2301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.lines.clear();
        IMObject* s = Style(FSTYLE_HATCH);
        AddFamily(s, 0, 0, 0, 0, c.spacing, c.segs);
        Fill(s);
        EXPECT_LE(engine.lines.size(), c.most);
        if (c.most) {
            EXPECT_GT(engine.lines.size(), 2000u);
        }
    }
    struct AcadCase {
        const char* what;
        double dx, dy;
        std::initializer_list<float> dashes;
    } const acad[] = {
        {"delta y 0", 1, 0, {}},
        {"negative delta y", 1, -0.5, {}},
        {"delta x 0 with dashes", 0, 1, {0.5f, -0.5f}},
        {"delta x not a number", std::nan(""), 1, {}},
    };
    // Each ACAD row has a step that would never advance or is not a number, so the family must
    // draw nothing at all.
    for (const AcadCase& c : acad) {
        SCOPED_TRACE(c.what);
        engine.lines.clear();
        IMObject* s = Style(FSTYLE_ACADHATCH);
        AddAcad(s, 0, c.dx, c.dy, c.dashes);
        Fill(s);
        EXPECT_TRUE(engine.lines.empty());
    }
}

// Without a pixel size (a processor that cannot convert) a fill is still
// bounded, and a huge box does not make the lines run away.
TEST_F(HatchFillTest, AHugeBoxStillEnds)
{
    // A pixel of 0 makes every device-to-world conversion fail, and with keep off only count
    // grows. Across a box of ±1e30 with steps of 1e-6, the count must stay at or below 2^24.
    engine.pixel = 0;
    engine.keep = false;
    IMObject* s = Style(FSTYLE_HATCH);
    AddFamily(s, 0.3f, 0, 0, 1e-6f, 1e-6f, {1e-7f, -1e-7f});
    Fill(s, {-1e30, 1e30}, {1e30, -1e30});
    EXPECT_LE(engine.count, size_t{1} << 24);
}

// A shape far larger than the view (a close zoom) costs only the lines
// over the device: 100 by 100 pixels of 0.01 units, lines 0.125 apart.
TEST_F(HatchFillTest, OnlyTheLinesOverTheDeviceAreDrawn)
{
    engine.pixel = 0.01;
    engine.device = true;
    IMObject* s = Style(FSTYLE_HATCH);
    AddFamily(s, 0, 0, 0, 0, 0.125f);
    Fill(s, {-1e6, 1e6}, {1e6, -1e6});
    ASSERT_EQ(engine.lines.size(), 8u);
    EXPECT_NEAR(engine.lines.front().y1, -1.0, 1e-9);
    EXPECT_NEAR(engine.lines.front().x1, 0.0, 1e-9);
    EXPECT_NEAR(engine.lines.front().x2, 1.0, 1e-9);
    // A box beside the device draws nothing.
    engine.lines.clear();
    // The box at x 5 to 6 lies wholly outside the device's 0 to 0.99, so nothing is drawn.
    Fill(s, {5, 5}, {6, 4});
    EXPECT_TRUE(engine.lines.empty());
}

// The sample sets the document's fill colour as the first line colour and a pen weight of 0. The
// hatch reports a sample width of 2.0; the ACAD hatch reports none.
TEST_F(HatchFillTest, SamplesFillTheCellInTheDocumentsFillColourWithAZeroPen)
{
    fillColor = 0xFF123456;
    engine.pixel = 0.01;
    IMObject* s = Style(FSTYLE_HATCH);
    AddFamily(s, 0, 0, 0, 0, 0.25f);
    int32_t rect[4] = {0, 0, 99, 49};
    MSGS_GCtlSampleDraw m{&engine, rect};
    EXPECT_EQ(s->Msg(MSG_GCtlSampleDraw, &m), nullptr);
    EXPECT_EQ(engine.weight, 0u);
    EXPECT_EQ(engine.colorsSet.front(), 0xFF123456u);
    // The cell is 0.99 by 0.49 world units below the origin: lines at
    // y = -0.5 and -0.25; the one at 0 closes the range and is not drawn.
    EXPECT_EQ(engine.lines.size(), 2u);
    EXPECT_EQ(*static_cast<double*>(s->Msg(MSG_GCtlSampleWidth, nullptr)), 2.0);
    EXPECT_EQ(Style(FSTYLE_ACADHATCH)->Msg(MSG_GCtlSampleWidth, nullptr), nullptr);
}

// Each kind's caption is its text, then " : " and the style's name. Each says it uses colour, and
// each reports the item kind KvwFStyleSub gives for it.
TEST_F(HatchFillTest, CaptionsNameTheKind)
{
    struct Case {
        uint32_t kind;
        uint32_t text;
    } const cases[] = {{FSTYLE_HATCH, FSTYLETEXT_HATCH}, {FSTYLE_ACADHATCH, FSTYLETEXT_ACADHATCH}};
    for (const Case& c : cases) {
        IMObject* s = Style(c.kind, u"Brick");
        EXPECT_EQ(std::u16string(static_cast<char16_t*>(s->Msg(MSG_GCtlSampleName, nullptr))),
            std::u16string(RscText(c.text)) + u" : Brick");
        EXPECT_EQ(AskU32(s, MSG_FStyleUsesColor), 1u);
        EXPECT_EQ(AskU32(s, MSG_EntItemKind), KvwFStyleSub(c.kind));
    }
}

// The kind's data is what the record holds past the name: 5 fixed bytes
// and the empty name's zero word at version 49.
TEST_F(HatchFillTest, DataSizesFollowTheFamiliesAndTheirLists)
{
    // Hatch data: 16 bytes ahead of the families, 24 per family and 4 per segment value, so 16 +
    // (24 + 8) + 24 = 72. ACAD data: 24 bytes ahead, 42 per family and 8 per dash, so 24 + 42 + 32
    // = 98. The byte counts follow the layouts built in the counts test below.
    IMObject* hatch = Style(FSTYLE_HATCH, u"");
    AddFamily(hatch, 0, 0, 0, 1, 1, {0.5f, -0.5f});
    AddFamily(hatch, 0, 0, 0, 0, 1);
    IMObject* acad = Style(FSTYLE_ACADHATCH, u"");
    AddAcad(acad, 0, 1, 1, {0.5f, -0.5f, 0.25f, -0.25f});
    EXPECT_EQ(AskU32(hatch, MSG_DocRecSize, MsgParm(49)) - 7, 72u);
    EXPECT_EQ(AskU32(acad, MSG_DocRecSize, MsgParm(49)) - 7, 98u);
}

// Ids are compared only from version 40 up. Every other field, including kept1 and keptWord, must
// come back at both 25 and 49.
TEST_F(HatchFillTest, BothKindsComeBackFromAFileAtEveryLayoutTheyHave)
{
    IMObject* hatch = Style(FSTYLE_HATCH, u"Brick");
    Hatch(hatch).sampleSize = 3.5;
    Hatch(hatch).scale = 0.5f;
    AddFamily(hatch, 0.25f, 1, 2, 0.75f, 0.5f, {0.5f, -0.25f});
    AddFamily(hatch, 1.5f, 0, 0, 0, 2);
    IMObject* acad = Style(FSTYLE_ACADHATCH, u"Ansi");
    Acad(acad).kept1 = 0.5;
    Acad(acad).keptWord = 7;
    AddAcad(acad, 0.125f, 0.1, 0.2, {0.3f, -0.1f});
    uint32_t hatchId = MsgU32(hatch->Msg(MSG_DbId, nullptr));
    uint32_t acadId = MsgU32(acad->Msg(MSG_DbId, nullptr));
    for (uint32_t version : {25u, 49u}) {
        SCOPED_TRACE(version);
        CKvwFile* d = RoundTrip(version);
        auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
        IMObject* h = nullptr;
        IMObject* a = nullptr;
        for (IMObject* e : Entries(table)) {
            if (NameOf(e) == u"Brick")
                h = e;
            if (NameOf(e) == u"Ansi")
                a = e;
        }
        ASSERT_NE(h, nullptr);
        ASSERT_NE(a, nullptr);
        if (version >= 40) {
            EXPECT_EQ(MsgU32(h->Msg(MSG_DbId, nullptr)), hatchId);
            EXPECT_EQ(MsgU32(a->Msg(MSG_DbId, nullptr)), acadId);
        }
        const FSTYLEREC_HATCH& hr = Hatch(h);
        EXPECT_EQ(hr.sampleSize, 3.5);
        EXPECT_EQ(hr.scale, 0.5f);
        ASSERT_EQ(hr.families->ArrayCount(), 2u);
        const auto& f0 = *static_cast<const FSTYLEHATCHFAMILY*>(hr.families->ArrayAt(0));
        EXPECT_EQ(f0.bearing, 0.25f);
        EXPECT_EQ(f0.offsetSide, 1.0f);
        EXPECT_EQ(f0.offsetAlong, 2.0f);
        EXPECT_EQ(f0.patternLength, 0.75f);
        EXPECT_EQ(f0.spacing, 0.5f);
        ASSERT_NE(f0.segments, nullptr);
        ASSERT_EQ(f0.segments->ArrayCount(), 2u);
        EXPECT_EQ(*static_cast<float*>(f0.segments->ArrayAt(1)), -0.25f);
        // A family with no segments must come back with a null list, not an empty one.
        EXPECT_EQ(static_cast<const FSTYLEHATCHFAMILY*>(hr.families->ArrayAt(1))->segments, nullptr);
        const FSTYLEREC_ACADHATCH& ar = Acad(a);
        EXPECT_EQ(ar.kept1, 0.5);
        EXPECT_EQ(ar.keptWord, 7u);
        ASSERT_EQ(ar.families->ArrayCount(), 1u);
        const auto& g0 = *static_cast<const FSTYLEACADFAMILY*>(ar.families->ArrayAt(0));
        EXPECT_EQ(g0.angle, 0.125f);
        EXPECT_EQ(g0.deltaX, 0.1);
        EXPECT_EQ(g0.deltaY, 0.2);
        ASSERT_EQ(g0.dashes->ArrayCount(), 2u);
        EXPECT_EQ(*static_cast<float*>(g0.dashes->ArrayAt(0)), 0.3f);
    }
}

// Builds a version-49 drawing with one style record of the sub-code.
TblBytes OneStyleFile(uint32_t sub, uint32_t kind, const LeBytes& data)
{
    // The table header ends with a zero u32, as the version-49 layout needs. The entry's data
    // starts at 12 + 5 + 4 = 21, past the one-letter name "S" and its zero word. The entry's child
    // record gets id 801, which Entry looks up.
    DrawingGen g(49);
    LeBytes body;
    body.U8(4);
    body.U16(260);
    body.U32(0);
    g.Table(IBLOCK_FSTYLES, 800, body.bytes);
    g.Open();
    LeBytes e;
    e.U16(258);
    e.U8(kind);
    e.U8(12 + 5 + 4);
    e.U8(0);
    e.U16('S');
    e.U16(0);
    e.Raw(data.bytes);
    g.Table(sub, 801, e.bytes);
    g.Close();
    return g.File();
}

TEST_F(HatchFillTest, CountsThatDoNotFitTheRecordRejectTheEntry)
{
    // The record holds exactly one family with one segment value. Any larger count points past its
    // end.
    auto hatch = [](uint32_t families, uint32_t segments) {
        LeBytes d;
        d.F64(2);
        d.U32(families);
        d.F32(1);
        d.Zeros(16);
        d.F32(1);
        d.U32(segments);
        d.F32(0.5f);
        return d;
    };
    auto acad = [](uint32_t families, uint32_t dashes) {
        LeBytes d;
        d.U32(families);
        d.Zeros(20);
        d.Zeros(32);
        d.F64(1);
        d.U16(dashes);
        d.F64(0.5);
        return d;
    };
    struct Case {
        const char* what;
        uint32_t sub, kind;
        LeBytes data;
        bool taken;
    } const cases[] = {
        {"hatch whole", 141, FSTYLE_HATCH, hatch(1, 1), true},
        {"hatch families past the record", 141, FSTYLE_HATCH, hatch(0xFFFFFFFF, 1), false},
        {"hatch segments past the record", 141, FSTYLE_HATCH, hatch(1, 0x40000000), false},
        {"acad whole", 144, FSTYLE_ACADHATCH, acad(1, 1), true},
        {"acad families past the record", 144, FSTYLE_ACADHATCH, acad(2, 1), false},
        {"acad dashes past the record", 144, FSTYLE_ACADHATCH, acad(1, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKvwFile* d = ReadInto(OneStyleFile(c.sub, c.kind, c.data));
        IMObject* e = Entry(d, 801);
        // An entry counts as taken only if id 801 exists and has the expected kind.
        bool taken = e && AskU32(e, MSG_FStyleGetKind) == c.kind;
        EXPECT_EQ(taken, c.taken);
    }
}

// The oldest layout: four families of spacing, bearing in degrees and
// offsets, of which only those with a positive spacing stay.
TEST_F(HatchFillTest, AVersion24HatchKeepsItsFamiliesWithAPositiveSpacing)
{
    // Kind code 1, number 5 and counter 20 are read through the old-layout helpers. Of the four
    // spacings, only 0.1 is positive, so only the 45-degree family stays. Its bearing is read back
    // in radians as a float.
    LeBytes data;
    const float bearings[4] = {45, 0, 0, 0};
    const float spacings[4] = {0.1f, 0, -1, 0};
    for (int i = 0; i < 4; ++i) {
        data.U16(0);
        data.F32(spacings[i]);
        data.F32(bearings[i]);
        data.F32(1);
        data.F32(2);
    }
    CKvwFile* d = ReadInto(OldFillDrawing(20, OldFillEntry(1, 5, "Old", data.bytes)));
    auto* table = static_cast<IMObject*>(d->DocGetIBlock(IBLOCK_FSTYLES));
    ASSERT_NE(table, nullptr);
    IMObject* old = Entries(table).front();
    ASSERT_EQ(AskU32(old, MSG_FStyleGetKind), FSTYLE_HATCH);
    const FSTYLEREC_HATCH& r = Hatch(old);
    ASSERT_EQ(r.families->ArrayCount(), 1u);
    const auto& f = *static_cast<const FSTYLEHATCHFAMILY*>(r.families->ArrayAt(0));
    EXPECT_EQ(f.bearing, static_cast<float>(45 * 3.141592654 / 180));
    EXPECT_EQ(f.spacing, 0.1f);
    EXPECT_EQ(f.offsetSide, 1.0f);
    EXPECT_EQ(f.segments, nullptr);
    // The version-24 entry yields a sample size of 2.0 and a scale of 1.0.
    EXPECT_EQ(r.sampleSize, 2.0);
    EXPECT_EQ(r.scale, 1.0f);
}

// Copies own their families: editing one leaves the other as it was.
TEST_F(HatchFillTest, CopiesAndTemplatedStylesHaveFamiliesOfTheirOwn)
{
    IMObject* hatch = Style(FSTYLE_HATCH, u"Brick");
    Hatch(hatch).flags = 0x40;
    AddFamily(hatch, 0, 0, 0, 1, 1, {0.5f, -0.5f});
    // The named style made from the hatch template takes the template's flags, 0x40.
    IMObject* named = MakeNamedKvwFStyle3(doc, fills, u"Copy", 0, hatch);
    MSGS_EntDuplicate dup{0, nullptr};
    auto* copy = static_cast<IMObject*>(hatch->Msg(MSG_EntDuplicate, &dup));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Hatch(named).flags, 0x40);
    // Both the template-made style and the duplicate must hold a segment list of their own.
    // Writing 9 into theirs must leave the original's 0.5 untouched.
    for (IMObject* other : {named, copy}) {
        const auto& f = *static_cast<const FSTYLEHATCHFAMILY*>(Hatch(other).families->ArrayAt(0));
        const auto& mine = *static_cast<const FSTYLEHATCHFAMILY*>(Hatch(hatch).families->ArrayAt(0));
        EXPECT_NE(f.segments, mine.segments);
        *static_cast<float*>(f.segments->ArrayAt(0)) = 9;
        EXPECT_EQ(*static_cast<float*>(mine.segments->ArrayAt(0)), 0.5f);
    }
    IMObject* acad = Style(FSTYLE_ACADHATCH, u"Ansi");
    AddAcad(acad, 0, 1, 1, {0.5f});
    IMObject* acadNamed = MakeNamedKvwFStyle6(doc, fills, u"Ansi2", 0, acad);
    const auto& g = *static_cast<const FSTYLEACADFAMILY*>(Acad(acadNamed).families->ArrayAt(0));
    EXPECT_NE(g.dashes, static_cast<const FSTYLEACADFAMILY*>(Acad(acad).families->ArrayAt(0))->dashes);
    // The ACAD style made from a template has its own dash list and reads a kept1 of 0.25.
    EXPECT_EQ(Acad(acadNamed).kept1, 0.25);
}

} // namespace

namespace {

// The oldest layout knows no ACAD hatch: a table asked for its record at
// version 24 writes one as a hatch of solid lines, so the styles after it
// still read.
TEST_F(HatchFillTest, Version24KeepsAnAcadHatchAsAHatchAndTheStylesAfterIt)
{
    IMObject* acad = Style(FSTYLE_ACADHATCH, u"Ansi");
    AddAcad(acad, 0.5f, 0.1, 0.25, {0.3f, -0.1f});
    Style(FSTYLE_BRUSH, u"After");
    constexpr uint32_t kVersion = 24;
    // The buffer is sized from the table's record size plus its property size at version 24.
    TblBytes rec(MsgU32(fills->Msg(MSG_DocRecSize, MsgParm(kVersion))) +
        MsgU32(fills->Msg(MSG_EntPropsSize, MsgParm(kVersion))));
    MSGS_DocWriteRec w{rec.data(), kVersion};
    // The write must end exactly at the buffer's end, so the two sizes match the bytes written,
    // including those of the converted entry.
    EXPECT_EQ(static_cast<uint8_t*>(fills->Msg(MSG_DocWriteRec, &w)), rec.data() + rec.size());
    CKvwFile* d = Another();
    IMObject* table = MakeKvwFStyleTbl(d);
    d->DocGetIBlockList()->Msg(MSG_DbAppend, table);
    MSGS_DocReadRec read{rec.data(), kVersion, nullptr};
    ASSERT_EQ(table->Msg(MSG_DocReadRec, &read), nullptr);
    IMObject* ansi = nullptr;
    bool after = false;
    for (IMObject* e : Entries(table)) {
        ansi = NameOf(e) == u"Ansi" ? e : ansi;
        after = after || NameOf(e) == u"After";
    }
    EXPECT_TRUE(after);
    ASSERT_NE(ansi, nullptr);
    // Written at 24, the ACAD hatch reads back as a plain hatch. Its angle 0.5 becomes the bearing
    // and deltaY 0.25 the spacing. Its dashes are dropped, so the lines are solid.
    ASSERT_EQ(AskU32(ansi, MSG_FStyleGetKind), FSTYLE_HATCH);
    const FSTYLEREC_HATCH& r = Hatch(ansi);
    ASSERT_EQ(r.families->ArrayCount(), 1u);
    const auto& f = *static_cast<const FSTYLEHATCHFAMILY*>(r.families->ArrayAt(0));
    EXPECT_NEAR(f.bearing, 0.5f, 1e-6);
    EXPECT_EQ(f.spacing, 0.25f);
    EXPECT_EQ(f.segments, nullptr);
}

} // namespace

namespace {

// The real drawing engine and renderer, 10 pixels to the unit: a family of
// level lines one unit apart through y = 0.5 inks four whole rows ten
// pixels apart, and nothing else, in the fill colour.
TEST_F(HatchFillTest, LinesLandOnTheRenderersPixels)
{
    constexpr int32_t kSide = 40;
    constexpr uint32_t kPaper = 0xFFFFFFFFu;
    // A grey reads the same in any order of the colour channels.
    constexpr uint32_t kInk = 0xFF303030u;
    // Clears the palette manager and swaps in a fresh curve object; the saved curve is put back at
    // the end.
    pgp[hPaletteMgr] = nullptr;
    IMObject* keptCurve = pgp[hGCurve];
    pgp[hGCurve] = MakeGCurve();
    {
        ObjRef<IImage> img(MakeImage(kSide, kSide));
        ASSERT_TRUE(img);
        ObjRef<IDraw> draw(MakeDraw(img.Get()));
        ObjRef<IGeoProc> g(MakeGDraw(nullptr));
        ASSERT_TRUE(draw && g);
        // 40 pixels over a 4-unit view centred on (2, 2) makes 10 pixels to the unit.
        int32_t rect[4] = {0, 0, kSide - 1, kSide - 1};
        g->GPSetDevice(draw.Get(), rect, 96, 96);
        GVIEW view{};
        view.center[0] = 2;
        view.center[1] = 2;
        view.width = 4;
        view.height = 4;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        g->GPSetView(&view);
        g->Msg(MSG_GPClear, MsgParm(kPaper));
        g->GPSetFillColor(kInk);
        g->GPSetLineWeight(0);
        IMObject* s = Style(FSTYLE_HATCH);
        // Lines fall at y = 0.5, 1.5, 2.5 and 3.5, so four rows 10 pixels apart.
        AddFamily(s, 0, 0, 0.5f, 0, 1);
        GPOINT2D box[2] = {{0.05, 3.95}, {3.95, 0.05}};
        MSGS_FStyleFill m{g.Get(), box};
        s->Msg(MSG_FStyleFill, &m);
        const IMGBITS* bits = img->ImgGetBits();
        std::vector<int32_t> inkedRows;
        for (int32_t y = 0; y < kSide; ++y) {
            int32_t inked = 0;
            for (int32_t x = 0; x < kSide; ++x) {
                // Rows are stored bottom first. Every pixel must be paper or ink, so a blended
                // edge fails the test.
                uint32_t px = bits->pixels[(bits->height - 1 - uint32_t(y)) * bits->width + uint32_t(x)];
                EXPECT_TRUE(px == kPaper || px == kInk) << x << "," << y;
                inked += px == kInk;
            }
            if (inked) {
                inkedRows.push_back(y);
                // The line runs across the box: 0.05 to 3.95 units.
                EXPECT_GE(inked, 37) << y;
            }
        }
        ASSERT_EQ(inkedRows.size(), 4u);
        for (size_t i = 1; i < inkedRows.size(); ++i)
            EXPECT_EQ(inkedRows[i] - inkedRows[i - 1], 10);
    }
    // Runs after the block, so the image, renderer and processor have already been released while
    // the fresh curve object is still installed.
    pgp[hGCurve]->Release();
    pgp[hGCurve] = keptCurve;
}

} // namespace
