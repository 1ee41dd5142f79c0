// Drawings of 100,000 linear, circular, angular or ordinate dimensions
// against one of 100,000 lines, each a v8 file of the drawing plug-in's own
// objects with their values in the shipped simplex.shx drawing font:
// opening the file (reading its image into a document), reported with its
// ratio to the lines' ("x_lines"); and the full redraw of a 1920 x 1080 view
// through the real canvas and drawing engine, reported with its ratio to a
// plain loop that sends the same engine, with the same pen width, the very
// lines, arrowheads and already formatted texts the dimensions send
// ("x_plain", the plain loop's time over the redraw's; meant to stay at 0.5
// or more).
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <DrawGen.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <set>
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
constexpr uint32_t kVersion = 49;
constexpr uint32_t kFontTableId = 50;
// The font table's third entry, after "Arial" and "smooth.fnt".
constexpr uint32_t kSimplexId = kFontTableId + 3;

enum Kind { kLines, kLinear, kCircular, kAngular, kOrdinate, kKinds };

// A style sized for a view at one world unit per pixel.
kvdrawgen::DimStyle PixelStyle()
{
    kvdrawgen::DimStyle s;
    s.txHeight = 12;
    s.arrowLength = 8;
    s.arrowHeight = 4;
    s.ldrExt = 4;
    s.ldrOfst = 2;
    return s;
}

std::vector<uint8_t> MakeDrawing(int kind)
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    DefaultFontTable(g, kVersion, kFontTableId);
    const DimStyle style = PixelStyle();
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), size(20, 80), angle(0, 6);
    uint32_t id = 100;
    for (uint32_t i = 0; i < kObjects; ++i) {
        const double cx = x(rng), cy = -y(rng), r = size(rng);
        switch (kind) {
        case kLines: g.Object(kLine2Type, id++, Line2Body(kVersion, cx, cy, cx + r, cy - r)); break;
        case kLinear: {
            LDimFields f;
            f.ox = cx;
            f.oy = cy;
            f.realdist = r;
            f.ldrlen0 = f.ldrlen1 = -10;
            g.Object(kLDim2Type, id++, LDim2Body(kVersion, style, f, ""));
            break;
        }
        case kCircular: {
            CDimFields f;
            f.origin = {cx, cy};
            f.arworg = {cx + r, cy};
            f.flags = 1;
            g.Object(kCDim2Type, id++, CDim2Body(kVersion, style, f, ""));
            break;
        }
        case kAngular: {
            ADimFields f;
            f.cx = cx;
            f.cy = cy;
            f.radius = r;
            f.start = angle(rng);
            f.sweep = 1.5;
            f.flags = 3;
            f.l0 = f.l1 = r / 2;
            g.Object(kADim2Type, id++, ADim2Body(kVersion, style, f, ""));
            break;
        }
        case kOrdinate: {
            ODimFields f;
            f.ox = cx;
            f.oy = cy;
            f.orglen = 20;
            f.ordinates = {{r / 2, 15}, {r, 10}};
            g.Object(kODim2Type, id++, ODim2Body(kVersion, style, f));
            break;
        }
        }
    }
    return g.File();
}

const std::vector<uint8_t>& Drawing(int kind)
{
    return BenchDrawingOfKind<kKinds, MakeDrawing>(kind);
}

class Services {
public:
    Services()
    {
        DbInitMasterList();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        pgp[hMetadata] = MakeMetadata();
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
        for (size_t slot : {size_t{hPaletteMgr}, size_t{hSubscribe}, size_t{hMetadata}}) {
            pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
    }

private:
    BenchCore m_core;
    IGCurve* m_curve;
    IMObject* m_fonts;
};

// Every dimension of the list and of the lists under it (the drawing's
// objects lie on its COMMON sheet), in list order.
void CollectDimensions(IMObject* list, std::vector<IMObject*>* out)
{
    auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
    for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
         c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
        const uint32_t kind = MsgU32(c->Msg(MSG_DbOType, nullptr));
        if (kind >= OBJKIND_LDIM2 && kind <= OBJKIND_ODIM2)
            out->push_back(c);
        else
            CollectDimensions(c, out);
    }
}

std::vector<IMObject*> Dimensions(CKvwFile* doc)
{
    std::vector<IMObject*> out;
    CollectDimensions(doc->DocGetEntList(), &out);
    BenchCheck("drawing_dims", out.size() == kObjects, "not every dimension found");
    return out;
}

// What a dimension sends the engine, kept to be sent again as it is: its
// lines, arcs and texts, and the heads the document's service drew for it
// (a filled head is its tip, then the two corners behind it); and the pen
// widths it drew them with, since a line with a width is an anti-aliased
// stroke and one without a plain one-pixel line.
class Capture : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_GPSetLineWeight: weights.insert(MsgU32(parm)); break;
        case MSG_GPLine2XY: lines.push_back(*static_cast<MSGS_GPLineXY2*>(parm)); break;
        case MSG_GPArc2: arcs.push_back(*static_cast<GARC2D*>(parm)); break;
        case MSG_GPFillPolygon2: {
            auto* m = static_cast<MSGS_GPPointList2*>(parm);
            const GPOINT2D tip = m->points[0];
            const GPOINT2D mid{(m->points[1].x + m->points[2].x) / 2, (m->points[1].y + m->points[2].y) / 2};
            heads.push_back({tip, std::atan2(tip.y - mid.y, tip.x - mid.x)});
            break;
        }
        case MSG_GPText2: {
            auto* m = static_cast<MSGS_GPText2*>(parm);
            texts.push_back({m->font, *m->geom, m->text, m->fillBox});
            break;
        }
        }
        return nullptr;
    }
    struct Head {
        GPOINT2D tip;
        double direction;
    };
    struct Text {
        IMObject* font;
        GTEXTGEOM geom;
        std::u16string text;
        uint8_t mask;
    };
    std::set<uint32_t> weights;
    std::vector<MSGS_GPLineXY2> lines;
    std::vector<GARC2D> arcs;
    std::vector<Head> heads;
    std::vector<Text> texts;
};

class Scene : public BenchKvwScene {
public:
    explicit Scene(int kind) : BenchKvwScene("drawing_dims", Drawing(kind), nullptr, [](CKvwFile* doc) {
        // The values in the shipped vector font, chosen as the object editor would.
        const uint32_t font = kSimplexId;
        for (IMObject* d : Dimensions(doc))
            BenchCheck("drawing_dims", MDMObjSetData(d, u"font", &font, MDT_REF66), "no font field");
    })
    {
    }
    // The same engine, after a redraw has set it up, sent the captured
    // primitives in one loop with the dimensions' one pen width: lines,
    // arcs, the document's heads, the texts.
    void PlainLoop(Capture& c)
    {
        IGeoProc* engine = Engine();
        engine->Msg(MSG_CtlBeginDraw, nullptr);
        engine->GPSetLineWeight(*c.weights.begin());
        for (MSGS_GPLineXY2& l : c.lines)
            engine->Msg(MSG_GPLine2XY, &l);
        for (GARC2D& a : c.arcs)
            engine->Msg(MSG_GPArc2, &a);
        const MSGS_ArrowStyle style{8, 4, 0};
        for (const Capture::Head& h : c.heads) {
            MSGS_DocDrawArrowHead m{engine, &style, &h.tip, h.direction};
            Doc()->Msg(MSG_DocDrawArrowHead, &m);
        }
        for (Capture::Text& t : c.texts) {
            MSGS_GPText2 m{t.font, &t.geom, t.text.c_str(), t.mask};
            engine->Msg(MSG_GPText2, &m);
        }
        engine->Msg(MSG_CtlEndDraw, nullptr);
    }
    void CaptureAll(Capture* c)
    {
        for (IMObject* d : Dimensions(Doc()))
            d->Msg(MSG_EntDraw, c);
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
    BenchOpenRounds(state, "drawing_dims", Drawing(kind), &header, kind != kLines ? &Drawing(kLines) : nullptr, "x_lines");
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

void BM_Redraw(benchmark::State& state)
{
    Services services;
    Scene scene(int(state.range(0)));
    scene.Redraw();
    BenchCheck("drawing_dims", scene.Painted(), "nothing drawn");
    Capture captured;
    scene.CaptureAll(&captured);
    BenchCheck("drawing_dims", !captured.texts.empty(), "no value drawn");
    BenchCheck("drawing_dims", captured.weights.size() == 1, "the dimensions drew with more than one pen width");
    for (auto _ : state)
        scene.Redraw();
    const double mine = SecondsPer([&] { scene.Redraw(); }, 2);
    const double plain = SecondsPer([&] { scene.PlainLoop(captured); }, 2);
    state.counters["x_plain"] = plain / mine;
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

BENCHMARK(BM_Open)->DenseRange(kLines, kKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw)->DenseRange(kLinear, kKinds - 1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
