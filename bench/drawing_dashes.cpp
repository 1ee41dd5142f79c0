// Dashed lines on a 1920 x 1080 image through the real drawing engine and
// renderer, 100 pixels to the drawing unit, over 100,000 lines of up to
// 60 pixels scattered across it.
//
// BM_BitPatternLines draws them in the drawing's bit-pattern line style
// 0xF0F0F0F0 (32 cells over one inch at 96 dpi: dashes of 12 pixels) and
// BM_SegmentLines in its segment-length style {0.1, 0.05}; each against
// BM_DirectDashLines, drawkit's direct line style drawing the same dashes
// ({0.125, 0.125} and {0.1, 0.05} drawing units).
//
// Before measuring, each pair checks that both sides cover nearly the same
// pixels (the two stepping rules may end a line's last dash one pixel apart).
//
// BM_RectGrid4px draws the rectangular grid at its smallest drawn spacing,
// 4 pixels, over the whole image (reported, no baseline).
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <DrawGen.h>

#include "BenchDrawing.h"
#include "tables/CKvwLStyle0.h"
#include "tables/CKvwLStyle1.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr double kPixelsPerUnit = 100.0;
constexpr size_t kLines = 100000;
constexpr double kMaxLength = 0.6;
constexpr uint32_t kInk = 0xFF2040C0u;
constexpr uint32_t kPaper = 0xFFFFFFFFu;
// Share of the inked pixels the two sides may disagree on.
constexpr double kPixelSlack = 0.03;
constexpr uint32_t kGridVersion = 49;
constexpr size_t kOpenRecord = 5;

void Check(bool ok, const char* what) { BenchCheck("drawing_dashes", ok, what); }

// The drawing's grid is on.
class GridOnHeader : public BenchDrawingHeader {
public:
    using BenchDrawingHeader::BenchDrawingHeader;
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DocGetGridOn)
            return MsgParm(1);
        return BenchDrawingHeader::Msg(id, parm);
    }
};

std::vector<uint8_t> DirectPattern(std::initializer_list<float> dashes)
{
    std::vector<uint8_t> rec(kDirectLineHeader + dashes.size() * 4, 0);
    const float unit = 1.0f;
    std::memcpy(&rec[kDirectLineUnitAt], &unit, 4);
    auto n = static_cast<uint16_t>(dashes.size());
    std::memcpy(&rec[kDirectLineCountAt], &n, 2);
    size_t at = kDirectLineHeader;
    for (float d : dashes) {
        std::memcpy(&rec[at], &d, 4);
        at += 4;
    }
    return rec;
}

class Scene {
public:
    Scene() : m_scene(kWidth, kHeight, kPixelsPerUnit)
    {
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> x(0, m_scene.view.width), y(0, m_scene.view.height), d(-kMaxLength, kMaxLength);
        for (size_t i = 0; i < kLines; ++i) {
            const GPOINT2D p{x(rng), y(rng)};
            m_lines.push_back(GLINE2D{p, {p.x + d(rng), p.y + d(rng)}});
        }
        MSGS_LStyleAdd pattern{LSADD_PATTERN, u"Dashed", 0};
        auto* bits = static_cast<CKvwLStyle0*>(Doc()->Msg(MSG_LStyleAdd, &pattern));
        bits->Rec().pattern = 0xF0F0F0F0u;
        bits->Rec().validBits = 32;
        bits->Rec().repeats = 1;
        bits->Rec().scale = 1.0f;
        bits->Msg(MSG_EntDataChanged, nullptr);
        m_bits = bits;
        MSGS_LStyleAdd segments{LSADD_SEGMENTS, u"Dash", 0};
        auto* lengths = static_cast<CKvwLStyle1*>(Doc()->Msg(MSG_LStyleAdd, &segments));
        const float v[] = {0.1f, 0.05f};
        lengths->SetLengths(v, 2);
        lengths->Rec().scale = 1.0f;
        lengths->Msg(MSG_EntDataChanged, nullptr);
        m_segments = lengths;
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Every line in the table's style (or, with a record, the direct style).
    void Draw(IMObject* style, const std::vector<uint8_t>* direct)
    {
        Engine()->Msg(MSG_GPClear, MsgParm(kPaper));
        Engine()->GPSetLineColor(kInk);
        Engine()->GPSetLineWeight(0);
        if (direct)
            Engine()->Msg(MSG_GPSetLinePattern, const_cast<uint8_t*>(direct->data()));
        else
            Engine()->Msg(MSG_GPSetLineStyle, style);
        for (GLINE2D& l : m_lines)
            Engine()->Msg(MSG_GPLine2, &l);
        Engine()->Msg(MSG_GPSetLineStyle, nullptr);
        Engine()->Msg(MSG_GPSetLinePattern, nullptr);
    }
    std::vector<uint32_t> Pixels() { return m_scene.Pixels(); }
    // A rectangular grid of the given spacing, read from its record as
    // kvdrawgen writes it.
    IMObject* Grid(double spacing)
    {
        kvdrawgen::DrawingGen g(kGridVersion);
        kvdrawgen::RectGrid grid{"Fine", {0, 0, 0}, {spacing, spacing, spacing}, 1, 10, 0xFFC0C0C0, 0xFF808080,
                                 false, false, false};
        kvdrawgen::GridTable(g, kGridVersion, 1, {grid});
        const std::vector<uint8_t>& recs = g.Records();
        // The table's record, the sub-list's opening, then the grid's record.
        size_t at = ReadLE32(recs.data()) + kOpenRecord;
        MSGS_GridAdd add{GRID_RECT, u"Fine", 0, 0xFFFFFFFF};
        auto* made = static_cast<IMObject*>(Doc()->Msg(MSG_GridAdd, &add));
        MSGS_DocReadRec read{recs.data() + at, kGridVersion, nullptr};
        Check(made && made->Msg(MSG_DocReadRec, &read) == nullptr, "the grid's record does not read");
        return made;
    }
    void DrawGrid(IMObject* grid)
    {
        Engine()->Msg(MSG_GPClear, MsgParm(kPaper));
        MSGS_GridDraw m{Engine(), 0};
        grid->Msg(MSG_GridDraw, &m);
    }
    IMObject* Bits() { return m_bits; }
    IMObject* Segments() { return m_segments; }

private:
    IGeoProc* Engine() { return m_scene.engine; }
    CKvwFile* Doc() { return m_scene.Doc(); }

    BenchDrawingScene<GridOnHeader> m_scene;
    std::vector<GLINE2D> m_lines;
    IMObject* m_bits = nullptr;
    IMObject* m_segments = nullptr;
};

const std::vector<uint8_t>& DirectFor(bool bits)
{
    // 0xF0F0F0F0 over one inch at 96 dpi: four cells of 3 pixels on, four off.
    static const std::vector<uint8_t> pattern = DirectPattern({0.12f, 0.12f});
    static const std::vector<uint8_t> segments = DirectPattern({0.1f, 0.05f});
    return bits ? pattern : segments;
}

void SameDashes(Scene& scene, bool bits)
{
    scene.Draw(bits ? scene.Bits() : scene.Segments(), nullptr);
    std::vector<uint32_t> ours = scene.Pixels();
    scene.Draw(nullptr, &DirectFor(bits));
    std::vector<uint32_t> direct = scene.Pixels();
    size_t inked = 0, differ = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        inked += (ours[i] != kPaper) || (direct[i] != kPaper);
        differ += ours[i] != direct[i];
    }
    Check(inked > 0, "nothing drawn");
    Check(double(differ) <= kPixelSlack * double(inked), "the two sides draw other dashes");
}

void DashPair(benchmark::State& state, bool bits, bool direct)
{
    Scene scene;
    SameDashes(scene, bits);
    for (auto _ : state)
        scene.Draw(bits ? scene.Bits() : scene.Segments(), direct ? &DirectFor(bits) : nullptr);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLines));
}

void BM_BitPatternLines(benchmark::State& state) { DashPair(state, true, false); }
void BM_DirectBitPatternDashes(benchmark::State& state) { DashPair(state, true, true); }
void BM_SegmentLines(benchmark::State& state) { DashPair(state, false, false); }
void BM_DirectSegmentDashes(benchmark::State& state) { DashPair(state, false, true); }
BENCHMARK(BM_BitPatternLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBitPatternDashes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectSegmentDashes)->Unit(benchmark::kMillisecond);

void BM_RectGrid4px(benchmark::State& state)
{
    Scene scene;
    IMObject* grid = scene.Grid(4.0 / kPixelsPerUnit);
    scene.DrawGrid(grid);
    std::vector<uint32_t> px = scene.Pixels();
    size_t inked = 0;
    for (uint32_t p : px)
        inked += p != kPaper;
    // Every fourth row and column.
    Check(inked > px.size() / 3, "the grid draws too little");
    for (auto _ : state)
        scene.DrawGrid(grid);
}
BENCHMARK(BM_RectGrid4px)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
