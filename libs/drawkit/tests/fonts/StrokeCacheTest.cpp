// The stroke fonts' cache of glyph strokes in device units: a text drawn
// into the drawing engine from the cache paints exactly the pixels the same
// text paints when its glyphs go through the engine as primitives, whatever
// the size, angle, zoom, insertion point or model transform, and a cache
// filled at one size, angle or zoom never lends its strokes to another.
//
// The primitives' road is taken by drawing through a processor that passes
// every message on to the engine: the font then cannot hand it cached
// strokes and sends its lines and arcs as it always did.
#include <gtest/gtest.h>

#include <panekit.h>
#include <panekit/session/ISessionMgr.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FontsDrawFixture.h"

namespace {

constexpr int32_t kCacheW = 240;
constexpr int32_t kCacheH = 160;
constexpr uint32_t kCacheInk = 0xFF102030;
constexpr uint32_t kCachePaper = 0xFFFFFFFF;

// Passes everything on to the engine it stands for.
class PassOnProc : public IGeoProc {
public:
    explicit PassOnProc(IGeoProc* to) : m_to(to) {}
    void* Msg(uint32_t id, void* parm) override { return m_to->Msg(id, parm); }

private:
    IGeoProc* m_to;
};

// One drawing of a text: the font and its geometry, the view's units per
// pixel and centre, the session's anti-aliasing, a model transform pushed
// around the text, and the 3-D road.
struct CacheCase {
    const char* name;
    const char16_t* font;
    const char16_t* text;
    double height;
    double angle;
    GPOINT3D at;
    double unitsPerPixel;
    GPOINT2D centre;
    bool antiAlias;
    bool modelTransform;
    bool threeD;
};

class StrokeCacheTest : public FontsDrawFixture {
protected:
    void AddFiles() override
    {
        FntBuilder f;
        f.units = 48;
        f.baseline = 15;
        f.spacing = 2;
        // A with its bar (two line runs), O a whole circle, C a part of one,
        // L two joined lines, and the asterisk other characters fall back to.
        f.Glyph('A', 26, {FntBuilder::Point(0, 15, false), FntBuilder::Point(12, 45, true),
                          FntBuilder::Point(24, 15, true), FntBuilder::Point(6, 30, false),
                          FntBuilder::Point(18, 30, true)});
        f.Glyph('O', 26, {FntBuilder::ArcRec(12, 30, 11, 0, 0)});
        f.Glyph('C', 26, {FntBuilder::ArcRec(13, 30, 12, 32, 224), FntBuilder::Point(2, 15, false),
                          FntBuilder::Point(2, 17, true)});
        f.Glyph('L', 20, {FntBuilder::Point(1, 45, false), FntBuilder::Point(1, 15, true),
                          FntBuilder::Point(18, 15, true)});
        f.Glyph('*', 20, {FntBuilder::Point(0, 20, false), FntBuilder::Point(16, 40, true),
                          FntBuilder::Point(0, 40, false), FntBuilder::Point(16, 20, true)});
        AddFile("cache.fnt", f.Build());

        UnifontBuilder u;
        u.above = 10;
        u.Shape('V', {0x2C, 0x2E, 0x48, 0x22, 0x20, 0});           // vectors, one pen up
        u.Shape('A', {10, 3, 0x42, 0x30, 0});                       // quarter circles and a line
        u.Shape('B', {0x40, 12, 8, 8, 64, 0x20, 0});                // bulge arc
        u.Shape('K', {11, 64, 192, 0, 5, 0x13, 0x20, 0});           // fractional arc
        u.Shape('G', {5, 0x24, 6, 7, 'V', 0x20, 0});                // push, pop, sub-shape
        u.Shape('*', {0x22, 0x2A, 0x20, 0});
        // 300 whole circles: more points than the cache keeps for one glyph.
        Bytes many;
        for (int i = 0; i < 300; ++i)
            many.insert(many.end(), {10, 2, 0x00});
        many.insert(many.end(), {0x30, 0});
        u.Shape('W', many);
        AddFile("cache.shx", u.Build());
    }

    // The picture of one case, drawn straight into the engine (cached) or
    // through the pass-on processor (as primitives).
    std::vector<uint32_t> Draw(IGFont* font, const CacheCase& c, bool cached)
    {
        session.data.antialiasing = c.antiAlias ? 1 : 0;
        ObjRef<IImage> image(MakeImage(kCacheW, kCacheH));
        EXPECT_TRUE(image);
        if (!image)
            return {};
        IMGBITS* bits = image->ImgGetBits();
        std::fill(bits->pixels, bits->end, kCachePaper);
        ObjRef<IDraw> draw(MakeDraw(image.Get()));
        ObjRef<IGeoProc> engine(MakeGDraw(nullptr));
        EXPECT_TRUE(draw && engine);
        if (!draw || !engine)
            return {};
        int32_t rect[4] = {0, 0, kCacheW - 1, kCacheH - 1};
        engine->GPSetDevice(draw.Get(), rect, 96, 96);
        GVIEW view{};
        view.width = kCacheW * c.unitsPerPixel;
        view.height = kCacheH * c.unitsPerPixel;
        view.center[0] = c.centre.x;
        view.center[1] = c.centre.y;
        view.fwdVector[2] = -1;
        view.upVector[1] = 1;
        engine->GPSetView(&view);
        engine->GPSetLineColor(kCacheInk);
        ITMStack* tm = engine->GPGetTMStack();
        if (c.modelTransform) {
            tm->Msg(MSG_TMPush, nullptr);
            double scale[3] = {1.5, 0.75, 1.0};
            double turn = 0.4;
            double by[3] = {3.25, -7.1, 0.0};
            tm->Msg(MSG_TMScale, scale);
            tm->Msg(MSG_TMRotZ, &turn);
            tm->Msg(MSG_TMTranslate, by);
            engine->Msg(MSG_GPTMChanged, nullptr);
        }
        GTEXTGEOM g = Geom(c.height, c.angle, 0, c.at);
        if (c.threeD) {
            const double n = std::sqrt(0.9 * 0.9 + 0.2 * 0.2 + 0.3 * 0.3 + 0.25 * 0.25);
            g.orient = QROT{0.9 / n, 0.2 / n, 0.3 / n, 0.25 / n};
        }
        PassOnProc passOn(engine.Get());
        IGeoProc* into = cached ? engine.Get() : static_cast<IGeoProc*>(&passOn);
        MSGS_FontDraw m{into, &g, c.text};
        font->Msg(c.threeD ? MSG_FontDraw3 : MSG_FontDraw2, &m);
        if (c.modelTransform) {
            tm->Msg(MSG_TMPop, nullptr);
            engine->Msg(MSG_GPTMChanged, nullptr);
        }
        return std::vector<uint32_t>(bits->pixels, bits->end);
    }

    // Draws the case both ways and compares. The cached road adds a glyph's
    // origin to strokes already taken to view units, the primitives' road
    // adds it before the transforms; the two sums may differ in their last
    // bit, which moves a stroke's end by one pixel where it lies on a pixel
    // boundary to within that bit. So a pixel may differ only beside ink
    // both pictures share, and such pixels are few; strokes of another
    // size, angle or zoom would differ all along the text.
    void ExpectSamePicture(IGFont* font, const CacheCase& c)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> cached = Draw(font, c, true);
        const std::vector<uint32_t> plain = Draw(font, c, false);
        ASSERT_EQ(cached.size(), plain.size());
        auto ink = [](const std::vector<uint32_t>& v, int32_t x, int32_t y) {
            return x >= 0 && y >= 0 && x < kCacheW && y < kCacheH && v[size_t(y) * kCacheW + size_t(x)] != kCachePaper;
        };
        const auto inked = std::count_if(plain.begin(), plain.end(), [](uint32_t p) { return p != kCachePaper; });
        EXPECT_GT(inked, 20);
        size_t differing = 0;
        for (int32_t y = 0; y < kCacheH; ++y) {
            for (int32_t x = 0; x < kCacheW; ++x) {
                const size_t i = size_t(y) * kCacheW + size_t(x);
                if (cached[i] == plain[i])
                    continue;
                ++differing;
                bool besideShared = false;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        besideShared = besideShared || (ink(cached, x + dx, y + dy) && ink(plain, x + dx, y + dy));
                EXPECT_TRUE(besideShared) << "a stroke apart at x " << x << " y " << y;
            }
        }
        EXPECT_LE(differing, size_t(1 + inked / 25));
    }
};

const CacheCase kCacheCases[] = {
    {"fnt level", u"cache.fnt", u"ALOC*A", 20.0, 0.0, {-100, -10, 0}, 1.0, {0, 0}, false, false, false},
    {"fnt small off-grid", u"cache.fnt", u"LACO", 7.3, 0.0, {-61.37, 13.71, 0}, 1.0, {0, 0}, false, false, false},
    {"fnt turned", u"cache.fnt", u"ALOC", 17.0, 0.61, {-40.2, -30.9, 0}, 1.0, {0, 0}, false, false, false},
    {"fnt zoomed far", u"cache.fnt", u"OCAL", 0.031, 2.2, {1000.004, -2000.011, 0}, 0.0013,
     {1000.05, -2000.0}, false, false, false},
    {"fnt other characters", u"cache.fnt", u"A\u0416Z\u00B1", 16.0, 0.2, {-90, 5, 0}, 1.0, {0, 0}, false, false,
     false},
    {"fnt device arcs", u"cache.fnt", u"AOCL", 18.0, 0.0, {-80.5, -20.25, 0}, 1.0, {0, 0}, true, false, false},
    {"fnt model transform", u"cache.fnt", u"ALOC", 12.0, 0.3, {-30, -10, 0}, 1.0, {0, 0}, false, true, false},
    {"fnt in space", u"cache.fnt", u"LACO", 15.0, 0.0, {-60, -20, 0}, 1.0, {0, 0}, false, false, true},
    {"shx level", u"cache.shx", u"VABKG*", 18.0, 0.0, {-110, -10, 0}, 1.0, {0, 0}, false, false, false},
    {"shx turned off-grid", u"cache.shx", u"GKBAV", 13.7, -0.83, {-50.11, 40.3, 0}, 0.9, {3.3, -1.7}, false,
     false, false},
    {"shx anti-aliased session", u"cache.shx", u"ABKG", 16.0, 0.1, {-90, 0, 0}, 1.0, {0, 0}, true, false, false},
    {"shx model transform", u"cache.shx", u"VAKG", 11.0, 1.2, {-10, -40, 0}, 1.0, {0, 0}, false, true, false},
    {"shx glyph too large to keep", u"cache.shx", u"AWA", 20.0, 0.0, {-100, 0, 0}, 1.0, {0, 0}, false, false,
     false},
};

TEST_F(StrokeCacheTest, CachedTextPaintsThePixelsOfItsPrimitives)
{
    for (const CacheCase& c : kCacheCases) {
        ObjRef<IGFont> font = Load(c.font);
        ASSERT_TRUE(font);
        ExpectSamePicture(font.Get(), c);
        // Drawn again, the glyphs come from the cache filled above.
        ExpectSamePicture(font.Get(), c);
    }
}

// One font drawn at changing sizes, angles, zooms and places, each picture
// compared with the primitives' picture of the same text: a strike filled
// before a change must not be drawn after it. More sizes than the cache
// keeps strikes, then the first ones again, exercise the strikes dropped.
TEST_F(StrokeCacheTest, ChangedSizeAngleOrZoomNeverReusesStaleStrokes)
{
    for (const char16_t* name : {u"cache.fnt", u"cache.shx"}) {
        ObjRef<IGFont> font = Load(name);
        ASSERT_TRUE(font);
        const char16_t* text = name[6] == u'f' ? u"ALOC" : u"VABK";
        CacheCase c{"sequence", name, text, 12.0, 0.0, {-80, -10, 0}, 1.0, {0, 0}, false, false, false};
        std::vector<CacheCase> steps;
        steps.push_back(c);
        c.height = 16.0;   // size
        steps.push_back(c);
        c.angle = 0.5;     // angle
        steps.push_back(c);
        c.at = {-70.3, 2.9, 0};   // place: the same strike
        steps.push_back(c);
        c.unitsPerPixel = 0.8;    // zoom
        steps.push_back(c);
        c.centre = {5.5, -3.25};  // pan: the same strike
        steps.push_back(c);
        for (int i = 0; i < 12; ++i) {
            c.height = 9.0 + 1.5 * i;
            steps.push_back(c);
        }
        steps.push_back(steps[0]);
        steps.push_back(steps[1]);
        for (const CacheCase& s : steps) {
            SCOPED_TRACE(::testing::Message() << "height " << s.height << " angle " << s.angle << " zoom "
                                              << s.unitsPerPixel);
            ExpectSamePicture(font.Get(), s);
        }
    }
}

// Two fonts drawing the same characters at the same size keep their own
// strokes: the second font's text is its own, not the first one's.
TEST_F(StrokeCacheTest, EachFontDrawsItsOwnStrokes)
{
    ObjRef<IGFont> fnt = Load(u"cache.fnt");
    ObjRef<IGFont> shx = Load(u"cache.shx");
    ASSERT_TRUE(fnt && shx);
    const CacheCase a{"fnt", u"cache.fnt", u"A*A", 14.0, 0.0, {-60, 0, 0}, 1.0, {0, 0}, false, false, false};
    CacheCase b = a;
    b.name = "shx";
    b.font = u"cache.shx";
    const std::vector<uint32_t> first = Draw(fnt.Get(), a, true);
    ExpectSamePicture(shx.Get(), b);
    EXPECT_NE(first, Draw(shx.Get(), b, true));
    ExpectSamePicture(fnt.Get(), a);
}

} // namespace
