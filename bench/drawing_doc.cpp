// The drawing document's own share of opening and saving a drawing of one
// million 2-D lines (v8): opened through MSG_DocOpen beside the bare file
// reader on the same file, and saved through MSG_DocSaveAs beside the bare
// writer (both: the image, the purge, the write and the fsync of the safe
// save). Goal: each under 1 s on one core, and the document adds at most
// 5 % to the bare reader and writer. Counters: "doc_MB" what the opened
// document holds, "peak_MB" the highest resident memory above the process's
// before the step.
//
// BM_OpenShare and BM_SaveShare measure the share itself: in one process the
// two roads run in turn (the order swapped each round, so neither always
// runs on a warmer cache), each run timed alone in CPU time and wall time;
// the counters are the medians of each road, the document's share over the
// bare road in per cent ("share_pct", by CPU time) and the median of each
// round's own share ("pair_share_pct").
//
// BM_DrawEntViews draws one changed line through the document's
// MSG_DocDrawEnt into 1 and 10 views of a drawing of 10,000 lines, each
// view on its own 800 x 600 image: reported, no goal.
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <DrawGen.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "BenchCore.h"
#include "BenchDrawing.h"
#include "BenchMemory.h"
#include "document/CKvwFile.h"
#include "file/DrawingReader.h"
#include "file/DrawingWriter.h"
#include "views/CKvwView.h"

namespace {

constexpr uint32_t kLines = 1000000;
constexpr uint32_t kVersion = 49;

using DocBenchDoc = BenchDrawing<>;

void Fail(const char* what)
{
    std::fprintf(stderr, "drawing_doc: %s\n", what);
    std::abort();
}

// A temporary folder with the drawing of lines written into it once.
class LinesFile {
public:
    LinesFile()
    {
        char folder[] = "/tmp/kvdocbenchXXXXXX";
        if (!::mkdtemp(folder))
            Fail("no temporary folder");
        m_folder = folder;
        kvdrawgen::DrawingGen g(kVersion);
        for (uint32_t i = 0; i < kLines; ++i) {
            double x = static_cast<double>(i % 10000);
            g.Object(kvdrawgen::kLine2Type, 100 + i, kvdrawgen::Line2Body(kVersion, x, x * 0.5, x + 1.0, x - 2.0));
        }
        const std::vector<uint8_t> bytes = g.File();
        std::ofstream(m_folder + "/lines.kvdwg", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~LinesFile()
    {
        std::string cmd = "rm -rf '" + m_folder + "'";
        if (std::system(cmd.c_str()) != 0)
            std::fprintf(stderr, "drawing_doc: %s stayed\n", m_folder.c_str());
    }
    std::u16string Path(const char* name) const
    {
        const std::string p = m_folder + "/" + name;
        return std::u16string(p.begin(), p.end());
    }

private:
    std::string m_folder;
};

const LinesFile& Lines()
{
    static LinesFile file;
    return file;
}

size_t ObjectCount(CKvwFile* doc)
{
    size_t n = 0;
    auto* list = static_cast<IMObject*>(doc->Msg(MSG_DocGetEntList, nullptr));
    for (auto* o = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); o;
         o = static_cast<IMObject*>(o->Msg(MSG_DbNext, nullptr)))
        ++n;
    return n;
}

// Opens the file into a new document, the document's way or the bare one.
bool OpenLines(DocBenchDoc& d, bool throughDocument)
{
    const std::u16string path = Lines().Path("lines.kvdwg");
    if (throughDocument) {
        MSGS_DMgrTypeOpen m{path.c_str(), nullptr, 0};
        return MsgBool(d.doc->Msg(MSG_DocOpen, &m));
    }
    d.doc->Msg(MSG_DocSetName, const_cast<char16_t*>(path.c_str()));
    return ReadDrawingFile(d.doc);
}

void Opens(benchmark::State& state, bool throughDocument)
{
    BenchCore core;
    {
        // Both roads read the same drawing before anything is measured.
        DocBenchDoc a, b;
        if (!OpenLines(a, true) || !OpenLines(b, false) || ObjectCount(a.doc) != ObjectCount(b.doc) ||
            ObjectCount(a.doc) < kLines)
            Fail("the document and the bare reader read different drawings");
    }
    // The memory of the first open: later ones reuse what it freed, and the
    // warm-up's memory goes back to the system before it.
    long docKb = 0, peakKb = 0;
    bool first = true;
    BenchGiveBackHeap();
    for (auto _ : state) {
        BenchMemoryStep step;
        auto d = std::make_unique<DocBenchDoc>();
        if (!OpenLines(*d, throughDocument))
            state.SkipWithError("the open failed");
        state.PauseTiming();
        if (first) {
            docKb = step.HeldKb();
            peakKb = step.PeakKb();
            first = false;
        }
        d.reset();
        BenchGiveBackHeap();
        state.ResumeTiming();
    }
    BenchReportDocMemory(state, docKb, peakKb, kLines);
}

void BM_DocOpen(benchmark::State& state) { Opens(state, true); }
void BM_BareRead(benchmark::State& state) { Opens(state, false); }

void Saves(benchmark::State& state, bool throughDocument)
{
    BenchCore core;
    DocBenchDoc d;
    long before = BenchStatusKb("VmRSS:");
    if (!OpenLines(d, false))
        Fail("the drawing does not open");
    const long docKb = BenchStatusKb("VmRSS:") - before;
    const std::u16string target = Lines().Path(throughDocument ? "saved-doc.kvdwg" : "saved-bare.kvdwg");
    long peakKb = 0;
    for (auto _ : state) {
        BenchMemoryStep step;
        d.doc->Msg(MSG_DocSetModified, nullptr);
        bool ok = false;
        if (throughDocument) {
            d.doc->Msg(MSG_DocSaveAs, const_cast<char16_t*>(target.c_str()));
            ok = !d.doc->Modified();
        } else {
            ok = WriteDrawingFile(d.doc, target.c_str(), kVersion);
        }
        if (!ok)
            state.SkipWithError("the save failed");
        peakKb = step.PeakKb();
    }
    BenchReportDocMemory(state, docKb, peakKb, kLines);
}

void BM_DocSaveAs(benchmark::State& state) { Saves(state, true); }
void BM_BareWrite(benchmark::State& state) { Saves(state, false); }

// ---- The document's share, both roads in one process -----------------------

constexpr int kShareRounds = 11;

double ShareClockMs(clockid_t clock)
{
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One timed run: CPU time of the whole process (a helper thread counts too)
// and wall time, which also holds the wait for the disk.
struct ShareRun {
    double cpuMs = 0;
    double wallMs = 0;
};

template <typename Fn>
ShareRun ShareTime(Fn&& fn)
{
    const double cpu = ShareClockMs(CLOCK_PROCESS_CPUTIME_ID);
    const double wall = ShareClockMs(CLOCK_MONOTONIC);
    fn();
    return {ShareClockMs(CLOCK_PROCESS_CPUTIME_ID) - cpu, ShareClockMs(CLOCK_MONOTONIC) - wall};
}

double ShareMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the two roads in turn kShareRounds times; run(true) is the document's
// road, run(false) the bare one, each answering its timed run.
template <typename Run>
void ShareRounds(benchmark::State& state, Run&& run)
{
    std::vector<double> docCpu, bareCpu, docWall, bareWall;
    for (auto _ : state) {
        for (int round = 0; round < kShareRounds; ++round) {
            for (int side = 0; side < 2; ++side) {
                const bool throughDocument = (side == 0) == (round % 2 == 0);
                const ShareRun r = run(throughDocument);
                (throughDocument ? docCpu : bareCpu).push_back(r.cpuMs);
                (throughDocument ? docWall : bareWall).push_back(r.wallMs);
            }
        }
    }
    // Each round's two runs met the same machine: the median of the rounds'
    // own shares is steadier than the share of the medians while the load
    // moves.
    std::vector<double> pairShare;
    for (size_t i = 0; i < docCpu.size(); ++i)
        pairShare.push_back((docCpu[i] - bareCpu[i]) / bareCpu[i] * 100.0);
    state.counters["pair_share_pct"] = ShareMedian(pairShare);
    const double doc = ShareMedian(docCpu), bare = ShareMedian(bareCpu);
    state.counters["doc_cpu_ms"] = doc;
    state.counters["bare_cpu_ms"] = bare;
    state.counters["doc_wall_ms"] = ShareMedian(docWall);
    state.counters["bare_wall_ms"] = ShareMedian(bareWall);
    state.counters["share_pct"] = (doc - bare) / bare * 100.0;
}

void BM_OpenShare(benchmark::State& state)
{
    BenchCore core;
    ShareRounds(state, [](bool throughDocument) {
        auto d = std::make_unique<DocBenchDoc>();
        bool ok = false;
        const ShareRun r = ShareTime([&] { ok = OpenLines(*d, throughDocument); });
        if (!ok || ObjectCount(d->doc) < kLines)
            Fail("an open read less than the drawing");
        return r;
    });
}

void BM_SaveShare(benchmark::State& state)
{
    BenchCore core;
    DocBenchDoc d;
    if (!OpenLines(d, false))
        Fail("the drawing does not open");
    const std::u16string docTarget = Lines().Path("share-doc.kvdwg");
    const std::u16string bareTarget = Lines().Path("share-bare.kvdwg");
    ShareRounds(state, [&](bool throughDocument) {
        d.doc->Msg(MSG_DocSetModified, nullptr);
        bool ok = false;
        const ShareRun r = ShareTime([&] {
            if (throughDocument) {
                d.doc->Msg(MSG_DocSaveAs, const_cast<char16_t*>(docTarget.c_str()));
                ok = !d.doc->Modified();
            } else {
                ok = WriteDrawingFile(d.doc, bareTarget.c_str(), kVersion);
            }
        });
        if (!ok)
            Fail("a save failed");
        return r;
    });
}

// ---- One changed object drawn into the views ---------------------------------

constexpr int32_t kViewWidth = 800;
constexpr int32_t kViewHeight = 600;
constexpr uint32_t kViewLines = 10000;

class DocBenchLine : public CDbObject {
public:
    DocBenchLine(IMObject* owner, GLINE2D l) : CDbObject(owner, 0), line(l) {}
    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DbOType: return MsgParm(DBOTYPE_FIRSTOBJECT);
        case MSG_EntIsPickable: return MsgParm(1);
        case MSG_EntDraw: {
            auto* gp = static_cast<IGeoProc*>(parm);
            gp->GPSetLineWeight(0);
            gp->GPSetLineColor(0xFF2040C0u);
            gp->Msg(MSG_GPLine2, &line);
            return nullptr;
        }
        }
        return CDbObject::Msg(id, parm);
    }
    GLINE2D line;
};

class DocBenchParent : public CControl {
public:
    explicit DocBenchParent(IMObject* draw) : CControl(nullptr, 1) { m_draw = draw; }
};

// One view of the drawing on its own image.
struct DocBenchView {
    DocBenchView(CKvwFile* doc)
    {
        image = MakeImage(kViewWidth, kViewHeight);
        paper = MakeDraw(image);
        parent = new DocBenchParent(paper);
        canvas = MakeCanvas(parent, 7);
        view = MakeKvwView(canvas, nullptr, doc);
        RECT area{0, 0, kViewWidth - 1, kViewHeight - 1};
        canvas->Msg(MSG_CtlResize, &area);
        GVIEW rec = *static_cast<GVIEW*>(view->Msg(MSG_ViewGetRecord, nullptr));
        rec.center[0] = kViewWidth / 2.0;
        rec.center[1] = -kViewHeight / 2.0;
        rec.width = kViewWidth;
        rec.height = kViewHeight;
        view->Msg(MSG_ViewSetRecord, &rec);
        view->Msg(MSG_ViewRedraw, nullptr);
    }
    ~DocBenchView()
    {
        parent->Release();   // the canvas and the view go with it
        paper->Release();
        image->Release();
    }
    std::vector<uint32_t> Pixels()
    {
        IMGBITS* b = image->ImgGetBits();
        return std::vector<uint32_t>(b->pixels, b->end);
    }
    IImage* image;
    IDraw* paper;
    DocBenchParent* parent;
    ICanvas* canvas;
    IMObject* view;
};

void BM_DrawEntViews(benchmark::State& state)
{
    BenchCore core;
    pgp[hPaletteMgr] = MakePaletteMgr();
    pgp[hSubscribe] = MakeSubscribe(nullptr);
    {
        DocBenchDoc d;
        auto* list = static_cast<IMObject*>(d.doc->Msg(MSG_DocGetEntList, nullptr));
        for (uint32_t i = 0; i < kViewLines; ++i) {
            const double x = double(i % kViewWidth), y = double((i * 7) % kViewHeight);
            new DocBenchLine(list, GLINE2D{{x, -y}, {x + 20.0, -y - 10.0}});
        }
        auto* changed = new DocBenchLine(list, GLINE2D{{100, -100}, {400, -300}});
        std::vector<std::unique_ptr<DocBenchView>> views;
        for (int64_t i = 0; i < state.range(0); ++i)
            views.push_back(std::make_unique<DocBenchView>(d.doc));
        // Each view draws the changed line: its pixels change once it moved.
        const std::vector<uint32_t> before = views.back()->Pixels();
        changed->line.p2 = {700, -500};
        MSGS_DocDrawEnt first{changed, 0};
        d.doc->Msg(MSG_DocDrawEnt, &first);
        if (views.back()->Pixels() == before)
            Fail("the changed line reached no view");
        for (auto _ : state) {
            MSGS_DocDrawEnt m{changed, 0};
            d.doc->Msg(MSG_DocDrawEnt, &m);
        }
        state.SetItemsProcessed(int64_t(state.iterations()));
        views.clear();
    }
    pgp[hPaletteMgr]->Release();
    pgp[hPaletteMgr] = nullptr;
    pgp[hSubscribe]->Release();
    pgp[hSubscribe] = nullptr;
}

BENCHMARK(BM_DocOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DocSaveAs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenShare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SaveShare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawEntViews)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
