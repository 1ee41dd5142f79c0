// Drawings of 100,000 three-line multi-line texts, 100,000 labelled diagram
// shapes or 100,000 shape links (between 1,000 shapes), against one of
// 100,000 lines, each a v8 file: opening the file, reported with its ratio
// to the lines' ("x_lines"); the full redraw of a 1920 x 1080 view through
// the real canvas and drawing engine, reported with its ratio to the lines'
// redraw ("x_lines") and, for the texts, to a plain loop that sends the
// same engine the very text calls the texts send ("x_plain", the plain
// loop's time over the redraw's; meant to stay at 0.8 or more). And a chain
// of 10,000 shapes joined by links: moving one shape and redrawing, against
// the redraw alone ("x_redraw", meant to stay at 1.2 or less).
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <DrawGen.h>

#include <chrono>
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
constexpr uint32_t kObjects = 100000;
constexpr uint32_t kLinkedShapes = 1000;
constexpr uint32_t kChain = 10000;
constexpr uint32_t kVersion = 49;
constexpr uint32_t kFontTableId = 50;
// The font table's first entry: a TrueType face.
constexpr uint32_t kFaceId = kFontTableId + 1;

enum Kind { kLines, kTexts, kShapes, kLinks, kKinds };

std::vector<uint8_t> MakeDrawing(int kind)
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    DefaultFontTable(g, kVersion, kFontTableId);
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), size(20, 80);
    uint32_t id = 100;
    std::vector<std::pair<uint32_t, GShapeFields>> shapes;
    const uint32_t count = kind == kLinks ? kLinkedShapes : kObjects;
    for (uint32_t i = 0; i < count; ++i) {
        const double cx = x(rng), cy = -y(rng), r = size(rng);
        switch (kind) {
        case kLines: g.Object(kLine2Type, id++, Line2Body(kVersion, cx, cy, cx + r, cy - r)); break;
        case kTexts: {
            MTextFields f;
            f.x = cx;
            f.y = cy;
            f.width = 3 * r;
            f.height = r;
            f.textHeight = 12;
            f.font = kFaceId;
            g.Object(kMTextType, id++, MTextBody(kVersion, f, "Wall\nDoor " + std::to_string(i) + "\nWindow"));
            break;
        }
        default: {
            GShapeFields f;
            f.cx = cx;
            f.cy = cy;
            f.width = 2 * r;
            f.height = r;
            f.textHeight = 12;
            f.font = kFaceId;
            f.kind = static_cast<uint16_t>(i % 7);
            f.shadow = i % 2;
            g.FilledObject(kGShapeType, id, GShapeBody(kVersion, f, "Step " + std::to_string(i)), FillFields{});
            shapes.push_back({id++, f});
            break;
        }
        }
    }
    if (kind == kLinks) {
        for (uint32_t i = 0; i < kObjects; ++i) {
            const auto& [a, fa] = shapes[i % kLinkedShapes];
            const auto& [b, fb] = shapes[(i * 7 + 1) % kLinkedShapes];
            GSLinkFields f;
            f.type = static_cast<uint8_t>(i % 3);
            g.Object(kGSLinkType, id++, GSLinkBody(f));
            g.Open();
            g.Raw(LinkRefRecord(id++, 1, a, 0, fa.cx, fa.cy - fa.height / 2));
            g.Raw(LinkRefRecord(id++, 2, b, 1, fb.cx, fb.cy + fb.height / 2));
            g.Close();
        }
    }
    return g.File();
}

const std::vector<uint8_t>& Drawing(int kind)
{
    static std::vector<uint8_t> files[kKinds + 1];
    if (files[kind].empty())
        files[kind] = kind == kKinds ? kvdrawgen::DiagramDrawing(kChain) : MakeDrawing(kind);
    return files[kind];
}

class Services : public BenchKvwServices {
public:
    Services() : BenchKvwServices(kCurves | kFonts) {}
};

// The text calls the texts send, kept to be sent again as they are.
class Capture : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GPFontText2) {
            auto* m = static_cast<MSGS_GPFontText2*>(parm);
            texts.push_back({m->font, m->height, IStrRef(m->text), {m->rect[0], m->rect[1], m->rect[2], m->rect[3]},
                             m->layoutMode});
        } else if (id == MSG_GPSetTextColor) {
            color = MsgU32(parm);
        }
        return nullptr;
    }
    static IStr* IStrRef(IStr* s)
    {
        return MakeStr(s ? s->StrText() : u"");
    }
    ~Capture() override
    {
        for (Text& t : texts)
            t.text->Release();
    }
    struct Text {
        IMObject* font;
        double height;
        IStr* text;
        double rect[4];
        uint32_t layout;
    };
    std::vector<Text> texts;
    uint32_t color = 0;
};

class Scene : public BenchKvwScene {
public:
    explicit Scene(int kind) : BenchKvwScene("drawing_diagrams", Drawing(kind)) {}
    void PlainLoop(Capture& c)
    {
        IGeoProc* engine = Engine();
        engine->Msg(MSG_CtlBeginDraw, nullptr);
        engine->GPSetTextColor(c.color);
        for (Capture::Text& t : c.texts) {
            MSGS_GPFontText2 m{t.font, t.height, t.text, t.rect, 0, nullptr, nullptr, nullptr, t.layout};
            engine->Msg(MSG_GPFontText2, &m);
        }
        engine->Msg(MSG_CtlEndDraw, nullptr);
    }
};

template <class Fn>
double SecondsPer(Fn fn, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void BM_Open(benchmark::State& state)
{
    Services services;
    const int kind = int(state.range(0));
    BenchHeader header;
    BenchOpenRounds(state, "drawing_diagrams", Drawing(kind), &header, kind != kLines ? &Drawing(kLines) : nullptr, "x_lines");
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

void BM_Redraw(benchmark::State& state)
{
    Services services;
    const int kind = int(state.range(0));
    Scene scene(kind);
    scene.Redraw();
    BenchCheck("drawing_diagrams", scene.Painted(), "nothing drawn");
    for (auto _ : state)
        scene.Redraw();
    const double mine = SecondsPer([&] { scene.Redraw(); }, 2);
    {
        Scene lines(kLines);
        lines.Redraw();
        state.counters["x_lines"] = mine / SecondsPer([&] { lines.Redraw(); }, 2);
    }
    if (kind == kTexts) {
        Capture captured;
        for (IMObject* t : scene.Objects(OBJKIND_MTEXT))
            t->Msg(MSG_EntDraw, &captured);
        BenchCheck("drawing_diagrams", captured.texts.size() == kObjects, "not every text drawn");
        const double plain = SecondsPer([&] { scene.PlainLoop(captured); }, 2);
        state.counters["x_plain"] = plain / mine;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

// One shape in the middle of the chain moved and the view redrawn, against
// the redraw alone.
void BM_MoveInChain(benchmark::State& state)
{
    Services services;
    Scene scene(kKinds);
    const std::vector<IMObject*> shapes = scene.Objects(OBJKIND_GSHAPE);
    BenchCheck("drawing_diagrams", shapes.size() >= kChain, "the chain did not open");
    IMObject* moved = shapes[shapes.size() / 2];
    TMATD step{};
    TMIdentity(&step);
    TMTran(&step, 0.0, 0.5, 0.0);
    TMATD back{};
    TMIdentity(&back);
    TMTran(&back, 0.0, -0.5, 0.0);
    scene.Redraw();
    bool up = true;
    auto moveAndRedraw = [&] {
        moved->Msg(MSG_EntTransform, up ? &step : &back);
        up = !up;
        scene.Redraw();
    };
    for (auto _ : state)
        moveAndRedraw();
    const double both = SecondsPer(moveAndRedraw, 4);
    const double redraw = SecondsPer([&] { scene.Redraw(); }, 4);
    state.counters["x_redraw"] = both / redraw;
}

BENCHMARK(BM_Open)->DenseRange(kLines, kKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw)->DenseRange(kTexts, kKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MoveInChain)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

BENCHMARK_MAIN();
