// One filled plane spline polygon of 10^4 nodes against one filled polygon
// of the very points its outline flattens to (about 16 a node), each the
// only object of a v8 drawing of the drawing plug-in: redrawing the whole
// 1920 x 1080 view through the real canvas and drawing engine. The spline
// polygon asks the curve object for its outline at every drawing; the
// polygon draws its stored points (given to it in memory: a file's count
// of corners cannot hold them). The goal: the spline polygon's redraw at
// most 1.3 times the polygon's ("x_polygon"). The outline's length is
// reported ("outline_points"). The making of the drawings is not timed.
#include <benchmark/benchmark.h>
#include <drawkit.h>
#include <panekit.h>

#include <DrawGen.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwDoc.h"
#include "BenchKvwScene.h"
#include "document/CKvwFile.h"
#include "entities/polys/CKvwPoly2.h"
#include "entities/splines/CKvwSPoly2.h"
#include "views/CKvwView.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr uint32_t kVersion = 49;
constexpr uint32_t kFillTableId = 50;
constexpr int kNodes = 10000;
constexpr double kTurn = 6.283185307179586;

// The nodes on a wavy ring about the view's centre (world units are
// pixels, y up from the image's top-left corner).
std::vector<kvdrawgen::Node2> RingNodes()
{
    std::vector<kvdrawgen::Node2> nodes;
    nodes.reserve(kNodes);
    for (int i = 0; i < kNodes; ++i) {
        const double a = kTurn * double(i) / kNodes;
        const double r = 400.0 + 60.0 * std::sin(double(i) * 0.37);
        nodes.push_back({kWidth / 2.0 + r * std::cos(a), -kHeight / 2.0 + r * std::sin(a)});
    }
    return nodes;
}

std::vector<uint8_t> SplineDrawing()
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    DefaultFillTable(g, kVersion, kFillTableId);
    const CurveFields ring{2, 0, 0.0, double(kNodes)};
    g.FilledObject(kSPoly2Type, 100, SPoly2Body(kVersion, ring, RingNodes()), CurvesFill(kVersion));
    return g.File();
}

// A filled triangle, whose corners the scene replaces with the outline
// (the file's count cannot hold so many).
std::vector<uint8_t> PolygonDrawing()
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    DefaultFillTable(g, kVersion, kFillTableId);
    const std::vector<Node2> corners{{100, -100}, {200, -100}, {150, -200}};
    g.FilledObject(Poly2Type(kVersion), 100, Poly2Body(kVersion, corners), CurvesFill(kVersion));
    return g.File();
}

// The core objects, the palette, the curve generator (in its slot: the
// spline polygon flattens its outline with it) and the subscriptions every
// scene needs.
class Services {
public:
    Services()
    {
        DbInitMasterList();
        pgp[hPaletteMgr] = MakePaletteMgr();
        pgp[hSubscribe] = MakeSubscribe(nullptr);
        pgp[hGCurve] = m_curve = MakeGCurve();
    }
    ~Services()
    {
        pgp[hGCurve] = nullptr;
        m_curve->Release();
        pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        pgp[hSubscribe]->Release();
        pgp[hSubscribe] = nullptr;
    }

private:
    BenchCore m_core;
    IGCurve* m_curve;
};

// A drawing open in a view on a 1920 x 1080 image, centred on the view's
// middle at one world unit per pixel.
class Scene : public BenchKvwScene {
public:
    explicit Scene(const std::vector<uint8_t>& file) : BenchKvwScene("spline_polygon", file) {}

    // The drawing's one polygon takes the points as its corners, the
    // first repeated to close it.
    bool SetCorners(const std::vector<kvdrawgen::Node2>& corners)
    {
        auto* poly = Find<CKvwPoly2>(List());
        IArray* list = poly ? poly->NodeList() : nullptr;
        if (!list || corners.empty())
            return false;
        list->ArrayClear();
        for (const kvdrawgen::Node2& c : corners) {
            const GPOINT2D p{c.x, c.y};
            list->ArrayAppend(&p, 1);
        }
        const GPOINT2D closing{corners[0].x, corners[0].y};
        list->ArrayAppend(&closing, 1);
        poly->Msg(MSG_EntDataChanged, nullptr);
        return list->ArrayCount() == corners.size() + 1;
    }
    // The outline the drawing's one spline polygon draws, empty when there
    // is none.
    std::vector<kvdrawgen::Node2> Outline()
    {
        std::vector<kvdrawgen::Node2> points;
        auto* poly = Find<CKvwSPoly2>(List());
        IArray* list = poly ? poly->Outline() : nullptr;
        if (!list)
            return points;
        const auto* p = static_cast<const GPOINT2D*>(list->ArrayData());
        for (uint32_t i = 0, n = list->ArrayCount(); p && i < n; ++i)
            points.push_back({p[i].x, p[i].y});
        list->Release();
        return points;
    }

private:
    IMObject* List() { return static_cast<IMObject*>(Doc()->Msg(MSG_DocGetEntList, nullptr)); }
    // The first object of the class in the list or the lists under it (the
    // drawing's objects lie on its COMMON sheet).
    template <class T>
    static T* Find(IMObject* list)
    {
        if (!list)
            return nullptr;
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            if (auto* found = dynamic_cast<T*>(c))
                return found;
            if (T* below = Find<T>(c))
                return below;
        }
        return nullptr;
    }
};

double SecondsPerRedraw(Scene& scene, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        scene.Redraw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void BM_SplinePolygonRedraw(benchmark::State& state)
{
    Services services;
    auto spline = std::make_unique<Scene>(SplineDrawing());
    const std::vector<kvdrawgen::Node2> outline = spline->Outline();
    BenchCheck("spline_polygon", outline.size() > size_t(kNodes), "the spline polygon has no outline");
    spline->Redraw();
    BenchCheck("spline_polygon", spline->Painted(), "nothing drawn");
    for (auto _ : state)
        spline->Redraw();
    const double mine = SecondsPerRedraw(*spline, 5);
    spline.reset();
    Scene polygon(PolygonDrawing());
    BenchCheck("spline_polygon", polygon.SetCorners(outline), "the polygon did not take the outline");
    polygon.Redraw();
    BenchCheck("spline_polygon", polygon.Painted(), "the polygon drew nothing");
    state.counters["x_polygon"] = mine / SecondsPerRedraw(polygon, 5);
    state.counters["outline_points"] = double(outline.size());
}
BENCHMARK(BM_SplinePolygonRedraw)->Unit(benchmark::kMillisecond);

void BM_PolygonOfOutlineRedraw(benchmark::State& state)
{
    Services services;
    std::vector<kvdrawgen::Node2> outline;
    {
        Scene spline(SplineDrawing());
        outline = spline.Outline();
    }
    Scene polygon(PolygonDrawing());
    BenchCheck("spline_polygon", polygon.SetCorners(outline), "the polygon did not take the outline");
    polygon.Redraw();
    BenchCheck("spline_polygon", polygon.Painted(), "the polygon drew nothing");
    for (auto _ : state)
        polygon.Redraw();
    state.counters["outline_points"] = double(outline.size());
}
BENCHMARK(BM_PolygonOfOutlineRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
