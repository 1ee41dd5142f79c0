#pragma once
// The plug-in's view over a drawing, drawn into an image of screen size: what
// the drawing and command benchmarks redraw, measure and compare against the
// same primitives sent to the view's engine directly.

#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwDoc.h"
#include "views/CKvwView.h"

// The plug-in's own view over a document, drawn into an off-screen image of
// screen size at one world unit per pixel.
class BenchKvwView {
public:
    static constexpr int32_t kWidth = 1920;
    static constexpr int32_t kHeight = 1080;

    // Centred on the world point (x, y).
    BenchKvwView(IMObject* doc, double x, double y)
    {
        m_image = MakeImage(kWidth, kHeight);
        m_paper = MakeDraw(m_image);
        m_parent = new BenchParent(m_paper);
        m_canvas = MakeCanvas(m_parent, 7);
        m_view = MakeKvwView(m_canvas, nullptr, doc);
        RECT area{0, 0, kWidth - 1, kHeight - 1};
        m_canvas->Msg(MSG_CtlResize, &area);
        Show(x, y);
    }
    ~BenchKvwView()
    {
        m_parent->Release();   // the canvas and the view go with it
        m_paper->Release();
        m_image->Release();
    }
    BenchKvwView(const BenchKvwView&) = delete;
    BenchKvwView& operator=(const BenchKvwView&) = delete;

    // The view centred on the point, at one world unit per pixel.
    void Show(double x, double y)
    {
        GVIEW rec = *static_cast<GVIEW*>(m_view->Msg(MSG_ViewGetRecord, nullptr));
        rec.center[0] = x;
        rec.center[1] = y;
        rec.width = kWidth;
        rec.height = kHeight;
        m_view->Msg(MSG_ViewSetRecord, &rec);
    }
    void Redraw() { m_view->Msg(MSG_ViewRedraw, MsgParm(1)); }

    const IMGBITS* Bits() const { return m_image->ImgGetBits(); }
    // Pixels that are not the paper's white.
    size_t Inked() const
    {
        const IMGBITS* b = Bits();
        size_t n = 0;
        for (const uint32_t* p = b->pixels; p != b->end; ++p)
            n += (*p & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }
    bool Painted() const { return Inked() != 0; }
    std::vector<uint32_t> Picture() const
    {
        const IMGBITS* b = Bits();
        return std::vector<uint32_t>(b->pixels, b->end);
    }

    IMObject* View() const { return m_view; }
    // The view's drawing engine, set up by the last redraw.
    IGeoProc* Engine() const { return static_cast<IGeoProc*>(m_view->Msg(MSG_ViewGetGDraw, nullptr)); }
    // Each object sent to the view's engine by itself, with none of the
    // view's paper and set-up around them.
    void DrawEach(const std::vector<IMObject*>& objects) const
    {
        IGeoProc* engine = Engine();
        engine->Msg(MSG_CtlBeginDraw, nullptr);
        for (IMObject* o : objects)
            o->Msg(MSG_EntDraw, engine);
        engine->Msg(MSG_CtlEndDraw, nullptr);
    }

private:
    IImage* m_image;
    IDraw* m_paper;
    BenchParent* m_parent;
    ICanvas* m_canvas;
    IMObject* m_view;
};

// The file image of a benchmark's drawing of each kind, made the first time
// it is asked for and kept for the run, so that every benchmark of the run
// reads the same bytes.
template <int Kinds, std::vector<uint8_t> (*Make)(int)>
const std::vector<uint8_t>& BenchDrawingOfKind(int kind)
{
    static std::vector<uint8_t> files[Kinds];
    if (files[kind].empty())
        files[kind] = Make(kind);
    return files[kind];
}

// A drawing read from a file image into a document of its own, closed when
// it goes: the base a scene's view stands on.
class BenchKvwOpened {
protected:
    BenchKvwOpened(const char* bench, const std::vector<uint8_t>& file, BenchHeader* header,
                   const std::function<void(CKvwFile*)>& prepare)
    {
        m_doc = BenchOpenDrawing(file, header ? header : &m_header);
        BenchCheck(bench, m_doc != nullptr, "the drawing did not open");
        if (prepare)
            prepare(m_doc);
    }
    ~BenchKvwOpened() { BenchCloseDrawing(m_doc); }

    BenchHeader m_header;
    CKvwFile* m_doc;
};

// A drawing of the drawing plug-in open in the plug-in's view, shown with the
// image's top-left corner at the world origin.
class BenchKvwScene : private BenchKvwOpened, public BenchKvwView {
public:
    // The drawing read from the file image, with the header the benchmark
    // gives (the scene's own plain one when none). What `prepare` does to
    // the document happens before the view exists.
    BenchKvwScene(const char* bench, const std::vector<uint8_t>& file, BenchHeader* header = nullptr,
                  const std::function<void(CKvwFile*)>& prepare = {})
        : BenchKvwOpened(bench, file, header, prepare), BenchKvwView(m_doc, kWidth / 2.0, -kHeight / 2.0)
    {
    }

    CKvwFile* Doc() const { return m_doc; }
    // The objects of the record kind, wherever they hang (not looking inside
    // the ones found).
    std::vector<IMObject*> Objects(uint32_t kind) const
    {
        std::vector<IMObject*> out;
        Collect(m_doc->DocGetEntList(), kind, &out);
        return out;
    }

private:
    static void Collect(IMObject* list, uint32_t kind, std::vector<IMObject*>* out)
    {
        auto* end = static_cast<IMObject*>(list->Msg(MSG_DbSLEnd, nullptr));
        for (auto* c = static_cast<IMObject*>(list->Msg(MSG_DbFirstSL, nullptr)); c && c != end;
             c = static_cast<IMObject*>(c->Msg(MSG_DbNextMain, nullptr))) {
            if (MsgU32(c->Msg(MSG_DbOType, nullptr)) == kind)
                out->push_back(c);
            else
                Collect(c, kind, out);
        }
    }
};

// Opening the file image as a drawing, timed over the benchmark's rounds
// (closing it is not counted). With a reference file the counter is the
// ratio of a round to one opening of the reference.
inline void BenchOpenRounds(benchmark::State& state, const char* bench, const std::vector<uint8_t>& file,
                            BenchHeader* header, const std::vector<uint8_t>* reference, const char* counter)
{
    auto once = [&](const std::vector<uint8_t>& image) {
        CKvwFile* doc = BenchOpenDrawing(image, header);
        BenchCheck(bench, doc != nullptr, "the drawing did not open");
        return doc;
    };
    auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    BenchCloseDrawing(once(file));
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CKvwFile* doc = once(file);
        total += since(start);
        state.PauseTiming();
        BenchCloseDrawing(doc);
        state.ResumeTiming();
    }
    if (reference && state.iterations() > 0) {
        const auto start = std::chrono::steady_clock::now();
        CKvwFile* doc = once(*reference);
        const double one = since(start);
        BenchCloseDrawing(doc);
        state.counters[counter] = total / double(state.iterations()) / one;
    }
}
