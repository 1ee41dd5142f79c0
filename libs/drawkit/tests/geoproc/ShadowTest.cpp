// Drop shadows of the drawing engine: the soft layers' alphas and places,
// the hard shadow's offset and its cut on small shapes, the "Solid" fill
// during a shadow, and the document's shadow settings record.
#include "GeoFixture.h"

#include <basekit/core/ObjRef.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t kSolidId = 3;
constexpr uint32_t kNoFillId = 4;
constexpr uint32_t kHatchId = 5;

// A fill-table entry that records when it paints.
class FillEntry : public IMObject {
public:
    explicit FillEntry(uint32_t kind) : m_kind(kind) {}
    void* Msg(uint32_t id, void*) override
    {
        switch (id) {
        case MSG_FStyleGetKind: return MsgParm(m_kind);
        case MSG_FStyleUsesColor: return IM_RTN_TRUE;
        case MSG_FStyleFill: ++fills; return nullptr;
        }
        return nullptr;
    }
    int fills = 0;

private:
    uint32_t m_kind;
};

// A drawing document with shadow settings and a fill table holding "Solid"
// (unless a test takes it out) and a hatch.
class ShadowDoc : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DocGetItemStyle: return withStyle ? &style : nullptr;
        case MSG_FStyleGetSolidId: return MsgParm(kSolidId);
        case MSG_FStyleGetNoFillId: return MsgParm(kNoFillId);
        case MSG_IndexGet:
            if (MsgU32(parm) == kSolidId && withSolid)
                return &solid;
            if (MsgU32(parm) == kHatchId)
                return &hatch;
            return nullptr;
        }
        return nullptr;
    }
    ITEMSTYLE style{4, 0.5f, 0, 100, 0};
    bool withStyle = true;
    bool withSolid = true;
    FillEntry solid{1}, hatch{3};
};

// One layer of a soft shadow as the renderer saw it: the alpha of the fill
// colour at the time and the call's integers.
struct Layer {
    uint32_t alpha;
    std::vector<int64_t> at;
};

std::vector<Layer> Layers(const RecordingDraw& d, uint32_t shapeId)
{
    std::vector<Layer> out;
    uint32_t fill = 0;
    for (const DrawCall& c : d.calls) {
        if (c.id == MSG_DrawSetFillColor)
            fill = uint32_t(c.i[0]);
        else if (c.id == shapeId)
            out.push_back({fill >> 24, c.i});
    }
    return out;
}

std::vector<uint32_t> Alphas(const std::vector<Layer>& layers)
{
    std::vector<uint32_t> out;
    for (const Layer& l : layers)
        out.push_back(l.alpha);
    return out;
}

// One world unit a pixel; the origin at pixel (200, 150).
class ShadowTest : public GeoFixture {
protected:
    void SetUp() override
    {
        GeoFixture::SetUp();
        Bind(400, 300);
        TopView(0, 0, 400, 300, false);
        engine->Msg(MSG_GPSetDoc, &doc);
        MSGS_GPSetFill fill{&doc, nullptr};
        engine->Msg(MSG_GPSetFill, &fill);
        engine->GPSetLineColor(0xFF102030);
        engine->GPSetFillColor(0xFF405060);
        draw.calls.clear();
    }
    ShadowDoc doc;
};

TEST_F(ShadowTest, SoftLayersFadeByTheSettingsAndStopAtTheDepthOrBelowAlphaTwo)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        uint32_t depth;
        float fade;
        uint8_t alpha;
        std::vector<uint32_t> circle;
        std::vector<uint32_t> polygon;
    };
    const Case cases[] = {
        {"halving", 4, 0.5f, 100, {100, 50, 25, 12}, {40, 20, 10, 5}},
        {"a fade of 1 drops each layer by one", 5, 1.0f, 100, {100, 99, 98, 97, 96}, {40, 39, 38, 37, 36}},
        {"a fade above 1 counts as 1", 4, 3.0f, 100, {100, 99, 98, 97}, {40, 39, 38, 37}},
        {"a NaN fade counts as 0", 4, nan, 100, {100}, {40}},
        {"the alpha runs out before the depth", 1000, 0.5f, 12, {12, 6, 3}, {4, 2}},
        {"a fade of 1 and a huge depth stop at alpha 2", 0xFFFFFFFF, 1.0f, 5, {5, 4, 3, 2}, {2}},
        {"depth 0 draws no layer", 0, 0.5f, 100, {}, {}},
        {"alpha 1 draws no layer", 4, 0.5f, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.style = ITEMSTYLE{c.depth, c.fade, 0, c.alpha, 0};
        draw.calls.clear();
        GCIR2D cir{{0, 0}, 10};
        engine->Msg(MSG_GPShadowCircle2, &cir);
        EXPECT_EQ(Alphas(Layers(draw, MSG_DrawFillCircleAA)), c.circle);
        draw.calls.clear();
        MSGS_GPRect2 rect{-10, 10, 20, 20};
        engine->Msg(MSG_GPShadowRect2, &rect);
        EXPECT_EQ(Alphas(Layers(draw, MSG_DrawFillPolygon)), c.polygon);
        // The colours are the shape's again, in the engine and the renderer.
        EXPECT_EQ(engine->GPGetFillColor(), 0xFF405060u);
        EXPECT_EQ(engine->GPGetLineColor(), 0xFF102030u);
        EXPECT_EQ(draw.fill, 0xFF405060u);
        EXPECT_EQ(draw.line, 0xFF102030u);
    }
}

// Layer i lies i pixels right of and below the shape's own pixels.
TEST_F(ShadowTest, SoftLayersStepOnePixelRightAndDown)
{
    doc.style = ITEMSTYLE{3, 0.5f, 0, 100, 0};
    GCIR2D cir{{10, 20}, 7};
    engine->Msg(MSG_GPShadowCircle2, &cir);
    auto circles = Layers(draw, MSG_DrawFillCircleAA);
    ASSERT_EQ(circles.size(), 3u);
    for (int64_t i = 1; i <= 3; ++i)
        EXPECT_EQ(circles[size_t(i - 1)].at, (std::vector<int64_t>{210 + i, 130 + i, 7}));

    draw.calls.clear();
    MSGS_GPRoundRect2 rr{-20, 10, 40, 30, 5};
    engine->Msg(MSG_GPShadowRoundRect2, &rr);
    auto rounded = Layers(draw, MSG_DrawFillRoundRectAA);
    ASSERT_EQ(rounded.size(), 3u);
    EXPECT_EQ(Alphas(rounded), (std::vector<uint32_t>{100, 50, 25}));
    for (int64_t i = 1; i <= 3; ++i)
        EXPECT_EQ(rounded[size_t(i - 1)].at, (std::vector<int64_t>{180 + i, 140 + i, 220 + i, 170 + i, 5, 0, 1}));

    // A polygon's points are first moved by the pen width, right and down.
    draw.calls.clear();
    engine->GPSetLineWeight(2);
    GPOINT2D tri[] = {{0, 0}, {30, 0}, {0, 30}};
    MSGS_GPShadowPolygon2 poly{3, tri, nullptr};
    engine->Msg(MSG_GPShadowPolygon2, &poly);
    auto polys = Layers(draw, MSG_DrawFillPolygon);
    ASSERT_EQ(polys.size(), 3u);
    EXPECT_EQ(Alphas(polys), (std::vector<uint32_t>{40, 20, 10}));
    for (int64_t i = 1; i <= 3; ++i)
        EXPECT_EQ(polys[size_t(i - 1)].at,
                  (std::vector<int64_t>{202 + i, 152 + i, 232 + i, 152 + i, 202 + i, 122 + i}));
}

// A soft ellipse is its flattened outline sent as a polygon shadow.
TEST_F(ShadowTest, ASoftEllipseShadowIsAPolygonShadow)
{
    GELIP2D e{{0, 0}, 40, 0.5, 0};
    engine->Msg(MSG_GPShadowEllipse2, &e);
    auto layers = Layers(draw, MSG_DrawFillPolygon);
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(Alphas(layers), (std::vector<uint32_t>{40, 20, 10, 5}));
    // The rightmost point of the first layer is the ellipse's, one pixel over.
    int64_t right = INT64_MIN;
    for (size_t k = 0; k < layers[0].at.size(); k += 2)
        right = std::max(right, layers[0].at[k]);
    EXPECT_EQ(right, 241);
}

// The fill of a shadow of the shape drawn without it, in pixels: where the
// hard shadow's polygon lies against the shape's own.
TEST_F(ShadowTest, AHardShadowIsOffsetByItsDepthOrAnEighthOfASmallShape)
{
    struct Case {
        const char* name;
        double size;
        bool drawn;
        int64_t offset;
    };
    const Case cases[] = {
        {"a shape 200 pixels across takes the full depth", 200, true, 20},
        {"a shape 80 pixels across takes an eighth of itself", 80, true, 10},
        {"a shape 8 pixels across casts none", 8, false, 0},
    };
    doc.style = ITEMSTYLE{20, 0.5f, 1, 0x80, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSGS_GPRect2 r{-c.size / 2, c.size / 2, c.size, c.size};
        draw.calls.clear();
        engine->Msg(MSG_GPFillRect2, &r);
        auto plain = Layers(draw, MSG_DrawFillPolygon);
        ASSERT_EQ(plain.size(), 1u);
        draw.calls.clear();
        engine->Msg(MSG_GPShadowRect2, &r);
        auto shadow = Layers(draw, MSG_DrawFillPolygon);
        if (!c.drawn) {
            EXPECT_TRUE(draw.Shapes().empty());
            EXPECT_TRUE(draw.calls.empty()) << "no colour is set either";
            continue;
        }
        ASSERT_EQ(shadow.size(), 1u);
        EXPECT_EQ(shadow[0].alpha, 0x80u);
        ASSERT_EQ(shadow[0].at.size(), plain[0].at.size());
        for (size_t k = 0; k < plain[0].at.size(); ++k)
            EXPECT_EQ(shadow[0].at[k], plain[0].at[k] + c.offset) << k;
        EXPECT_EQ(engine->GPGetFillColor(), 0xFF405060u);
        EXPECT_EQ(draw.fill, 0xFF405060u);
    }
    // The transform is back: a fill after the shadow is not shifted.
    MSGS_GPRect2 r{-100, 100, 200, 200};
    engine->Msg(MSG_GPShadowRect2, &r);
    draw.calls.clear();
    engine->Msg(MSG_GPFillRect2, &r);
    auto after = Layers(draw, MSG_DrawFillPolygon);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].at[0], 100);
}

TEST_F(ShadowTest, BeginAndEndShadowBracketAShiftedShadowState)
{
    doc.style = ITEMSTYLE{20, 0.5f, 1, 0x60, 0};
    GEXT3 small{{0, 0, 0}, {8, 8, 0}};
    EXPECT_EQ(engine->Msg(MSG_GPBeginShadow, &small), nullptr);
    EXPECT_EQ(engine->GPGetFillColor(), 0xFF405060u) << "a refused shadow changes nothing";

    EXPECT_EQ(engine->Msg(MSG_GPBeginShadow, nullptr), IM_RTN_TRUE) << "without a box the depth stays";
    EXPECT_EQ(engine->GPGetFillColor(), 0x60000000u);
    EXPECT_EQ(engine->GPGetLineColor(), 0x60000000u);
    EXPECT_EQ(engine->Msg(MSG_GPBeginShadow, nullptr), nullptr) << "one shadow at a time";
    std::pair<int32_t, int32_t> shifted = Dev(0, 0);
    EXPECT_EQ(shifted, (std::pair<int32_t, int32_t>{220, 170}));
    EXPECT_EQ(engine->Msg(MSG_GPEndShadow, nullptr), IM_RTN_TRUE);
    EXPECT_EQ(Dev(0, 0), (std::pair<int32_t, int32_t>{200, 150}));
    EXPECT_EQ(engine->GPGetFillColor(), 0xFF405060u);
    EXPECT_EQ(engine->GPGetLineColor(), 0xFF102030u);
    EXPECT_EQ(engine->Msg(MSG_GPEndShadow, nullptr), nullptr) << "an end without its begin changes nothing";
    EXPECT_EQ(engine->GPGetFillColor(), 0xFF405060u);
}

// The shadow fills in the fill document's "Solid" style, not the hatch set
// for the shape; without a "Solid" entry it fills in the plain colour. The
// hatch is the fill style again afterwards.
TEST_F(ShadowTest, TheShadowFillsSolidAndGivesTheShapesFillStyleBack)
{
    MSGS_FStyleFillRec hatchRec{kHatchId, 0xFF405060, 0};
    MSGS_GPSetFill setHatch{&doc, &hatchRec};
    MSGS_GPRect2 r{-100, 100, 200, 200};
    for (bool withSolid : {true, false}) {
        SCOPED_TRACE(withSolid ? "with Solid" : "without Solid");
        doc.withSolid = withSolid;
        engine->Msg(MSG_GPSetFill, &setHatch);
        doc.hatch.fills = 0;
        for (uint8_t hard : {uint8_t(1), uint8_t(0)}) {
            doc.style = ITEMSTYLE{20, 0.5f, hard, 0x80, 0};
            draw.calls.clear();
            engine->Msg(MSG_GPShadowRect2, &r);
            EXPECT_FALSE(Layers(draw, MSG_DrawFillPolygon).empty());
            EXPECT_TRUE(draw.Of(MSG_DrawClipPolygon).empty());
        }
        EXPECT_EQ(doc.hatch.fills, 0);
        draw.calls.clear();
        engine->Msg(MSG_GPFillRect2, &r);
        EXPECT_EQ(doc.hatch.fills, 1);
        EXPECT_EQ(draw.Of(MSG_DrawClipPolygon).size(), 1u);
    }
}

TEST_F(ShadowTest, WithoutADocumentOrItsSettingsNoShadowIsDrawn)
{
    GCIR2D cir{{0, 0}, 50};
    MSGS_GPRect2 rect{-50, 50, 100, 100};
    MSGS_GPRoundRect2 rr{-50, 50, 100, 100, 5};
    GELIP2D e{{0, 0}, 50, 0.5, 0};
    GPOINT2D pts[] = {{0, 0}, {50, 0}, {0, 50}};
    MSGS_GPShadowPolygon2 poly{3, pts, nullptr};
    auto sendAll = [&] {
        engine->Msg(MSG_GPShadowCircle2, &cir);
        engine->Msg(MSG_GPShadowRect2, &rect);
        engine->Msg(MSG_GPShadowRoundRect2, &rr);
        engine->Msg(MSG_GPShadowEllipse2, &e);
        engine->Msg(MSG_GPShadowPolygon2, &poly);
        return engine->Msg(MSG_GPBeginShadow, nullptr);
    };
    for (uint8_t hard : {uint8_t(0), uint8_t(1)}) {
        doc.style = ITEMSTYLE{4, 0.5f, hard, 100, 0};
        doc.withStyle = false;
        draw.calls.clear();
        EXPECT_EQ(sendAll(), nullptr);
        EXPECT_TRUE(draw.calls.empty());
        doc.withStyle = true;
        engine->Msg(MSG_GPSetDoc, nullptr);
        EXPECT_EQ(sendAll(), nullptr);
        EXPECT_TRUE(draw.calls.empty());
        engine->Msg(MSG_GPSetDoc, &doc);
    }
}

// A drawing stores the settings as {u32, f32, u16}; the word's low byte is
// the hard-shadow flag and its high byte the alpha. The screen default
// {8, 0.64, 0x9000} is a soft shadow of alpha 0x90 over eight layers.
TEST_F(ShadowTest, TheStoredSettingsWordIsTheFlagThenTheAlpha)
{
    static_assert(sizeof(ITEMSTYLE) == 12);
    static_assert(offsetof(ITEMSTYLE, shadowFade) == 4);
    static_assert(offsetof(ITEMSTYLE, hardShadow) == 8);
    static_assert(offsetof(ITEMSTYLE, shadowAlpha) == 9);
    const ITEMSTYLE screen = ItemStyleFromStored(8, 0.64f, 0x9000);
    EXPECT_EQ(screen.shadowDepth, 8u);
    EXPECT_EQ(screen.shadowFade, 0.64f);
    EXPECT_EQ(screen.hardShadow, 0);
    EXPECT_EQ(screen.shadowAlpha, 0x90);
    const ITEMSTYLE hard = ItemStyleFromStored(32, 0.97f, 0x2001);
    EXPECT_EQ(hard.hardShadow, 1);
    EXPECT_EQ(hard.shadowAlpha, 0x20);

    doc.style = screen;
    GCIR2D cir{{0, 0}, 10};
    engine->Msg(MSG_GPShadowCircle2, &cir);
    // Each alpha is the last times the fade in single precision, truncated.
    EXPECT_EQ(Alphas(Layers(draw, MSG_DrawFillCircleAA)), (std::vector<uint32_t>{144, 92, 58, 37, 23, 14, 8, 5}));
}

// Handles and a soft shadow drawn into a real image: the outline colour, the
// translucent fill of a handle over white, the untouched white between
// handles, and the grey where all four shadow layers lie over each other.
// Colour words carry red in their lowest byte, so the handles' outline
// 0xFFEE0000 is a pixel with blue 0xEE and their fill 0xAFEE673B one of red
// 0x3B, green 0x67, blue 0xEE at alpha 175.
TEST_F(ShadowTest, TheRealRendererShowsHandlesAndASoftShadow)
{
    ObjRef<IImage> img(MakeImage(100, 60));
    ASSERT_TRUE(img);
    ObjRef<IDraw> real(MakeDraw(img.Get()));
    ASSERT_TRUE(real);
    int32_t r[4] = {0, 0, 99, 59};
    engine->GPSetDevice(real.Get(), r, 96, 96);
    TopView(0, 0, 100, 60, false);   // one pixel per unit, origin at (50, 30)
    engine->Msg(MSG_GPClear, MsgParm(0xFFFFFFFF));

    // The box spans pixels x 30-70 and y 18-42; handles are 8 pixels square.
    double box[4] = {-20, -12, 20, 12};
    MSGS_GPDrawHandles handles{box, 0};
    engine->Msg(MSG_GPDrawHandles, &handles);
    // The shadow of a circle of radius 8 about pixel (85, 30).
    doc.style = ITEMSTYLE{4, 0.5f, 0, 100, 0};
    GCIR2D cir{{35, 0}, 8};
    engine->Msg(MSG_GPShadowCircle2, &cir);

    // A channel of a colour at alpha a over another.
    auto over = [](uint32_t c, uint32_t a, double under) { return (c * a + under * (255 - a)) / 255.0; };
    struct Pixel {
        const char* name;
        int32_t x, y;
        double r, g, b;
    };
    double grey = 255.0;
    for (uint32_t a : {100u, 50u, 25u, 12u})
        grey = over(0, a, grey);
    const Pixel pixels[] = {
        {"box outline", 30, 30, 0, 0, 0xEE},
        {"top-left handle's outline", 38, 22, 0, 0, 0xEE},
        {"inside the top-left handle", 34, 22, over(0x3B, 175, 255), over(0x67, 175, 255), over(0xEE, 175, 255)},
        {"inside the centre handle", 50, 30, over(0x3B, 175, 255), over(0x67, 175, 255), over(0xEE, 175, 255)},
        {"inside the box between handles", 42, 24, 255, 255, 255},
        {"outside the box", 20, 10, 255, 255, 255},
        {"under all four shadow layers", 87, 32, grey, grey, grey},
        {"clear of the shadow", 85, 5, 255, 255, 255},
    };
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(p.name);
        const uint32_t px = real->DrawGetPixel(p.x, p.y);
        EXPECT_NEAR(double((px >> 16) & 0xFF), p.r, 3.0);
        EXPECT_NEAR(double((px >> 8) & 0xFF), p.g, 3.0);
        EXPECT_NEAR(double(px & 0xFF), p.b, 3.0);
    }
}

} // namespace
