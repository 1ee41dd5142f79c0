// Single-line texts against text field items, each a v8 file of the drawing
// plug-in's own objects in the shipped simplex.shx drawing font: the full
// redraw of a 1920 x 1080 view of 10,000 date items, which compute their
// value and measure their box again at every drawing, against one of
// 10,000 single-line texts holding the very date the items show; and
// opening (reading the image into a document) 100,000 records of either.
// The items' figures are reported with their ratio to the texts'
// ("x_texts").
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <DrawGen.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwDoc.h"
#include "BenchKvwScene.h"
#include "document/CKvwFile.h"
#include "file/DrawingReader.h"
#include "views/CKvwView.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr uint32_t kDrawn = 10000;
constexpr uint32_t kOpened = 100000;
constexpr uint32_t kVersion = 49;
constexpr uint32_t kFontTableId = 50;
// The font table's third entry, after "Arial" and "smooth.fnt".
constexpr uint16_t kSimplexId = kFontTableId + 3;
constexpr float kTextHeight = 12.0f;

enum Kind { kTexts, kItems, kKinds };

// Today's date as the services write it, the value a date item shows.
std::string Today()
{
    int64_t now = 0;
    pgp[hSystem]->Msg(MSG_SysGetTime, &now);
    ObjRef<IStr> out(MakeStr(u""));
    MSGS_SvcTimeText t{out.Get(), &now};
    pgp[hServices]->Msg(MSG_SvcDateText, &t);
    std::string date;
    for (const char16_t* c = out->StrText(); *c; ++c)
        date += static_cast<char>(*c);
    return date;
}

// A v8 drawing of `count` texts or date items scattered over the view
// (world units are pixels, y up from the image's top-left corner).
std::vector<uint8_t> MakeDrawing(int kind, uint32_t count)
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    DefaultFontTable(g, kVersion, kFontTableId);
    const std::string date = Today();
    TextStyle style;
    style.height = kTextHeight;
    style.font = kSimplexId;
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> x(0, kWidth - 100), y(kTextHeight, kHeight - 1);
    uint32_t id = 100;
    for (uint32_t i = 0; i < count; ++i) {
        const double px = x(rng), py = -y(rng);
        if (kind == kTexts)
            g.Object(kText2Type, id++, Text2Body(kVersion, px, py, style, date));
        else
            g.Object(kTxItemType, id++, TxItemBody(kVersion, 0, 0, px, py, style, ""));
    }
    return g.File();
}

const std::vector<uint8_t>& Drawing(int kind, uint32_t count)
{
    static std::vector<uint8_t> files[kKinds][2];
    std::vector<uint8_t>& file = files[kind][count == kDrawn ? 0 : 1];
    if (file.empty())
        file = MakeDrawing(kind, count);
    return file;
}

// The core objects, the palette, the curve generator, the packs with the
// shipped fonts, the font manager and the subscriptions every scene needs.
class Services {
public:
    Services()
    {
        DbInitMasterList();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        m_curve = MakeGCurve();
        pgp[hPackMgr] = MakePackMgr();
        m_fonts = MakeFontMgr();
    }
    ~Services()
    {
        m_fonts->Release();
        pgp[hPackMgr]->Release();
        pgp[hPackMgr] = nullptr;
        m_curve->Release();
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        pgp[hSubscribe]->Release();
        pgp[hSubscribe] = nullptr;
    }

private:
    BenchCore m_core;
    IGCurve* m_curve;
    IMObject* m_fonts;
};

// 10,000 texts or items open in a view on a 1920 x 1080 image, the view
// centred on them at one world unit per pixel.
class Scene : public BenchKvwScene {
public:
    explicit Scene(int kind) : BenchKvwScene("drawing_texts", Drawing(kind, kDrawn)) {}
};

bool Painted(const std::vector<uint32_t>& picture)
{
    for (uint32_t p : picture)
        if ((p & 0xFFFFFF) != 0xFFFFFF)
            return true;
    return false;
}

// Seconds per redraw of a scene, measured outside the framework's timing.
double SecondsPerRedraw(Scene& scene, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        scene.Redraw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void BM_Open(benchmark::State& state)
{
    Services services;
    const int kind = int(state.range(0));
    BenchHeader header;
    BenchOpenRounds(state, "drawing_texts", Drawing(kind, kOpened), &header, kind != kTexts ? &Drawing(kTexts, kOpened) : nullptr, "x_texts");
    state.SetItemsProcessed(int64_t(state.iterations()) * kOpened);
}

void BM_Redraw(benchmark::State& state)
{
    Services services;
    const int kind = int(state.range(0));
    auto scene = std::make_unique<Scene>(kind);
    scene->Redraw();
    const std::vector<uint32_t> picture = scene->Picture();
    BenchCheck("drawing_texts", Painted(picture), "nothing drawn");
    for (auto _ : state)
        scene->Redraw();
    if (kind != kTexts) {
        const double mine = SecondsPerRedraw(*scene, 3);
        scene.reset();
        Scene texts(kTexts);
        texts.Redraw();
        // The items show the texts' date: the two pictures are one.
        BenchCheck("drawing_texts", texts.Picture() == picture, "the items do not draw as the texts");
        state.counters["x_texts"] = mine / SecondsPerRedraw(texts, 3);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDrawn);
}

BENCHMARK(BM_Open)->DenseRange(kTexts, kItems)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw)->DenseRange(kTexts, kItems)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
