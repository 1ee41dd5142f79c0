// The direct styles: dash steps along a segment, records from drawings that
// are refused whole, the kinds a fill answers, bitmaps kept or loaded anew
// by name, and the placement of a bitmap in its rectangle.
#include "GeoFixture.h"

#include <basekit/core/ObjRef.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace {

// Builds a line-style record with the unit float and a 16-bit dash count in the header, then one
// float per dash from kDirectLineHeader on. A negative count writes the list's real size; any
// other count is written as given, so a record can claim more dashes than it holds. For example,
// LineRecord({1, 1}, 1.0f, 200) holds two floats but says 200.
std::vector<uint8_t> LineRecord(std::vector<float> dashes, float unit = 1.0f, int count = -1)
{
    std::vector<uint8_t> rec(kDirectLineHeader + dashes.size() * 4, 0);
    std::memcpy(&rec[kDirectLineUnitAt], &unit, 4);
    uint16_t n = uint16_t(count < 0 ? dashes.size() : size_t(count));
    std::memcpy(&rec[kDirectLineCountAt], &n, 2);
    for (size_t k = 0; k < dashes.size(); ++k)
        std::memcpy(&rec[kDirectLineHeader + 4 * k], &dashes[k], 4);
    return rec;
}

// A fill record of the kind with its data; size and offset as given unless
// overridden.
std::vector<uint8_t> FillRecord(int8_t kind, const std::vector<uint8_t>& data, int dataAt = kDirectFillHeader,
                                int64_t size = -1)
{
    // The 300 zero bytes after the data keep any read a little past the declared size or data
    // offset inside the vector.
    std::vector<uint8_t> rec(kDirectFillHeader + data.size() + 300, 0);
    // The size field defaults to header plus data. A non-negative size replaces it, as the 30 in
    // the "data past the size" case does.
    uint32_t sz = uint32_t(size < 0 ? kDirectFillHeader + data.size() : size_t(size));
    std::memcpy(&rec[0], &sz, 4);
    rec[kDirectFillKindAt] = uint8_t(kind);
    rec[kDirectFillDataAt] = uint8_t(dataAt);
    // Every record carries this ref, and the bitmap-name test checks that the source receives it
    // unchanged.
    uint16_t ref = 0x1234;
    std::memcpy(&rec[kDirectFillRefAt], &ref, 2);
    std::memcpy(&rec[kDirectFillHeader], data.data(), data.size());
    return rec;
}

// Bitmap data has the mode in byte 0, zeros up to kDirectBitmapNameAt, then the name's bytes. A
// closing zero byte follows unless zero is false, which the "without its zero" case uses.
std::vector<uint8_t> BitmapData(uint8_t mode, const char* name, bool zero = true)
{
    std::vector<uint8_t> d(kDirectBitmapNameAt, 0);
    d[0] = mode;
    d.insert(d.end(), name, name + std::strlen(name));
    if (zero)
        d.push_back(0);
    return d;
}

// Symbol data is the floats' raw bytes, followed by an optional name with its closing zero.
std::vector<uint8_t> Floats(std::vector<float> f, const char* tail = nullptr)
{
    std::vector<uint8_t> d(f.size() * 4);
    std::memcpy(d.data(), f.data(), d.size());
    if (tail) {
        d.insert(d.end(), tail, tail + std::strlen(tail));
        d.push_back(0);
    }
    return d;
}

// A style source that hands out images by name and counts the asks.
class SourceDouble : public IMObject {
public:
    // Each image request records the name and the ref, then returns a new w by h image. Every
    // other message answers null. Because every ask is counted, a test can tell a kept image from
    // a reload.
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_FStyleSrcImage) {
            auto* m = static_cast<MSGS_FStyleSrcName*>(parm);
            names.push_back(std::u16string(static_cast<const char16_t*>(m->name)));
            refs.push_back(m->ref);
            return MakeImage(w, h);
        }
        return nullptr;
    }
    std::vector<std::u16string> names;
    std::vector<uint16_t> refs;
    // The default image is taller than it is wide. Placement tests change w and h before the style
    // is given its record.
    uint32_t w = 200, h = 400;
};

class DirectStyleTest : public GeoFixture {};

// With unit 1 on a segment of length 10, the dashes 2 and 1 become steps of 0.2 and 0.1 in t. Each
// Apply walks one step, leaves t at that step's end and returns the pen for it: 1 for a dash, 0
// for a gap. The third dash would end at 1.1, so it is cut at 1.0, the segment's end, still with
// the pen down.
TEST_F(DirectStyleTest, DashesTwoAndOneStepAlongASegmentOfTen)
{
    ObjRef<ILStyleIB> style(MakeCGDirectLStyle());
    auto rec = LineRecord({2, 1});
    style->Msg(MSG_LStyleSetDirect, rec.data());
    double t = 0, len = 10;
    MSGS_LStyleApply m{engine, &t, &len};
    const struct {
        double t;
        uint32_t pen;
    } steps[] = {{0.2, 1}, {0.3, 0}, {0.5, 1}, {0.6, 0}, {0.8, 1}, {0.9, 0}, {1.0, 1}};
    for (auto& s : steps) {
        uint32_t pen = MsgU32(style->Msg(MSG_LStyleApply, &m));
        EXPECT_NEAR(t, s.t, 1e-12);
        EXPECT_EQ(pen, s.pen) << s.t;
    }
}

// Each of these records is refused whole. A single Apply then walks the entire segment with the
// pen down, taking t from 0 straight to 1.
TEST_F(DirectStyleTest, AnEmptyOrRefusedPatternDrawsEverySegmentWhole)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct {
        const char* name;
        std::vector<uint8_t> rec;
    } cases[] = {
        {"no dashes", LineRecord({})},
        {"65 dashes", LineRecord(std::vector<float>(65, 1.0f))},
        {"a count past the list's field", LineRecord({1, 1}, 1.0f, 200)},
        {"an endless dash", LineRecord({2, inf})},
        {"a unit that is no number", LineRecord({2, 1}, nan)},
    };
    for (auto& c : cases) {
        // A fresh style per case means a refused record cannot lean on a pattern set by an earlier
        // case.
        ObjRef<ILStyleIB> style(MakeCGDirectLStyle());
        style->Msg(MSG_LStyleSetDirect, c.rec.data());
        double t = 0, len = 10;
        MSGS_LStyleApply m{engine, &t, &len};
        EXPECT_EQ(MsgU32(style->Msg(MSG_LStyleApply, &m)), 1u) << c.name;
        EXPECT_EQ(t, 1.0) << c.name;
    }
}

TEST_F(DirectStyleTest, ASegmentOfNoLengthEndsAtOnce)
{
    ObjRef<ILStyleIB> style(MakeCGDirectLStyle());
    auto rec = LineRecord({2, 1}, 0.0f);   // unit 0 counts as 1
    style->Msg(MSG_LStyleSetDirect, rec.data());
    // With length 0 there is no distance to step through, yet one Apply must still bring t to 1.
    double t = 0, len = 0;
    MSGS_LStyleApply m{engine, &t, &len};
    style->Msg(MSG_LStyleApply, &m);
    EXPECT_EQ(t, 1.0);
}

TEST_F(DirectStyleTest, AFillAnswersItsKindAndARefusedRecordIsPlain)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A single hatch family with its spacing float at byte 2. nanHatch puts NaN at byte 6, the
    // float that later tests set as the family's angle in radians.
    std::vector<uint8_t> hatch(kDirectHatchFamilyBytes, 0);
    float spacing = 1.0f;
    std::memcpy(&hatch[2], &spacing, 4);
    std::vector<uint8_t> nanHatch = hatch;
    std::memcpy(&nanHatch[6], &nan, 4);
    struct {
        const char* name;
        std::vector<uint8_t> rec;
        uint32_t kind;
    } cases[] = {
        {"brush", FillRecord(DIRECTFILL_BRUSH, {1, 2, 3, 4, 5, 6, 7, 8}), 2},
        {"hatch", FillRecord(DIRECTFILL_HATCH, hatch), 3},
        {"bitmap", FillRecord(DIRECTFILL_BITMAP, BitmapData(6, "tile.png")), 4},
        {"symbol", FillRecord(DIRECTFILL_SYMBOL, Floats({1, 1, 1, 1, 0}, "dot")), 4},
        {"kind 4", FillRecord(4, {1, 2, 3, 4, 5, 6, 7, 8}), 1},
        {"kind -1", FillRecord(-1, {1}), 1},
        {"data inside the header", FillRecord(DIRECTFILL_BRUSH, {1, 2}, 40), 1},
        {"data past the size", FillRecord(DIRECTFILL_BRUSH, {1, 2}, kDirectFillHeader, 30), 1},
        {"brush longer than eight rows", FillRecord(DIRECTFILL_BRUSH, std::vector<uint8_t>(9, 1)), 1},
        {"five hatch families", FillRecord(DIRECTFILL_HATCH, std::vector<uint8_t>(90, 0)), 1},
        {"hatch angle no number", FillRecord(DIRECTFILL_HATCH, nanHatch), 1},
        {"bitmap name without its zero", FillRecord(DIRECTFILL_BITMAP, BitmapData(6, "tile.png", false)), 1},
        {"bitmap name with a folder", FillRecord(DIRECTFILL_BITMAP, BitmapData(6, "../secret.png")), 1},
        {"bitmap name with a separator", FillRecord(DIRECTFILL_BITMAP, BitmapData(6, "/etc/x.png")), 1},
        {"bitmap name empty", FillRecord(DIRECTFILL_BITMAP, BitmapData(6, "")), 1},
        {"symbol step no number", FillRecord(DIRECTFILL_SYMBOL, Floats({nan, 1, 1, 1, 0}, "dot")), 1},
    };
    SourceDouble source;
    for (auto& c : cases) {
        // Each case gets a new style, so a refused record is judged alone rather than against the
        // previously accepted one.
        ObjRef<IFStyleIB> style(MakeCGDirectFStyle());
        style->Msg(MSG_GPSetStyleSource, &source);
        style->Msg(MSG_FStyleSetDirect, c.rec.data());
        EXPECT_EQ(MsgU32(style->Msg(MSG_FStyleGetKind, nullptr)), c.kind) << c.name;
        EXPECT_EQ(style->Msg(MSG_FStyleUsesColor, nullptr), nullptr) << c.name;
    }
}

TEST_F(DirectStyleTest, TheSameBitmapNameKeepsItsImageAndAnotherLoadsAnew)
{
    SourceDouble source;
    ObjRef<IFStyleIB> style(MakeCGDirectFStyle());
    style->Msg(MSG_GPSetStyleSource, &source);
    auto first = FillRecord(DIRECTFILL_BITMAP, BitmapData(6, "tile.png"));
    auto other = FillRecord(DIRECTFILL_BITMAP, BitmapData(6, "tile2.png"));
    style->Msg(MSG_FStyleSetDirect, first.data());
    // The second set with the same name asks the source nothing more, so names still holds one
    // entry.
    style->Msg(MSG_FStyleSetDirect, first.data());
    EXPECT_EQ(source.names, std::vector<std::u16string>{u"tile.png"});
    EXPECT_EQ(source.refs, std::vector<uint16_t>{0x1234});
    // A different name does ask again, and the new name is appended after the first.
    style->Msg(MSG_FStyleSetDirect, other.data());
    EXPECT_EQ(source.names, (std::vector<std::u16string>{u"tile.png", u"tile2.png"}));
}

TEST_F(DirectStyleTest, ACroppedBitmapLosesEqualPartsOfItsLongerSide)
{
    Bind(400, 300);
    // The expected values show unit point (x, y) landing on pixel (200 + x, 150 − y). Corners (0,
    // 100) and (99, 1) become 200, 50 and 299, 149.
    TopView(0, 0, 400, 300, false);   // one pixel per unit
    struct {
        uint32_t w, h;
        // A 200 x 400 image cropped to the square loses 100 rows at the top and 100 at the bottom,
        // keeping rows 100 to 299. A 400 x 200 image loses 100 columns on each side. A square
        // image keeps everything.
        std::vector<int64_t> call;   // destination, then the source part
    } cases[] = {
        {200, 400, {200, 50, 299, 149, 0, 100, 199, 299}},
        {400, 200, {200, 50, 299, 149, 100, 0, 299, 199}},
        {100, 100, {200, 50, 299, 149, 0, 0, 99, 99}},
    };
    for (auto& c : cases) {
        SourceDouble source;
        source.w = c.w;
        source.h = c.h;
        ObjRef<IFStyleIB> style(MakeCGDirectFStyle());
        style->Msg(MSG_GPSetStyleSource, &source);
        auto rec = FillRecord(DIRECTFILL_BITMAP, BitmapData(DIRECTBMP_CROPPED, "p.png"));
        style->Msg(MSG_FStyleSetDirect, rec.data());
        draw.calls.clear();
        GPOINT2D corners[2] = {{0, 100}, {99, 1}};   // 100 x 100 pixels
        MSGS_FStyleFill m{engine, corners};
        style->Msg(MSG_FStyleFill, &m);
        auto blends = draw.Of(MSG_DrawImageBlend);
        ASSERT_EQ(blends.size(), 1u) << c.w << "x" << c.h;
        EXPECT_EQ(blends[0].i, c.call) << c.w << "x" << c.h;
    }
}

TEST_F(DirectStyleTest, AnImageWithNoPixelsPaintsNothing)
{
    Bind(400, 300);
    TopView(0, 0, 400, 300, false);
    // Each mode from 1 through 6 is given a 0 x 0 image, and none may draw a shape.
    for (uint8_t mode = 1; mode <= 6; ++mode) {
        SourceDouble source;
        source.w = 0;
        source.h = 0;
        ObjRef<IFStyleIB> style(MakeCGDirectFStyle());
        style->Msg(MSG_GPSetStyleSource, &source);
        auto rec = FillRecord(DIRECTFILL_BITMAP, BitmapData(mode, "p.png"));
        style->Msg(MSG_FStyleSetDirect, rec.data());
        draw.calls.clear();
        GPOINT2D corners[2] = {{0, 100}, {99, 0}};
        MSGS_FStyleFill m{engine, corners};
        style->Msg(MSG_FStyleFill, &m);
        EXPECT_TRUE(draw.Shapes().empty()) << int(mode);
    }
}

TEST_F(DirectStyleTest, TiledAndFittedBitmapsArePlacedInTheRectangle)
{
    Bind(400, 300);
    TopView(0, 0, 400, 300, false);
    SourceDouble source;
    source.w = 40;
    source.h = 20;
    ObjRef<IFStyleIB> style(MakeCGDirectFStyle());
    style->Msg(MSG_GPSetStyleSource, &source);
    auto tiled = FillRecord(DIRECTFILL_BITMAP, BitmapData(DIRECTBMP_TILED, "t.png"));
    style->Msg(MSG_FStyleSetDirect, tiled.data());
    GPOINT2D corners[2] = {{0, 100}, {99, 61}};   // 100 x 40 pixels from (200, 50)
    MSGS_FStyleFill m{engine, corners};
    style->Msg(MSG_FStyleFill, &m);
    // Tiles of 40 x 20 over 100 x 40 pixels start at columns 200, 240 and 280 and at rows 50 and
    // 70. That makes six tiles, the last at (280, 70).
    auto tiles = draw.Of(MSG_DrawImage);
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[0].i, (std::vector<int64_t>{200, 50}));
    EXPECT_EQ(tiles[5].i, (std::vector<int64_t>{280, 70}));
    auto fitted = FillRecord(DIRECTFILL_BITMAP, BitmapData(DIRECTBMP_FITTED, "t.png"));
    style->Msg(MSG_FStyleSetDirect, fitted.data());
    draw.calls.clear();
    style->Msg(MSG_FStyleFill, &m);
    // The scale of 2 is the smaller of 100 / 40 and 40 / 20, so the whole image fits. The 20 spare
    // columns split 10 per side, giving x from 210 to 289.
    auto blends = draw.Of(MSG_DrawImageBlend);
    ASSERT_EQ(blends.size(), 1u);
    // 40 x 20 scaled by 2 to 80 x 40, centred in 100 x 40.
    EXPECT_EQ(blends[0].i, (std::vector<int64_t>{210, 50, 289, 89}));
}

TEST_F(DirectStyleTest, ABrushClearsToTheBackgroundThenPaintsItsPattern)
{
    Bind(400, 300);
    TopView(0, 0, 400, 300, false);
    engine->Msg(MSG_GPSetBkColor, MsgParm(0xFF808080));
    engine->GPSetFillColor(0xFF0000FF);
    ObjRef<IFStyleIB> style(MakeCGDirectFStyle());
    // One byte per row of the eight-row pattern.
    auto rec = FillRecord(DIRECTFILL_BRUSH, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81});
    style->Msg(MSG_FStyleSetDirect, rec.data());
    draw.calls.clear();
    GPOINT2D corners[2] = {{0, 10}, {9, 0}};
    MSGS_FStyleFill m{engine, corners};
    style->Msg(MSG_FStyleFill, &m);
    // The brush first clears the rectangle as a plain fill, then paints its pattern over it.
    EXPECT_EQ(draw.Shapes(), (std::vector<uint32_t>{MSG_DrawFillRect, MSG_DrawPatternRect}));
    auto fills = draw.Of(MSG_DrawSetFillColor);
    ASSERT_EQ(fills.size(), 2u);
    // The first fill color set is the background, used for the clearing fill.
    EXPECT_EQ(fills[0].i[0], 0xFF808080);
    auto pattern = draw.Of(MSG_DrawPatternRect);
    EXPECT_EQ(pattern[0].i, (std::vector<int64_t>{200, 140, 209, 150, 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}));
    // After the fill, the drawing's fill color is back at the engine's fill color.
    EXPECT_EQ(draw.fill, 0xFF0000FFu);
}

TEST_F(DirectStyleTest, AHatchWithSpacingZeroOrNoSpacingDrawsNothing)
{
    Bind(400, 300);
    TopView(0, 0, 400, 300, false);
    engine->GPSetFillColor(0xFF0000FF);
    std::vector<uint8_t> fams(4 * kDirectHatchFamilyBytes, 0);
    // Zero and negative spacing alike must yield no lines for any family.
    const float spacing[4] = {0.0f, -3.0f, 0.0f, 0.0f};
    for (int f = 0; f < 4; ++f)
        std::memcpy(&fams[f * kDirectHatchFamilyBytes + 2], &spacing[f], 4);
    ObjRef<IFStyleIB> style(MakeCGDirectFStyle());
    auto rec = FillRecord(DIRECTFILL_HATCH, fams);
    style->Msg(MSG_FStyleSetDirect, rec.data());
    draw.calls.clear();
    GPOINT2D corners[2] = {{0, 10}, {9, 0}};
    MSGS_FStyleFill m{engine, corners};
    style->Msg(MSG_FStyleFill, &m);
    EXPECT_TRUE(draw.Of(MSG_DrawLine).empty());
    // Four families of spacing 5 draw four sets of lines.
    const float five = 5.0f;
    // Angles in radians. Their tenths are 0, 5, 10 and 20, which the final set must contain.
    const float angles[4] = {0.0f, 0.5f, 1.0f, 2.0f};
    for (int f = 0; f < 4; ++f) {
        std::memcpy(&fams[f * kDirectHatchFamilyBytes + 2], &five, 4);
        std::memcpy(&fams[f * kDirectHatchFamilyBytes + 6], &angles[f], 4);
    }
    rec = FillRecord(DIRECTFILL_HATCH, fams);
    style->Msg(MSG_FStyleSetDirect, rec.data());
    GPOINT2D big[2] = {{0, 100}, {99, 0}};
    MSGS_FStyleFill mb{engine, big};
    style->Msg(MSG_FStyleFill, &mb);
    // Each family's lines share one direction; long lines show it to a tenth
    // of a radian.
    std::set<long> directions;
    for (auto& l : draw.Of(MSG_DrawLine)) {
        double dx = double(l.i[2] - l.i[0]), dy = double(l.i[3] - l.i[1]);
        // Lines under 40 pixels are skipped, because rounding their integer end points could shift
        // the measured angle by more than a tenth.
        if (std::hypot(dx, dy) < 40)
            continue;
        // dy is negated because pixel y grows as unit y falls, so the angle is measured in unit
        // space.
        double a = std::atan2(-dy, dx);
        // A line points the same way in either direction, so angles are folded into 0 to pi.
        if (a < 0)
            a += kGeomPi;
        // Angles are kept in tenths. An angle of pi gives lround(31.4) = 31, and % 31 maps it to
        // 0, so a horizontal line counts once whichever end comes first.
        directions.insert(std::lround(a * 10) % 31);
    }
    EXPECT_EQ(directions, (std::set<long>{0, 5, 10, 20}));
}

TEST_F(DirectStyleTest, ASpacingUnderOnePixelIsWalkedAtOnePixel)
{
    Bind(400, 300);
    TopView(0, 0, 40, 30, false);   // ten pixels to the unit
    engine->GPSetFillColor(0xFF0000FF);
    std::vector<uint8_t> fam(kDirectHatchFamilyBytes, 0);
    // A spacing of 1e-6 units is 1e-5 pixels at ten pixels per unit. The angle bytes are zero, so
    // the lines are horizontal. Walked at one pixel over 20 pixels, that gives about 20 lines, and
    // the bounds allow a line at each edge.
    const float tiny = 1e-6f;
    std::memcpy(&fam[2], &tiny, 4);
    ObjRef<IFStyleIB> style(MakeCGDirectFStyle());
    auto rec = FillRecord(DIRECTFILL_HATCH, fam);
    style->Msg(MSG_FStyleSetDirect, rec.data());
    GPOINT2D corners[2] = {{0, 2}, {2, 0}};   // 20 pixels high
    MSGS_FStyleFill m{engine, corners};
    style->Msg(MSG_FStyleFill, &m);
    size_t n = draw.Of(MSG_DrawLine).size();
    EXPECT_GE(n, 20u);
    EXPECT_LE(n, 22u);
}

} // namespace
