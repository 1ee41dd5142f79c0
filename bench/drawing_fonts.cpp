// Drawing-font text through the drawing engine against its own strokes.
// 10,000 characters (100 lines of 100) of the shipped .FNT and .SHX fonts
// are drawn with MSG_GPText2 into a 1920 x 1080 image: the font measures,
// places the text with the transform stack, interprets its glyphs and sends
// lines and arcs, which the engine converts and rasterizes. The baseline
// sends the very same strokes, recorded once and flattened beforehand, as
// MSG_GPLine2XY to the same engine. Compare BM_EngineText/<font> with
// BM_PreflattenedText/<font> (items per second: characters); the goal is at
// least the baseline's rate. The fonts keep their glyphs' strokes, so the
// timed draws are the warm redraws of a view; before timing, the picture
// of the cached road is held against the picture of the font's primitives
// sent through the engine one by one, and against the baseline's.
#include <drawkit.h>
#include <benchmark/benchmark.h>

#include <basekit/geometry/ITMStack.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BenchAgree.h"
#include "BenchCore.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr int kLines = 100;
constexpr int kLineChars = 100;
constexpr double kTextHeight = 8.0;
constexpr double kLineStep = 10.5;
constexpr uint32_t kBlack = 0xFF000000;
const char16_t* const kFonts[] = {u"smooth.fnt", u"simplex.shx"};

// Records the strokes a font sends, in world coordinates after the
// placement, each arc and polyline as its segments.
class StrokeRecorder : public IGeoProc {
public:
    StrokeRecorder() : m_tm(MakeTMStack()) {}
    ~StrokeRecorder() override { m_tm->Release(); }
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GPGetTMStack: return m_tm;
        case MSG_GPLine2XY: {
            auto* l = static_cast<MSGS_GPLineXY2*>(parm);
            Add({l->x1, l->y1}, {l->x2, l->y2});
            return nullptr;
        }
        case MSG_GPPolyline2: {
            auto* m = static_cast<MSGS_GPPointList2*>(parm);
            for (uint32_t i = 1; i < m->count; ++i)
                Add(m->points[i - 1], m->points[i]);
            return nullptr;
        }
        case MSG_GPArc2: {
            // Flattened as the engine flattens a circle: 64 segments a turn.
            auto* a = static_cast<GARC2D*>(parm);
            constexpr int kSteps = 64;
            const int n = std::max(1, int(kSteps * std::abs(a->sweep) / 6.283185307));
            GPOINT2D prev{a->center.x + a->radius * std::cos(a->start), a->center.y + a->radius * std::sin(a->start)};
            for (int i = 1; i <= n; ++i) {
                const double t = a->start + a->sweep * i / n;
                GPOINT2D p{a->center.x + a->radius * std::cos(t), a->center.y + a->radius * std::sin(t)};
                Add(prev, p);
                prev = p;
            }
            return nullptr;
        }
        }
        return nullptr;
    }
    std::vector<MSGS_GPLineXY2> lines;

private:
    void Add(GPOINT2D a, GPOINT2D b)
    {
        m_tm->Msg(MSG_TMXformP2, &a);
        m_tm->Msg(MSG_TMXformP2, &b);
        lines.push_back({a.x, a.y, b.x, b.y});
    }
    ITMStack* m_tm;
};

// Passes every message on to the engine, which then cannot hand the font
// its cached strokes: the font's primitives go through the engine one by one.
class PassOn : public IGeoProc {
public:
    explicit PassOn(IGeoProc* to) : m_to(to) {}
    void* Msg(uint32_t id, void* parm) override { return m_to->Msg(id, parm); }

private:
    IGeoProc* m_to;
};

// The engine on a white 1920 x 1080 image in a flat top view of one world
// unit per pixel, the packs with the shipped fonts, and the font manager.
class FontCanvas {
public:
    FontCanvas()
    {
        pgp[hGCurve] = MakeGCurve();
        pgp[hPackMgr] = MakePackMgr();
        m_fonts = MakeFontMgr();
        m_image = MakeImage(kWidth, kHeight);
        Clear();
        m_draw = MakeDraw(m_image);
        m_engine = MakeGDraw(nullptr);
        int32_t rect[4] = {0, 0, kWidth - 1, kHeight - 1};
        m_engine->GPSetDevice(m_draw, rect, 96, 96);
        GEXT3 box{{0, -double(kHeight), 0}, {double(kWidth), 0, 0}};
        MSGS_GPStdView m{12, &box, 0};
        m_engine->Msg(MSG_GPStdView, &m);
        m_engine->GPSetLineColor(kBlack);
        m_draw->DrawNoAntiAlias();
        const std::u16string alphabet = u"The quick brown fox jumps over the lazy dog 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ.,;:!?()+-*/=";
        for (int i = 0; i < kLines; ++i) {
            std::u16string line;
            for (int k = 0; k < kLineChars; ++k)
                line += alphabet[size_t(i * 7 + k) % alphabet.size()];
            m_texts.push_back(line);
        }
    }
    ~FontCanvas()
    {
        m_engine->Release();
        m_draw->Release();
        m_image->Release();
        m_fonts->Release();
        pgp[hPackMgr]->Release();
        pgp[hPackMgr] = nullptr;
        pgp[hGCurve]->Release();
        pgp[hGCurve] = nullptr;
    }
    IGFont* Font(const char16_t* name)
    {
        return AsView<IGFont>(static_cast<IMObject*>(m_fonts->Msg(MSG_FontMgrLoad, const_cast<char16_t*>(name))));
    }
    static GTEXTGEOM Geom(int line)
    {
        GTEXTGEOM g{};
        g.height = kTextHeight;
        g.widthFactor = 1.0;
        g.orient = QROT{1, 0, 0, 0};
        g.insertPt = GPOINT3D{4.0, -kLineStep * (line + 1), 0.0};
        return g;
    }
    void DrawText(IGFont* font, IGeoProc* gp)
    {
        for (int i = 0; i < kLines; ++i) {
            GTEXTGEOM g = Geom(i);
            MSGS_GPText2 m{font, &g, m_texts[size_t(i)].c_str(), 0};
            gp->Msg(MSG_GPText2, &m);
        }
    }
    void Record(IGFont* font, StrokeRecorder* rec)
    {
        for (int i = 0; i < kLines; ++i) {
            GTEXTGEOM g = Geom(i);
            font->FontDraw2(rec, &g, m_texts[size_t(i)].c_str());
        }
    }
    IGeoProc* Engine() const { return m_engine; }
    void Clear()
    {
        IMGBITS* b = m_image->ImgGetBits();
        std::fill(b->pixels, b->pixels + size_t(kWidth) * kHeight, 0xFFFFFFFFu);
    }
    std::vector<uint32_t> Picture() const
    {
        const IMGBITS* b = m_image->ImgGetBits();
        return std::vector<uint32_t>(b->pixels, b->pixels + size_t(kWidth) * kHeight);
    }

private:
    BenchCore m_core;
    IMObject* m_fonts;
    IImage* m_image;
    IDraw* m_draw;
    IGeoProc* m_engine;
    std::vector<std::u16string> m_texts;
};

// The three pictures of the text: the engine's (from the font's cache), the
// font's primitives one by one, and the pre-flattened strokes. The cached
// road may move a stroke's end by a pixel where it lies on a pixel boundary
// to within the last bit of a sum; the baseline's arcs are flattened by the
// recorder's own count. Empty when they agree.
std::string PicturesDisagree(FontCanvas& c, IGFont* font)
{
    c.DrawText(font, c.Engine());
    const std::vector<uint32_t> cached = c.Picture();
    c.Clear();
    PassOn passOn(c.Engine());
    c.DrawText(font, &passOn);
    const std::vector<uint32_t> primitives = c.Picture();
    c.Clear();
    StrokeRecorder rec;
    c.Record(font, &rec);
    for (MSGS_GPLineXY2& l : rec.lines)
        c.Engine()->Msg(MSG_GPLine2XY, &l);
    const std::vector<uint32_t> flattened = c.Picture();
    c.Clear();
    const BenchView ours = PlainView(cached.data(), kWidth, kHeight);
    std::string d = Disagreement(ours, PlainView(primitives.data(), kWidth, kHeight), BenchTolerance{0, 0.001, 1});
    if (!d.empty())
        return "against the primitives: " + d;
    d = Disagreement(ours, PlainView(flattened.data(), kWidth, kHeight), BenchTolerance{0, 0.02, 1});
    return d.empty() ? d : "against the pre-flattened strokes: " + d;
}

void BM_EngineText(benchmark::State& state)
{
    FontCanvas c;
    IGFont* font = c.Font(kFonts[state.range(0)]);
    if (!BenchAgrees(state, PicturesDisagree(c, font))) {
        font->Release();
        return;
    }
    for (auto _ : state)
        c.DrawText(font, c.Engine());
    font->Release();
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines * kLineChars);
}

void BM_PreflattenedText(benchmark::State& state)
{
    FontCanvas c;
    IGFont* font = c.Font(kFonts[state.range(0)]);
    StrokeRecorder rec;
    c.Record(font, &rec);
    font->Release();
    state.counters["strokes"] = double(rec.lines.size());
    for (auto _ : state)
        for (MSGS_GPLineXY2& l : rec.lines)
            c.Engine()->Msg(MSG_GPLine2XY, &l);
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines * kLineChars);
}

} // namespace

// Argument 0: smooth.fnt, 1: simplex.shx.
BENCHMARK(BM_EngineText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreflattenedText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
