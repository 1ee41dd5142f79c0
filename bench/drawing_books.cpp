// Books, pages, paragraph texts and indexes, each drawing a v8 file redrawn
// in a 1920 x 1080 view through the real canvas and drawing engine.
//
// - A book of 1,000 pages of 100 lines each: the full redraw, and a page
//   turn ("NEXTPAGE;", back to the first page after the last) with its
//   redraw, against the redraw of its current page alone, the same page
//   record and lines with no book around them ("x_page", meant to stay at
//   1.2 or less). Reported beside it: "x_page_draw", the book's own draw
//   against the page's own, without the view's paper and set-up around
//   them; and "x_one_page_book", the redraw against that of the same book
//   holding only that page (what the other 999 pages cost).
// - An index of the drawing's 10,000 sheets: the full redraw against a
//   plain loop that sends the same engine the very text calls the index
//   sends ("x_plain", the plain loop's time over the redraw's; meant to stay
//   at 0.8 or more).
// - Drawings of 100,000 autosized paragraph texts and of 10,000 books of
//   ten pages (one line on each page), against one of 100,000 lines:
//   opening the file and the full redraw, each reported with its ratio to
//   the lines' ("x_lines").
#include <drawkit.h>
#include <panekit.h>
#include <benchmark/benchmark.h>

#include <DrawGen.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwDoc.h"
#include "BenchKvwScene.h"
#include "document/CKvwFile.h"
#include "entities/book/CKvwBook.h"
#include "entities/book/CKvwIndex.h"
#include "file/DrawingReader.h"
#include "views/CKvwView.h"
#include "basekit/protocol/ObjKinds.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr uint32_t kObjects = 100000;
constexpr uint32_t kBooks = 10000;
constexpr uint32_t kPagesEach = 10;
constexpr uint32_t kBigPages = 1000;
constexpr uint32_t kLinesEach = 100;
constexpr uint32_t kSheets = 10000;
constexpr uint32_t kVersion = 49;
constexpr uint32_t kFontTableId = 50;
// The font table's first entry: a TrueType face.
constexpr uint32_t kFaceId = kFontTableId + 1;
constexpr uint32_t kSheetFlagsVisible = 0x02;

enum Kind { kLines, kPTexts, kBooksOfTen, kBigBook, kPageAlone, kIndex, kOnePageBook, kKinds };

// The page area of the big book, and where its page alone stands.
constexpr double kPageX = 20, kPageY = -60, kPageW = 1880, kPageH = 1000;

kvdrawgen::PageFields BigPage()
{
    kvdrawgen::PageFields p;
    p.box.x = kPageX;
    p.box.y = kPageY;
    p.box.w = kPageW;
    p.box.h = kPageH;
    p.box.txHeight = 12;
    p.box.mx = 4;
    p.box.my = 4;
    p.box.outline = 0;
    p.box.font = kFaceId;
    return p;
}

// One page of the big book: its record and its lines, each page's own.
void PageOfLines(kvdrawgen::DrawingGen& g, uint32_t* id, uint32_t n, std::mt19937& rng)
{
    using namespace kvdrawgen;
    std::uniform_real_distribution<double> x(kPageX, kPageX + kPageW - 60), y(kPageY - kPageH + 60, kPageY - 30),
        size(10, 50);
    g.FilledObject(kPageType, (*id)++, PageBody(kVersion, BigPage(), "Page " + std::to_string(n)), FillFields{});
    g.Open();
    for (uint32_t i = 0; i < kLinesEach; ++i) {
        const double cx = x(rng), cy = y(rng), r = size(rng);
        g.Object(kLine2Type, (*id)++, Line2Body(kVersion, cx, cy, cx + r, cy - r));
    }
    g.Close();
}

std::vector<uint8_t> MakeDrawing(int kind)
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    DefaultFontTable(g, kVersion, kFontTableId);
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> x(0, kWidth - 1), y(0, kHeight - 1), size(20, 80);
    uint32_t id = 100;
    switch (kind) {
    case kLines:
        for (uint32_t i = 0; i < kObjects; ++i) {
            const double cx = x(rng), cy = -y(rng), r = size(rng);
            g.Object(kLine2Type, id++, Line2Body(kVersion, cx, cy, cx + r, cy - r));
        }
        break;
    case kPTexts:
        for (uint32_t i = 0; i < kObjects; ++i) {
            PTextFields f;
            f.box.x = x(rng);
            f.box.y = -y(rng);
            f.box.w = 3 * size(rng);
            f.box.h = 10;
            f.box.txHeight = 12;
            f.box.mx = 2;
            f.box.my = 2;
            f.box.outline = 1;
            f.box.font = kFaceId;
            f.autosize = 1;
            g.FilledObject(kPTextType, id++, PTextBody(kVersion, f, "Task " + std::to_string(i) + " of the day"), FillFields{});
        }
        break;
    case kBooksOfTen:
        for (uint32_t i = 0; i < kBooks; ++i) {
            const double bx = x(rng), by = -y(rng), r = size(rng);
            BookFields b;
            b.box.x = bx;
            b.box.y = by;
            b.box.w = 2 * r;
            b.box.h = 1.5 * r;
            b.box.txHeight = 8;
            b.box.mx = 2;
            b.box.my = 2;
            b.box.font = kFaceId;
            b.px = bx + 2;
            b.py = by - 12;
            b.pw = 2 * r - 4;
            b.ph = 1.5 * r - 14;
            b.curPage = 1;
            g.FilledObject(kBookType, id++, BookBody(kVersion, b, "Book " + std::to_string(i)), FillFields{});
            g.Open();
            for (uint32_t p = 0; p < kPagesEach; ++p) {
                PageFields pf;
                pf.box.x = b.px;
                pf.box.y = b.py;
                pf.box.w = b.pw;
                pf.box.h = b.ph;
                pf.box.outline = 0;
                pf.showTitle = 0;
                pf.box.font = kFaceId;
                std::string title = "P";
                title += std::to_string(p);
                g.FilledObject(kPageType, id++, PageBody(kVersion, pf, title), FillFields{});
                g.Open();
                g.Object(kLine2Type, id++, Line2Body(kVersion, b.px, b.py - 1, b.px + b.pw, b.py - b.ph + 1));
                g.Close();
            }
            g.Close();
        }
        break;
    case kBigBook:
    case kOnePageBook: {
        BookFields b;
        b.box.x = 10;
        b.box.y = -10;
        b.box.w = kWidth - 20;
        b.box.h = kHeight - 20;
        b.box.txHeight = 24;
        b.box.mx = 10;
        b.box.my = 10;
        b.box.outline = 0;
        b.box.font = kFaceId;
        b.px = kPageX;
        b.py = kPageY;
        b.pw = kPageW;
        b.ph = kPageH;
        b.curPage = 1;
        g.FilledObject(kBookType, id++, BookBody(kVersion, b, "Site notes"), FillFields{});
        g.Open();
        for (uint32_t p = 1; p <= (kind == kBigBook ? kBigPages : 1); ++p)
            PageOfLines(g, &id, p, rng);
        g.Close();
        break;
    }
    case kPageAlone: PageOfLines(g, &id, 1, rng); break;
    case kIndex: {
        IndexFields f;
        f.box.x = 10;
        f.box.y = -10;
        f.box.w = kWidth - 20;
        f.box.h = kHeight - 20;
        f.box.txHeight = 10;
        f.box.mx = 2;
        f.box.my = 2;
        f.box.font = kFaceId;
        g.FilledObject(kIndexType, id++, IndexBody(f), FillFields{});
        for (uint32_t i = 1; i <= kSheets; ++i) {
            std::string name = "S";
            name += std::to_string(i);
            g.Object(SheetType(kVersion), id++, SheetBody(kVersion, kSheetFlagsVisible, {name.begin(), name.end()}));
            g.Open();
            g.Close();
        }
        break;
    }
    }
    return g.File();
}

const std::vector<uint8_t>& Drawing(int kind)
{
    return BenchDrawingOfKind<kKinds, MakeDrawing>(kind);
}

class Services : public BenchKvwServices {
public:
    Services() : BenchKvwServices(kCurves | kFonts) {}
};

// The text calls an object sends, kept to be sent again as they are.
class Capture : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_GPFontText2) {
            auto* m = static_cast<MSGS_GPFontText2*>(parm);
            texts.push_back({m->font, m->height, MakeStr(m->text ? m->text->StrText() : u""),
                             {m->rect[0], m->rect[1], m->rect[2], m->rect[3]}, m->layoutMode});
        } else if (id == MSG_GPSetTextColor) {
            color = MsgU32(parm);
        }
        return nullptr;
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
    explicit Scene(int kind) : BenchKvwScene("drawing_books", Drawing(kind)) {}
    // The object drawn by itself into the view's engine.
    void DrawOne(IMObject* o) { DrawEach({o}); }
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

// The shortest of `times` runs: on a shared machine the other tenants only
// ever add time, so the best run is the nearest to the work's own cost.
template <class Fn>
double Best(Fn fn, int times)
{
    double best = 1e30;
    for (int i = 0; i < times; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The ratio of a's time to b's, each the best of its runs, the runs of the
// two interleaved so that both meet the same load.
template <class A, class B>
double Ratio(A a, B b, int times)
{
    double bestA = 1e30, bestB = 1e30;
    for (int i = 0; i < times; ++i) {
        bestA = std::min(bestA, Best(a, 1));
        bestB = std::min(bestB, Best(b, 1));
    }
    return bestA / bestB;
}

void BM_Open(benchmark::State& state)
{
    Services services;
    const int kind = int(state.range(0));
    BenchHeader header;
    BenchOpenRounds(state, "drawing_books", Drawing(kind), &header, kind != kLines ? &Drawing(kLines) : nullptr, "x_lines");
}

void BM_Redraw(benchmark::State& state)
{
    Services services;
    const int kind = int(state.range(0));
    Scene scene(kind);
    scene.Redraw();
    BenchCheck("drawing_books", scene.Painted(), "nothing drawn");
    for (auto _ : state)
        scene.Redraw();
    Scene lines(kLines);
    lines.Redraw();
    state.counters["x_lines"] = Ratio([&] { scene.Redraw(); }, [&] { lines.Redraw(); }, 3);
}

// The big book redrawn (range 0) or turned a page (range 1; the command
// redraws the views itself), against its current page alone.
void BM_BigBook(benchmark::State& state)
{
    Services services;
    const bool turn = state.range(0) != 0;
    Scene scene(kBigBook);
    const std::vector<IMObject*> books = scene.Objects(OBJKIND_BOOK);
    BenchCheck("drawing_books", books.size() == 1, "the book did not open");
    auto* book = dynamic_cast<CKvwBook*>(books[0]);
    BenchCheck("drawing_books", book && book->FindCurPage() && book->PageCount() == kBigPages,
               "the book lost pages");
    scene.Redraw();
    BenchCheck("drawing_books", scene.Painted(), "nothing drawn");
    auto step = [&] {
        if (!turn) {
            scene.Redraw();
            return;
        }
        const bool last = book->CurPageNumber() == book->PageCount();
        book->Msg(MSG_ScriptRunText, const_cast<char16_t*>(last ? u"FIRSTPAGE;" : u"NEXTPAGE;"));
    };
    for (auto _ : state)
        step();
    BenchCheck("drawing_books", !turn || book->CurPageNumber() > 1, "no page turned");
    Scene alone(kPageAlone);
    alone.Redraw();
    state.counters["x_page"] = Ratio(step, [&] { alone.Redraw(); }, 40);
    if (!turn) {
        const std::vector<IMObject*> pages = alone.Objects(OBJKIND_ENTITY | kvdrawgen::kPageType);
        BenchCheck("drawing_books", pages.size() == 1, "the page did not open");
        state.counters["x_page_draw"] =
            Ratio([&] { scene.DrawOne(book); }, [&] { alone.DrawOne(pages[0]); }, 40);
        // The same book with only that page: what the other 999 pages cost.
        Scene one(kOnePageBook);
        one.Redraw();
        state.counters["x_one_page_book"] = Ratio(step, [&] { one.Redraw(); }, 40);
    }
}

void BM_Index(benchmark::State& state)
{
    Services services;
    Scene scene(kIndex);
    const std::vector<IMObject*> indexes = scene.Objects(OBJKIND_INDEX);
    BenchCheck("drawing_books", indexes.size() == 1, "the index did not open");
    auto* index = dynamic_cast<CKvwIndex*>(indexes[0]);
    BenchCheck("drawing_books", index && index->Sheets().size() == kSheets, "the index lists other sheets");
    scene.Redraw();
    BenchCheck("drawing_books", scene.Painted(), "nothing drawn");
    for (auto _ : state)
        scene.Redraw();
    Capture captured;
    index->Msg(MSG_EntDraw, &captured);
    BenchCheck("drawing_books", captured.texts.size() == kSheets, "not every sheet listed");
    state.counters["x_plain"] = Ratio([&] { scene.PlainLoop(captured); }, [&] { scene.Redraw(); }, 30);
}

BENCHMARK(BM_Open)->DenseRange(kLines, kBooksOfTen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw)->DenseRange(kPTexts, kBooksOfTen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BigBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Index)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

BENCHMARK_MAIN();
