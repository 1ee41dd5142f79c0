// A v8 drawing of 1,000 month calendars at random dates, places and sizes,
// labelled in a TrueType face: the full redraw of a 1920 x 1080 view through
// the real canvas and drawing engine, against a plain loop that sends the
// same engine the very rectangles, triangles, texts and colours the
// calendars send ("x_plain", the plain loop's time over the redraw's; meant
// to stay at 0.5 or more).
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
#include "entities/calendar/CKvwCalendar.h"
#include "file/DrawingReader.h"
#include "views/CKvwView.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
// Used as the number of calendars MakeDrawing writes, as the count BM_Redraw expects Calendars()
// to return, and in the minimum for the label check.
constexpr uint32_t kCalendars = 1000;
constexpr uint32_t kVersion = 49;
constexpr uint32_t kFontTableId = 50;
// Id of the entry just after the font table's own id; every calendar's font field points to it.
constexpr uint32_t kFaceId = kFontTableId + 1;
// 1 January 2000 and about 60 years on, in 100-ns steps since 1601.
constexpr uint64_t kFrom = 125911584000000000ull;
// Added to kFrom as the top of the date distribution, which includes both ends, so dates fall in
// [kFrom, kFrom + kSpan].
constexpr uint64_t kSpan = 18934560000000000ull;

// The fixed seed 2026 gives the same calendars on every run. x stays below 1720 and w at most 200,
// so x + w never passes 1920. y is negated, so each calendar sits at or below zero.
std::vector<uint8_t> MakeDrawing()
{
    using namespace kvdrawgen;
    DrawingGen g(kVersion);
    DefaultFontTable(g, kVersion, kFontTableId);
    std::mt19937_64 rng(2026);
    std::uniform_real_distribution<double> x(0, kWidth - 200), y(0, kHeight - 200), size(120, 200);
    std::uniform_int_distribution<uint64_t> date(kFrom, kFrom + kSpan);
    // Ids start at 100 and rise by one per calendar, so 1,000 calendars take ids 100 to 1099.
    uint32_t id = 100;
    for (uint32_t i = 0; i < kCalendars; ++i) {
        CalendarFields f;
        f.x = x(rng);
        f.y = -y(rng);
        f.w = size(rng);
        f.h = size(rng);
        f.textHeight = 10;
        f.date = date(rng);
        f.font = kFaceId;
        // Odd-indexed calendars get flags 4 and even ones get 0, so each setting covers half the
        // calendars.
        f.flags = i % 2 ? 4 : 0;
        FillFields fill;
        fill.color = 0xFFFFFFFF;
        g.FilledObject(kCalendarType, id++, CalendarBody(kVersion, f, "Rota " + std::to_string(i)), fill);
    }
    return g.File();
}

// Passes kFonts to the base services. BM_Redraw creates it before the Scene, so it lives through
// every draw.
class Services : public BenchKvwServices {
public:
    Services() : BenchKvwServices(kFonts) {}
};

// The calls the calendars send to draw themselves (the set-up's colours
// among them), kept to be sent again as they are.
class Capture : public IMObject {
public:
    // Only the fields that match the id are filled. The rest stay zero, null or empty.
    struct Call {
        uint32_t id;
        uintptr_t value;
        MSGS_GPRect2 rect;
        std::vector<GPOINT2D> points;
        IMObject* font;
        GTEXTGEOM geom;
        std::u16string text;
    };
    // Copies each drawing call's data into an owned record so PlainLoop can resend it later.
    // Colour queries are answered from the last colours set and are not recorded. Any other id
    // returns null and is not recorded.
    void* Msg(uint32_t id, void* parm) override
    {
        Call c{id, 0, {}, {}, nullptr, {}, {}};
        switch (id) {
        case MSG_GPSetLineColor:
        case MSG_GPSetFillColor:
        case MSG_GPSetTextColor: c.value = reinterpret_cast<uintptr_t>(parm); break;
        case MSG_GPRect2:
        case MSG_GPFillRect2: c.rect = *static_cast<MSGS_GPRect2*>(parm); break;
        case MSG_GPFillPolygon2: {
            auto* p = static_cast<MSGS_GPPointList2*>(parm);
            c.points.assign(p->points, p->points + p->count);
            break;
        }
        case MSG_GPText2: {
            auto* t = static_cast<MSGS_GPText2*>(parm);
            c.font = t->font;
            c.geom = *t->geom;
            c.text = t->text;
            break;
        }
        case MSG_GPGetFillColor: return MsgParm(fill);
        case MSG_GPGetLineColor: return MsgParm(line);
        default: return nullptr;
        }
        // Colour setters are both recorded and remembered, so a later get returns the colour the
        // calendar last set.
        if (id == MSG_GPSetFillColor)
            fill = static_cast<uint32_t>(c.value);
        if (id == MSG_GPSetLineColor)
            line = static_cast<uint32_t>(c.value);
        calls.push_back(std::move(c));
        return nullptr;
    }
    std::vector<Call> calls;
    uint32_t fill = 0, line = 0;
    size_t texts = 0;
};

class Scene : public BenchKvwScene {
public:
    Scene() : BenchKvwScene("drawing_calendars", File()) {}
    std::vector<IMObject*> Calendars() const { return Objects(OBJKIND_CALENDAR); }
    // Replays the calls in capture order between begin and end draw. Rects, points and geometry
    // are copied into locals because the stored Call is const but Msg takes a non-const pointer.
    void PlainLoop(const Capture& c)
    {
        IGeoProc* engine = Engine();
        engine->Msg(MSG_CtlBeginDraw, nullptr);
        for (const Capture::Call& call : c.calls) {
            switch (call.id) {
            case MSG_GPRect2:
            case MSG_GPFillRect2: {
                MSGS_GPRect2 r = call.rect;
                engine->Msg(call.id, &r);
                break;
            }
            case MSG_GPFillPolygon2: {
                std::vector<GPOINT2D> pts = call.points;
                MSGS_GPPointList2 m{static_cast<uint32_t>(pts.size()), pts.data()};
                engine->Msg(call.id, &m);
                break;
            }
            case MSG_GPText2: {
                GTEXTGEOM g = call.geom;
                MSGS_GPText2 m{call.font, &g, call.text.c_str(), 0};
                engine->Msg(call.id, &m);
                break;
            }
            // The colour setters: the value goes back as the same pointer-sized value that was
            // received.
            default: engine->Msg(call.id, reinterpret_cast<void*>(call.value)); break;
            }
        }
        engine->Msg(MSG_CtlEndDraw, nullptr);
    }

private:
    // A function-local static, so it is built on first use and shared by every Scene.
    static const std::vector<uint8_t>& File()
    {
        static const std::vector<uint8_t> file = MakeDrawing();
        return file;
    }
};

// Wall-clock average over times calls; times must be above zero.
template <class Fn>
double SecondsPer(Fn fn, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void BM_Redraw(benchmark::State& state)
{
    Services services;
    Scene scene;
    // One untimed redraw first, to check that something was painted.
    scene.Redraw();
    BenchCheck("drawing_calendars", scene.Painted(), "nothing drawn");
    for (auto _ : state)
        scene.Redraw();
    // Timed by hand after the framework loop, so both sides of the ratio use the same three-run
    // average.
    const double mine = SecondsPer([&] { scene.Redraw(); }, 3);
    Capture captured;
    const std::vector<IMObject*> calendars = scene.Calendars();
    BenchCheck("drawing_calendars", calendars.size() == kCalendars, "not every calendar read");
    // Each calendar draws into Capture instead of the engine, which records its calls.
    for (IMObject* c : calendars)
        c->Msg(MSG_EntDraw, &captured);
    size_t texts = 0;
    for (const Capture::Call& call : captured.calls)
        texts += call.id == MSG_GPText2 ? 1 : 0;
    // Requires at least 37 text calls per calendar, 37,000 in all.
    BenchCheck("drawing_calendars", texts >= kCalendars * (7 + 28 + 2), "not every label drawn");
    const double plain = SecondsPer([&] { scene.PlainLoop(captured); }, 3);
    // Plain time over redraw time: 0.2 s plain against 0.4 s redraw gives 0.5.
    state.counters["x_plain"] = plain / mine;
    // With three iterations this reports 3 × 1,000 = 3,000 items.
    state.SetItemsProcessed(int64_t(state.iterations()) * kCalendars);
}

// Exactly three timed iterations; each redraws the whole view.
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
