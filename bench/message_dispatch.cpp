// A message sent through Msg against a direct virtual call doing the same work.
#include <basekit.h>
#include <benchmark/benchmark.h>

namespace {

// The two message ids Counter::Msg answers. Any other id, and any id whose MSGC_MASK bits equal
// MSGC_DBOBJ, returns IM_RTN_IGNORED.
constexpr uint32_t MSG_BenchAdd = 0x7F01;
constexpr uint32_t MSG_BenchGet = 0x7F02;

// The same add and read work as the two messages, so the two benchmarks differ only in how the
// call reaches Counter.
class VirtualCounter {
public:
    virtual ~VirtualCounter() = default;
    virtual void Add(uintptr_t v) = 0;
    virtual uintptr_t Get() = 0;
};

class Counter : public IMObject, public VirtualCounter {
public:
    // Not inlined: a real call, as between deliverables.
    __attribute__((noinline)) void* Msg(MSGDISPATCH) override
    {
        if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
            return IM_RTN_IGNORED;
        switch (MSGID) {
        case MSG_BenchAdd: return OnAdd(MPPTR);
        // The total comes back cast to the pointer that Msg returns.
        case MSG_BenchGet: return reinterpret_cast<void*>(m_total);
        }
        return IM_RTN_IGNORED;
    }
    void* OnAdd(MSGP)
    {
        // The amount travels in the parameter pointer itself: Msg(MSG_BenchAdd, (void*)5) adds 5.
        m_total += reinterpret_cast<uintptr_t>(MPPTR);
        return IM_RTN_NOTHING;
    }
    // Kept out of line so that both paths pay for a real call.
    __attribute__((noinline)) void Add(uintptr_t v) override { m_total += v; }
    uintptr_t Get() override { return m_total; }

private:
    uintptr_t m_total = 0;
};


void BM_MessageThroughMsg(benchmark::State& state)
{
    Counter c;
    IMObject* o = &c;
    benchmark::DoNotOptimize(o);   // a caller in another deliverable cannot see the type
    uintptr_t i = 0;
    for (auto _ : state) {
        o->Msg(MSG_BenchAdd, reinterpret_cast<void*>(++i));
        // Forces each iteration's store to m_total, so the loop cannot be folded into one sum.
        benchmark::ClobberMemory();
    }
    // Reading the total after the loop keeps every add observable.
    benchmark::DoNotOptimize(o->Msg(MSG_BenchGet, nullptr));
}
BENCHMARK(BM_MessageThroughMsg);

void BM_DirectVirtualCall(benchmark::State& state)
{
    Counter c;
    VirtualCounter* v = &c;
    benchmark::DoNotOptimize(v);
    uintptr_t i = 0;
    for (auto _ : state) {
        v->Add(++i);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(v->Get());
}
BENCHMARK(BM_DirectVirtualCall);

} // namespace

BENCHMARK_MAIN();
