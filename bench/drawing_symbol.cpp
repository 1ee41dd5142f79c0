// A symbol fill over a 1920 x 1080 image through the real drawing engine and
// renderer, 100 pixels to the drawing unit: about 10,000 copies of a
// definition of 10 drawing lines (a small star in a 0.15-unit cell) on a
// 0.19 x 0.11 grid, each copy drawn by the definition's own lines under the
// copy's transform.
//
// BM_SymbolFill fills the whole image with the style; BM_PretransformedLines
// sends the same lines, transformed once beforehand to where each copy puts
// them, as MSG_GPLine2XY with no model transform. The goal: the fill takes
// no more than 1 / 0.5 of the time of the lines alone. Before measuring,
// both sides are checked to ink the same pixels.
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchDrawing.h"
#include "base/CKvwEntity.h"
#include "entities/geom/CKvwLine2.h"
#include "fills/CKvwFStyle5.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr double kPixelsPerUnit = 100.0;
constexpr uint32_t kPaper = 0xFFFFFFFFu;
constexpr int kDefinitionLines = 10;

void Check(bool ok, const char* what) { BenchCheck("drawing_symbol", ok, what); }

// A symbol definition in the drawing's definition list: an origin point and
// drawing lines in its sub-list.
class StarDefinition : public CKvwEntity {
public:
    explicit StarDefinition(IMObject* doc) : CKvwEntity(doc, nullptr)
    {
        static_cast<IMObject*>(doc->Msg(MSG_DocGetSymDefList, nullptr))->Msg(MSG_DbAppend, this);
        doc->Msg(MSG_DocAssignId, this);
        // Ten spokes of a star about the cell's middle, of two lengths.
        for (int i = 0; i < kDefinitionLines; ++i) {
            double a = 2.0 * M_PI * i / kDefinitionLines;
            double r = i % 2 ? 0.04 : 0.07;
            auto* line = new CKvwLine2(doc, this);
            MSGS_EntSetPoint2 p1{0, 0, {0.075, 0.075}};
            MSGS_EntSetPoint2 p2{1, 0, {0.075 + r * std::cos(a), 0.075 + r * std::sin(a)}};
            line->Msg(MSG_EntSetPoint2, &p1);
            line->Msg(MSG_EntSetPoint2, &p2);
        }
    }
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_EntGetInfo) {
            auto* m = static_cast<MSGS_EntGetInfo*>(parm);
            if (m->code != EGI_ORG_PT)
                return nullptr;
            *static_cast<GPOINT3D*>(m->out) = GPOINT3D{0, 0, 0};
            return MsgParm(1);
        }
        return CKvwEntity::Msg(id, parm);
    }
    uint32_t Id() { return MsgU32(Msg(MSG_DbId, nullptr)); }
};

// Passes everything to the real engine and keeps each line it is sent,
// moved by the transform it is drawn under.
class CopyRecorder : public IGeoProc {
public:
    explicit CopyRecorder(IGeoProc* real) : m_real(real) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GPLine2XY) {
            auto l = *static_cast<MSGS_GPLineXY2*>(parm);
            auto* stack = static_cast<IMObject*>(m_real->GPGetTMStack());
            GPOINT2D a{l.x1, l.y1};
            GPOINT2D b{l.x2, l.y2};
            stack->Msg(MSG_TMXformP2, &a);
            stack->Msg(MSG_TMXformP2, &b);
            lines.push_back(MSGS_GPLineXY2{a.x, a.y, b.x, b.y});
            colors.push_back(m_real->GPGetLineColor());
        }
        if (id == MSG_GPSetLineWeight)
            weights.push_back(parm);
        if (id == MSG_GPSetLineStyle)
            styles.push_back(parm);
        return m_real->Msg(id, parm);
    }
    std::vector<MSGS_GPLineXY2> lines;
    std::vector<uint32_t> colors;
    // What the definition's lines set up before drawing.
    std::vector<void*> weights;
    std::vector<void*> styles;

private:
    IGeoProc* m_real;
};

class SymbolScene {
public:
    SymbolScene() : m_scene(kWidth, kHeight, kPixelsPerUnit)
    {
        auto* def = new StarDefinition(m_scene.Doc());
        MSGS_FStyleAdd add{FSTYLE_SYMBOL, u"Stars", 0};
        auto* style = static_cast<CKvwFStyle5*>(m_scene.Doc()->Msg(MSG_FStyleAdd, &add));
        Check(style != nullptr, "no symbol style");
        style->Rec().symbolId = def->Id();
        style->Rec().xStep = 0.19;
        style->Rec().yStep = 0.11;
        style->Rec().xScale = 1.0;
        style->Rec().yScale = 1.0;
        m_style = style;
    }
    SymbolScene(const SymbolScene&) = delete;
    SymbolScene& operator=(const SymbolScene&) = delete;

    void Clear()
    {
        Engine()->Msg(MSG_GPClear, MsgParm(kPaper));
        Engine()->GPSetLineWeight(0);
    }
    void Fill(IGeoProc* through)
    {
        MSGS_FStyleFill m{through, m_scene.box};
        m_style->Msg(MSG_FStyleFill, &m);
    }
    void Fill() { Fill(Engine()); }
    // The colour and weight the replayed lines are drawn in.
    void SetPen(uint32_t color, uint32_t weight)
    {
        m_color = color;
        m_weight = weight;
    }
    void Replay(std::vector<MSGS_GPLineXY2>& lines)
    {
        Engine()->GPSetLineColor(m_color);
        Engine()->GPSetLineWeight(m_weight);
        for (MSGS_GPLineXY2& l : lines)
            Engine()->Msg(MSG_GPLine2XY, &l);
    }
    IGeoProc* Engine() { return m_scene.engine; }
    std::vector<uint32_t> Pixels() { return m_scene.Pixels(); }

private:
    BenchDrawingScene<> m_scene;
    IMObject* m_style = nullptr;
    uint32_t m_color = 0;
    uint32_t m_weight = 0;
};

// The lines the copies send, moved to where each copy puts them, with both
// sides' pixels checked equal. The replay draws in the one colour and line
// weight the definition's lines were drawn in.
std::vector<MSGS_GPLineXY2> Pretransformed(SymbolScene& scene)
{
    CopyRecorder rec(scene.Engine());
    scene.Clear();
    scene.Fill(&rec);
    std::vector<uint32_t> filled = scene.Pixels();
    Check(rec.lines.size() >= 10000 * kDefinitionLines / 2, "the fill drew too few copies");
    Check(rec.lines.size() % kDefinitionLines == 0, "a copy drew part of the definition");
    uint32_t ink = rec.colors.front();
    for (uint32_t c : rec.colors)
        Check(c == ink, "the copies were drawn in more than one colour");
    Check(!rec.weights.empty(), "the lines set no line weight");
    for (void* w : rec.weights)
        Check(w == rec.weights.front(), "the copies were drawn in more than one weight");
    for (void* st : rec.styles)
        Check(st == nullptr, "the copies were drawn in a line style");
    scene.SetPen(ink, MsgU32(rec.weights.front()));
    scene.Clear();
    scene.Replay(rec.lines);
    Check(filled == scene.Pixels(), "the pre-transformed lines ink other pixels");
    return rec.lines;
}

void BM_SymbolFill(benchmark::State& state)
{
    SymbolScene scene;
    std::vector<MSGS_GPLineXY2> lines = Pretransformed(scene);
    for (auto _ : state) {
        scene.Clear();
        scene.Fill();
    }
    state.counters["copies"] = static_cast<double>(lines.size() / kDefinitionLines);
}

void BM_PretransformedLines(benchmark::State& state)
{
    SymbolScene scene;
    std::vector<MSGS_GPLineXY2> lines = Pretransformed(scene);
    for (auto _ : state) {
        scene.Clear();
        scene.Replay(lines);
    }
    state.counters["copies"] = static_cast<double>(lines.size() / kDefinitionLines);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}

BENCHMARK(BM_SymbolFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PretransformedLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
