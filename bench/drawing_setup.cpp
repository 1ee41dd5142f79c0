// Drawing set-up: 100,000 2-D lines of a drawing each sent MSG_EntDraw with
// a processor that does nothing, so what is measured is the object's own
// part of drawing: its set-up (entity, document, palette table, weight,
// line style by id, colours through the palette, fill) and its one line.
// Against BM_PlainSetupLoop, a plain loop over the same property blocks
// making the same look-ups (the line style in an id index, the colour in the
// palette) and handing the same line to a function that keeps it.
// Goal: at least 0.5x of the plain loop.
#include <drawkit.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchCore.h"
#include "BenchDrawing.h"
#include "entities/geom/CKvwLine2.h"
#include "file/DefaultTables.h"

namespace {

constexpr uint32_t kObjects = 100000;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "drawing_setup: %s\n", what);
        std::abort();
    }
}

// A processor that answers every message with 0 and keeps the lines.
class NullProcessor : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GPLine2XY) {
            ++lines;
            sum += static_cast<const MSGS_GPLineXY2*>(parm)->x2;
        }
        return nullptr;
    }
    uint64_t lines = 0;
    double sum = 0;
};

// What the plain loop reads of one object.
struct PlainLine {
    const uint32_t* props;
    double x1, y1, x2, y2;
};

struct PlainOut {
    uint64_t lines = 0;
    double sum = 0;
};

[[gnu::noinline]] void PlainKeep(PlainOut* out, const void* style, uint32_t weight, uint32_t color, const MSGS_GPLineXY2& l)
{
    benchmark::DoNotOptimize(style);
    benchmark::DoNotOptimize(weight);
    benchmark::DoNotOptimize(color);
    ++out->lines;
    out->sum += l.x2;
}

// A drawing of kObjects lines in the drawing's "Solid" line style, with the
// palette manager in its slot as the program has it.
class SetupScene {
public:
    SetupScene()
    {
        pgp[hPaletteMgr] = MakePaletteMgr();
        MakeDefaultTables(d.doc);
        solid = MsgU32(d.doc->Msg(MSG_LStyleGetSolidId, nullptr));
        auto* list = static_cast<IMObject*>(d.doc->Msg(MSG_DocGetEntList, nullptr));
        lines.reserve(kObjects);
        plain.reserve(kObjects);
        for (uint32_t i = 0; i < kObjects; ++i) {
            auto* line = new CKvwLine2(d.doc, list);
            double x = static_cast<double>(i % 1000);
            double y = static_cast<double>(i / 1000);
            MSGS_EntSetPoint2 p1{0, 0, {x, y}};
            MSGS_EntSetPoint2 p2{1, 0, {x + 1.5, y - 0.5}};
            line->Msg(MSG_EntSetPoint2, &p1);
            line->Msg(MSG_EntSetPoint2, &p2);
            line->Props()[ENTPROP_LSTYLE] = solid;
            line->Props()[ENTPROP_COLOR] = 1 + i % 7;   // palette entries
            lines.push_back(line);
            plain.push_back({line->Props(), x, y, x + 1.5, y - 0.5});
        }
        index = MakeIndex(256, 256);
        uint32_t styleId = solid;
        index->IndexAdd(styleId, d.doc->Msg(MSG_IndexGet, MsgParm(styleId)));
    }
    ~SetupScene()
    {
        index->Release();
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
    }
    SetupScene(const SetupScene&) = delete;
    SetupScene& operator=(const SetupScene&) = delete;

    void DrawAll(NullProcessor* gp)
    {
        for (IMObject* line : lines)
            line->Msg(MSG_EntDraw, gp);
    }

    // Per object what the set-up looks up and what the line is.
    void PlainAll(PlainOut* out)
    {
        IMObject* pal = pgp[hPaletteMgr];
        for (const PlainLine& l : plain) {
            const uint32_t* props = l.props;
            void* style = index->IndexGet(props[ENTPROP_LSTYLE]);
            if (props[ENTPROP_LSTYLE] == solid)
                style = nullptr;
            uint32_t color = MsgU32(pal->Msg(MSG_PalResolve, MsgParm(props[ENTPROP_COLOR])));
            PlainKeep(out, style, props[ENTPROP_WEIGHT], color, MSGS_GPLineXY2{l.x1, l.y1, l.x2, l.y2});
        }
    }

    BenchCore core;
    BenchDrawing<> d;
    uint32_t solid = 0;
    std::vector<CKvwLine2*> lines;
    std::vector<PlainLine> plain;
    IIndex* index = nullptr;
};

// Both sides hand over every line with the same ends.
void CheckSame(SetupScene& s)
{
    NullProcessor gp;
    s.DrawAll(&gp);
    PlainOut out;
    s.PlainAll(&out);
    Check(gp.lines == kObjects && out.lines == kObjects, "a line was not drawn");
    Check(gp.sum == out.sum, "the lines differ");
}

void BM_SetupAndLine(benchmark::State& state)
{
    SetupScene s;
    CheckSame(s);
    NullProcessor gp;
    for (auto _ : state) {
        s.DrawAll(&gp);
        benchmark::DoNotOptimize(gp.lines);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kObjects);
}
BENCHMARK(BM_SetupAndLine)->Unit(benchmark::kMillisecond);

void BM_PlainSetupLoop(benchmark::State& state)
{
    SetupScene s;
    CheckSame(s);
    PlainOut out;
    for (auto _ : state) {
        s.PlainAll(&out);
        benchmark::DoNotOptimize(out.lines);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kObjects);
}
BENCHMARK(BM_PlainSetupLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
