// Undo steps and a full enumeration over large trees, each against the floor
// of a plain loop over a std::vector of the same objects sending the same
// messages: what the flat list, the scan marker and the walk add on top.
#include <basekit.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kGroupSize = 10;   // every tenth object is a group of the next nine

// A drawing object as the undo walk meets it: it answers the notices.
class BenchNode : public CDbObject {
public:
    explicit BenchNode(IMObject* parent) : CDbObject(parent, 0) {}

    void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return MSGFWDBASE(CDbObject, MSGID);
        switch (MSGID) {
        case MSG_DbOType: return MRTNVAL(OBJKIND_POINT2);
        case MSG_DbMLNotifyErased: ++m_notices; return IM_RTN_NOTHING;
        case MSG_DbMLNotifyUnerased: ++m_notices; return IM_RTN_NOTHING;
        }
        return MSGFWDBASE(CDbObject, MSGID);
    }

    // The numbers the undo walk compares, for the floor loops.
    DbOp Created() const { return m_createOp; }
    DbOp Erased() const { return m_eraseOp; }
    void SetErased(DbOp e) { m_eraseOp = e; }

    uintptr_t m_notices = 0;
};

// Only the bench's own nodes are Undoable in these trees.
BenchNode* AsBenchNode(CDbObject* o)
{
    return static_cast<BenchNode*>(o);
}

// A master list with n Undoable objects made in step 1, in groups, and the
// same objects (with the lists and markers the walk also meets) in a vector.
struct BenchTree {
    explicit BenchTree(int64_t n)
    {
        ml = DbInitMasterList();
        ml->DbMLMarkUndo();
        IMObject* docs = pgp[hDocList];
        IMObject* group = nullptr;
        for (int64_t i = 0; i < n; ++i) {
            bool starts = i % kGroupSize == 0;
            auto* node = new BenchNode(starts ? docs : group);
            node->DbSetUndoable(true);
            if (starts)
                group = node;
        }
        for (IDbObject* o = ml->DbNext(); o; o = o->DbNext())
            all.push_back(static_cast<CDbObject*>(static_cast<IMObject*>(o)));
    }
    ~BenchTree() { ml->Release(); }

    IDbMasterList* ml;
    std::vector<CDbObject*> all;
};

bool Ask(IMObject* o, uint32_t id)
{
    return o->Msg(id, nullptr) != nullptr;
}

// ---- mark ----

void BM_MarkUndo(benchmark::State& state)
{
    BenchTree t(state.range(0));
    for (auto _ : state)
        t.ml->DbMLMarkUndo();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.all.size()));
}

void BM_MarkUndoFloor(benchmark::State& state)
{
    BenchTree t(state.range(0));
    DbOp now = t.ml->DbMLOpNow();
    for (auto _ : state) {
        for (CDbObject* x : t.all) {
            if (!Ask(x, MSG_DbIsUndoable))
                continue;
            BenchNode* n = AsBenchNode(x);
            if (n->Created() > now) {
                // never taken here: nothing was undone
            } else if (n->Erased() > now) {
                n->SetErased(kDbOpNotErased);
                x->Msg(MSG_DbSetErased, nullptr);
                x->Msg(MSG_DbMLNotifyUnerased, nullptr);
            }
        }
        ++now;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.all.size()));
}

// ---- undo and redo: one of each per iteration ----

void BM_UndoRedo(benchmark::State& state)
{
    BenchTree t(state.range(0));
    for (auto _ : state) {
        t.ml->DbMLUndo();
        t.ml->DbMLRedo();
    }
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(t.all.size()));
}

void FloorReevaluate(const std::vector<CDbObject*>& all, DbOp now)
{
    for (CDbObject* x : all) {
        if (!Ask(x, MSG_DbIsUndoable))
            continue;
        BenchNode* n = AsBenchNode(x);
        if (DbVisibleAt(n->Created(), n->Erased(), now)) {
            x->Msg(MSG_DbSetErased, nullptr);
            x->Msg(MSG_DbMLNotifyUnerased, nullptr);
        } else {
            x->Msg(MSG_DbSetErased, MsgParm(1));
            if (!Ask(x, MSG_DbIsEdited))
                x->Msg(MSG_DbMLNotifyErased, nullptr);
        }
    }
}

void BM_UndoRedoFloor(benchmark::State& state)
{
    BenchTree t(state.range(0));
    DbOp now = t.ml->DbMLOpNow();
    for (auto _ : state) {
        FloorReevaluate(t.all, now - 1);
        FloorReevaluate(t.all, now);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2 * static_cast<int64_t>(t.all.size()));
}

// ---- full enumeration with nesting ----

void BM_EnumerateAll(benchmark::State& state)
{
    BenchTree t(state.range(0));
    IDbEnumObj* e = DbMakeEnumObjAll();
    e->DbEnumNested();
    for (auto _ : state) {
        e->DbEnumRestart();
        uintptr_t count = 0;
        while (e->DbEnumNext())
            ++count;
        benchmark::DoNotOptimize(count);
    }
    e->Release();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.all.size()));
}

void BM_EnumerateAllFloor(benchmark::State& state)
{
    BenchTree t(state.range(0));
    for (auto _ : state) {
        uintptr_t count = 0;
        for (CDbObject* o : t.all) {
            if (!(MsgU32(o->Msg(MSG_DbOType, nullptr)) & 0xFFFF0000u))
                continue;
            if (!Ask(o, MSG_DbIsErased))
                ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.all.size()));
}

// Not a floor of the same work but a measure of the list itself: the same
// objects walked through their next links, one message per step, no cursor.
void BM_WalkNextLinks(benchmark::State& state)
{
    BenchTree t(state.range(0));
    for (auto _ : state) {
        uintptr_t count = 0;
        for (IDbObject* o = t.ml->DbNext(); o; o = o->DbNext()) {
            if (!(o->DbOType() & 0xFFFF0000u))
                continue;
            if (!o->DbIsErased())
                ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.all.size()));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MarkUndo)->Apply(Sizes);
BENCHMARK(BM_MarkUndoFloor)->Apply(Sizes);
BENCHMARK(BM_UndoRedo)->Apply(Sizes);
BENCHMARK(BM_UndoRedoFloor)->Apply(Sizes);
BENCHMARK(BM_EnumerateAll)->Apply(Sizes);
BENCHMARK(BM_EnumerateAllFloor)->Apply(Sizes);
BENCHMARK(BM_WalkNextLinks)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
