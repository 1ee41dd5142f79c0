#pragma once
// What the benchmarks of the object-making commands typed through the
// command manager share: a new drawing of the drawing plug-in with the
// commands' requests as doubles, a main queue that takes the text editors
// the commands post, the picture of what a drawing holds (each standing
// object's kind and every field it describes, as text) and the timing of
// the typed road against the direct one.
//
// Both roads make one object per user step: the typed road runs the command
// once per object (its own undo step, its own hand-over), the direct road
// marks the undo step, makes the object, sets its fields by key and hands
// it over as the command does. Only the work is timed; each side first runs
// one untimed round of the same size, so that both are timed on a heap that
// already held such a drawing.
#include <benchmark/benchmark.h>
#include <drawkit.h>

#include <basekit/queue/IMsgQueue.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "BenchCore.h"
#include "BenchKvwCmdDoc.h"

// The main queue: counts the in-place editors posted to new objects and
// delivers nothing (no editor starts in a benchmark).
class EditorQueue : public IMsgQueue {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_MQPost && parm && static_cast<MSGS_MQPost*>(parm)->msg == MSG_EntEditNewText)
            ++editors;
        return nullptr;
    }
    size_t editors = 0;
};

// A command that only hands objects over, as every drawing command does.
class TypedHandOver : public CCmd {
public:
    TypedHandOver() : CCmd(CMDTYPE_NORMAL) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if ((id & MSGC_MASK) == MSGC_DBOBJ)
            return CDbObject::Msg(id, parm);
        return CCmd::Msg(id, parm);
    }
};

// A new drawing with the plug-in's commands, the point requests' doubles and
// the editor queue, current under the mouse. What a benchmark installs
// beside it (a window manager, a document manager, an image manager) it
// takes back itself.
class TypedScene {
public:
    TypedScene() : bench(0)
    {
        bench.mgr->CmdMgrRegister(u"$REQPT2", &StartPoint2RequestDouble);
        pgp[hCurDoc] = bench.drawing;
        m_queue = pgp[hMsgQueue];
        pgp[hMsgQueue] = &queue;
    }
    ~TypedScene()
    {
        bench.mgr->CmdMgrAbortAll();
        pgp[hMsgQueue] = m_queue;
        pgp[hCurDoc] = nullptr;
        pgp[pCsrPt] = nullptr;
    }
    TypedScene(const TypedScene&) = delete;
    TypedScene& operator=(const TypedScene&) = delete;

    // The point given to the request waiting, as a typed point ends it;
    // false when no point is asked.
    bool Give(const GPOINT3D& p)
    {
        return PointRequestDouble::GiveWaiting(p);
    }
    // True while a command (not the base command) runs.
    static bool Running()
    {
        return pgp[hCurCmd] && pgp[hCurCmd] != pgp[hBaseCmd];
    }
    // How many objects of the current sheet stand (neither erased nor under
    // construction).
    size_t Standing()
    {
        size_t n = 0;
        auto* list = static_cast<IDbObject*>(bench.common);
        for (IDbObject* o = list->DbFirstSL(); o && o != list->DbSLEnd(); o = o->DbNextMain())
            n += !o->DbIsErased() && !MsgBool(o->Msg(MSG_DbIsTemp, nullptr));
        return n;
    }
    // Every standing object of the current sheet (neither erased nor under
    // construction): its kind and all the fields it describes, as text,
    // but for a calendar's date, which is the minute it was made.
    std::vector<std::u16string> Picture()
    {
        std::vector<std::u16string> out;
        auto* mdm = GPObj<IMetadata>(hMetadata);
        auto* list = static_cast<IDbObject*>(bench.common);
        for (IDbObject* o = list->DbFirstSL(); o && o != list->DbSLEnd(); o = o->DbNextMain()) {
            if (o->DbIsErased() || MsgBool(o->Msg(MSG_DbIsTemp, nullptr)))
                continue;
            const std::string kind = std::to_string(MsgU32(o->Msg(MSG_DbOType, nullptr)));
            std::u16string line(kind.begin(), kind.end());
            ObjRef<IStr> text(MakeStr());
            if (mdm && text && mdm->MDMObjToText(o, text.Get()))
                line += u": " + WithoutDate(text->StrText());
            out.push_back(line);
        }
        return out;
    }

    BenchKvwCmdDoc bench;
    EditorQueue queue;

private:
    static std::u16string WithoutDate(const char16_t* fields)
    {
        std::u16string out(fields);
        const size_t at = out.find(u"\ndate=");
        if (at != std::u16string::npos)
            out.erase(at + 1, out.find(u'\n', at + 1) - at);
        return out;
    }

public:

private:
    IMObject* m_queue = nullptr;
};

// One road: makes n objects in the scene; false when it could not.
using TypedWork = std::function<bool(TypedScene&, int)>;
// What a benchmark sets up around a scene for one round (and takes back as
// it goes out of scope).
using TypedSetUp = std::function<std::shared_ptr<void>(TypedScene&)>;

inline std::shared_ptr<void> TypedNothing(TypedScene&)
{
    return nullptr;
}

// What one round of a road leaves: the drawing's picture and the editors
// posted.
struct TypedResult {
    bool worked = false;
    std::vector<std::u16string> picture;
    size_t editors = 0;
};

inline TypedResult TypedRound(const TypedSetUp& setUp, const TypedWork& work, int n)
{
    TypedResult r;
    TypedScene scene;
    std::shared_ptr<void> around = setUp(scene);
    r.worked = work(scene, n) && !TypedScene::Running();
    r.picture = scene.Picture();
    r.editors = scene.queue.editors;
    return r;
}

// The check before timing: both roads make n objects, the same ones (kind
// and every field), and post as many editors.
inline bool TypedSame(const TypedSetUp& setUp, const TypedWork& typed, const TypedWork& direct, int n,
                      std::string* why)
{
    const TypedResult a = TypedRound(setUp, typed, n);
    const TypedResult b = TypedRound(setUp, direct, n);
    if (!a.worked || !b.worked) {
        *why = a.worked ? "the direct road did not make its objects" : "the typed command did not end its steps";
        return false;
    }
    if (a.picture.size() != size_t(n) || b.picture.size() != size_t(n)) {
        *why = "typed " + std::to_string(a.picture.size()) + " objects, direct " + std::to_string(b.picture.size()) +
               ", asked " + std::to_string(n);
        return false;
    }
    for (size_t i = 0; i < a.picture.size(); ++i)
        if (a.picture[i] != b.picture[i]) {
            *why = "object " + std::to_string(i) + " differs: typed \"" + std::string(a.picture[i].begin(), a.picture[i].end()) +
                   "\", direct \"" + std::string(b.picture[i].begin(), b.picture[i].end()) + "\"";
            return false;
        }
    if (a.editors != b.editors) {
        *why = "the roads posted " + std::to_string(a.editors) + " and " + std::to_string(b.editors) + " editors";
        return false;
    }
    return true;
}

// Seconds one round of a road takes in a new scene, only the work timed.
inline double TypedSeconds(const TypedSetUp& setUp, const TypedWork& work, int n, bool* right)
{
    TypedScene scene;
    std::shared_ptr<void> around = setUp(scene);
    const auto start = std::chrono::steady_clock::now();
    *right = work(scene, n) && *right;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *right = *right && scene.Standing() == size_t(n);
    return seconds;
}

// Times one road: each iteration a new scene, only the work timed. The
// check runs first (both roads, untimed), which also warms the heap. The
// typed road also reports "x_direct", its time over the direct road's,
// both timed in turn right after (the same load on both); the goal is 3 or
// under. The core objects (BenchCore) stand around the call.
inline void TypedBench(benchmark::State& state, const TypedSetUp& setUp, const TypedWork& typed,
                       const TypedWork& direct, bool timeTyped)
{
    const int n = int(state.range(0));
    std::string why;
    if (!TypedSame(setUp, typed, direct, n, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const TypedWork& work = timeTyped ? typed : direct;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        {
            TypedScene scene;
            std::shared_ptr<void> around = setUp(scene);
            state.ResumeTiming();
            right = work(scene, n) && right;
            state.PauseTiming();
            right = right && scene.Standing() == size_t(n);
        }
        state.ResumeTiming();
    }
    if (timeTyped) {
        double typedSeconds = 0, directSeconds = 0;
        for (int round = 0, rounds = std::max(1, 4000 / n); round < rounds; ++round) {
            typedSeconds += TypedSeconds(setUp, typed, n, &right);
            directSeconds += TypedSeconds(setUp, direct, n, &right);
        }
        state.counters["x_direct"] = directSeconds > 0 ? typedSeconds / directSeconds : 0;
    }
    if (!right)
        state.SkipWithError("a timed round did not make every object");
    state.SetItemsProcessed(state.iterations() * n);
}

// The undo step a command marks before its object, and the object made
// temporary as the command makes it.
inline IMObject* TypedMakeTemp(TypedScene& scene, uint32_t kind)
{
    pgp[hCmdDoc] = scene.bench.drawing;
    pgp[hDbMasterList]->Msg(MSG_DbMLMarkUndo, nullptr);
    MSGS_DocMakeEnt make{kind, nullptr};
    auto* o = static_cast<IMObject*>(scene.bench.drawing->Msg(MSG_DocMakeEnt, &make));
    if (o)
        o->Msg(MSG_DbSetTemp, MsgParm(1));
    return o;
}

// Typed command names and points through the manager: the name, then each
// point given to the request waiting.
inline bool TypedPoints(TypedScene& scene, const char16_t* name, std::initializer_list<GPOINT3D> points)
{
    scene.bench.Type(name);
    for (const GPOINT3D& p : points)
        if (!scene.Give(p))
            return false;
    return true;
}

// The drawing sizes the typed and direct roads are compared at, and the
// rounds at each: the small sizes run often enough to be steady.
constexpr int kTiny = 100;
constexpr int kSmall = 1000;
constexpr int kLarge = 10000;
constexpr int kHuge = 100000;   // where a cost that grows with the drawing shows
constexpr int kTinyRounds = 200;
constexpr int kSmallRounds = 20;

// Registers a road's benchmark at the three sizes.
#define TYPED_BENCHMARK_AT_SIZES(fn)                                                        \
    BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Iterations(kTinyRounds)->Arg(kTiny);    \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(kSmallRounds)->Arg(kSmall);  \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(kLarge)
