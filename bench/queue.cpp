// The message queue against a std::mutex + std::deque + std::condition_variable
// queue doing the same work (a target, an id and a 24-byte record copied in,
// delivered in order), and the name tree against std::map with the same
// comparison through the services object.
#include <basekit.h>
#include <benchmark/benchmark.h>

#include "BenchCore.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t MSG_BenchWork = 0x7D01;
constexpr uint32_t MSG_BenchReply = 0x7D02;
constexpr int kBatch = 1000;

struct Record {
    double value;
    void* pointer;
    uint64_t seq;
};

// Counts deliveries and wakes whoever waits for a number of them.
class Sink : public IMObject {
public:
    void* Msg(uint32_t, void* parm) override
    {
        m_sum += static_cast<const Record*>(parm)->seq;
        // One thread delivers: a plain store counts without a locked instruction.
        uint64_t count = m_count.load(std::memory_order_relaxed) + 1;
        m_count.store(count, std::memory_order_release);
        if (count == m_wanted.load(std::memory_order_acquire)) {
            std::lock_guard<std::mutex> lk(m_lock);
            m_cv.notify_all();
        }
        return nullptr;
    }
    void Expect(uint64_t n) { m_wanted.store(n, std::memory_order_release); }
    void WaitFor(uint64_t n)
    {
        std::unique_lock<std::mutex> lk(m_lock);
        m_cv.wait(lk, [&] { return m_count.load(std::memory_order_acquire) >= n; });
    }
    uint64_t Sum() const { return m_sum; }

private:
    std::atomic<uint64_t> m_count{0};
    std::atomic<uint64_t> m_wanted{0};
    uint64_t m_sum = 0;
    std::mutex m_lock;
    std::condition_variable m_cv;
};

// The baseline: one lock, a deque of entries with the record copied in, a
// condition variable for the worker, and an optional worker thread.
class BaselineQueue {
public:
    struct Entry {
        IMObject* target;
        uint32_t msg;
        alignas(16) unsigned char record[sizeof(Record)];
    };

    explicit BaselineQueue(bool worker)
    {
        if (worker)
            m_worker = std::thread([this] { Run(); });
    }
    ~BaselineQueue()
    {
        {
            std::lock_guard<std::mutex> lk(m_lock);
            m_stop = true;
        }
        m_cv.notify_all();
        if (m_worker.joinable())
            m_worker.join();
    }
    void Post(IMObject* target, uint32_t msg, const Record& r)
    {
        {
            std::lock_guard<std::mutex> lk(m_lock);
            Entry& e = m_entries.emplace_back();
            e.target = target;
            e.msg = msg;
            std::memcpy(e.record, &r, sizeof r);
        }
        m_cv.notify_one();
    }
    void Dispatch()
    {
        std::unique_lock<std::mutex> lk(m_lock);
        while (!m_entries.empty()) {
            Entry e = m_entries.front();
            m_entries.pop_front();
            lk.unlock();
            e.target->Msg(e.msg, e.record);
            lk.lock();
        }
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lk(m_lock);
        m_cv.wait(lk, [&] { return !m_entries.empty(); });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lk(m_lock);
        for (;;) {
            m_cv.wait(lk, [&] { return m_stop || !m_entries.empty(); });
            if (m_stop)
                return;
            lk.unlock();
            Dispatch();
            lk.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_cv;
    std::deque<Entry> m_entries;
    std::thread m_worker;
    bool m_stop = false;
};

// The framework's queue with the baseline's two operations.
class FrameworkQueue {
public:
    explicit FrameworkQueue(MQTYPE type) : m_q(MakeMsgQueue2(type)) {}
    ~FrameworkQueue() { m_q->Release(); }
    void Post(IMObject* target, uint32_t msg, const Record& r) { m_q->MQPost(target, msg, sizeof r, &r); }
    void Dispatch() { m_q->MQDispatch(); }

private:
    IMsgQueue* m_q;
};

// Batches of posts, each batch delivered before the next: by one dispatch on
// the posting thread, or by the worker while the posting thread waits.
template <class Queue>
void PostBatches(benchmark::State& state, Queue& q, Sink& sink, bool worker)
{
    Record r{1.0, nullptr, 0};
    uint64_t total = 0;
    for (auto _ : state) {
        total += kBatch;
        sink.Expect(total);
        for (int i = 0; i < kBatch; ++i) {
            r.seq = i;
            q.Post(&sink, MSG_BenchWork, r);
        }
        if (worker)
            sink.WaitFor(total);
        else
            q.Dispatch();
    }
    benchmark::DoNotOptimize(sink.Sum());
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// --- owner queues: posts then one dispatch, on one thread -------------------------

void BM_OwnerQueue(benchmark::State& state)
{
    Sink sink;
    FrameworkQueue q(MQTYPE_OWNER);
    PostBatches(state, q, sink, false);
}
BENCHMARK(BM_OwnerQueue);

void BM_OwnerBaseline(benchmark::State& state)
{
    Sink sink;
    BaselineQueue q(false);
    PostBatches(state, q, sink, false);
}
BENCHMARK(BM_OwnerBaseline);

// --- worker queues: one thread posts, the worker delivers ---------------------------

void BM_WorkerQueue(benchmark::State& state)
{
    Sink sink;
    FrameworkQueue q(MQTYPE_THREAD);
    PostBatches(state, q, sink, true);
}
BENCHMARK(BM_WorkerQueue)->UseRealTime();

void BM_WorkerBaseline(benchmark::State& state)
{
    Sink sink;
    BaselineQueue q(true);
    PostBatches(state, q, sink, true);
}
BENCHMARK(BM_WorkerBaseline)->UseRealTime();

// --- wake latency: the owner hands work to a worker and sleeps until the
// worker's reply, posted to the owner's queue, wakes it -----------------------------

// Runs on the worker: posts the reply back to the owner's queue.
class Replier : public IMObject {
public:
    Replier(IMsgQueue* home, IMObject* requester) : m_home(home), m_requester(requester) {}
    void* Msg(uint32_t, void* parm) override
    {
        m_home->MQPost(m_requester, MSG_BenchReply, sizeof(Record), parm);
        return nullptr;
    }

private:
    IMsgQueue* m_home;
    IMObject* m_requester;
};

class Counter : public IMObject {
public:
    void* Msg(uint32_t, void*) override
    {
        ++count;
        return nullptr;
    }
    uint64_t count = 0;
};

void BM_WakeLatency(benchmark::State& state)
{
    IMsgQueue* home = MakeMsgQueue2(MQTYPE_OWNER);
    IMsgQueue* worker = MakeMsgQueue2(MQTYPE_THREAD);
    Counter requester;
    Replier replier(home, &requester);
    Record r{1.0, nullptr, 0};
    for (auto _ : state) {
        worker->MQPost(&replier, MSG_BenchWork, sizeof r, &r);
        home->MQWait();
        home->MQDispatch();
    }
    benchmark::DoNotOptimize(requester.count);
    worker->Release();
    home->Release();
}
BENCHMARK(BM_WakeLatency)->UseRealTime();

class BaselineReplier : public IMObject {
public:
    BaselineReplier(BaselineQueue* home, IMObject* requester) : m_home(home), m_requester(requester) {}
    void* Msg(uint32_t, void* parm) override
    {
        m_home->Post(m_requester, MSG_BenchReply, *static_cast<const Record*>(parm));
        return nullptr;
    }

private:
    BaselineQueue* m_home;
    IMObject* m_requester;
};

void BM_WakeLatencyBaseline(benchmark::State& state)
{
    BaselineQueue home(false);
    Counter requester;
    BaselineReplier replier(&home, &requester);
    BaselineQueue worker(true);
    Record r{1.0, nullptr, 0};
    for (auto _ : state) {
        worker.Post(&replier, MSG_BenchWork, r);
        home.Wait();
        home.Dispatch();
    }
    benchmark::DoNotOptimize(requester.count);
}
BENCHMARK(BM_WakeLatencyBaseline)->UseRealTime();

// --- name tree against std::map ------------------------------------------------------

// The comparison the name tree uses: the services object's, without case.
struct ServicesLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const
    {
        MSGS_SvcWCmpI m{a.c_str(), b.c_str()};
        return MsgI32(pgp[hServices]->Msg(MSG_SvcWCmpI, &m)) < 0;
    }
};

std::vector<std::u16string> MakeNames(size_t n)
{
    std::vector<std::u16string> names;
    names.reserve(n);
    uint64_t x = 88172645463325252ull;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::u16string name = u"Name_";
        for (uint64_t v = x; v; v /= 26)
            name += static_cast<char16_t>((i & 1 ? u'A' : u'a') + v % 26);
        names.push_back(name);
    }
    return names;
}

void BM_NameTreeInsert(benchmark::State& state)
{
    BenchCore core;
    auto names = MakeNames(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        INameTree* t = MakeNameTree();
        for (size_t i = 0; i < names.size(); ++i)
            t->NameSet(names[i].c_str(), reinterpret_cast<void*>(i + 1));
        benchmark::DoNotOptimize(t->NameCount());
        t->Release();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NameTreeInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MapInsert(benchmark::State& state)
{
    BenchCore core;
    auto names = MakeNames(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::map<std::u16string, void*, ServicesLess> m;
        for (size_t i = 0; i < names.size(); ++i)
            m[names[i]] = reinterpret_cast<void*>(i + 1);
        benchmark::DoNotOptimize(m.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MapInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What a sorted array allows: records of the name tree's size (a value and
// where the name is) kept sorted in a std::vector by the same comparison.
// Each insertion moves the records after it, so filling in random order
// grows with the square of the count whatever the storage's growth.
void BM_SortedVectorInsert(benchmark::State& state)
{
    BenchCore core;
    auto names = MakeNames(static_cast<size_t>(state.range(0)));
    using Record = std::pair<const char16_t*, void*>;
    auto compare = [](const char16_t* a, const char16_t* b) {
        MSGS_SvcWCmpI m{a, b};
        return MsgI32(pgp[hServices]->Msg(MSG_SvcWCmpI, &m));
    };
    auto before = [&](const Record& r, const char16_t* name) { return compare(r.first, name) < 0; };
    for (auto _ : state) {
        std::vector<Record> v;
        for (size_t i = 0; i < names.size(); ++i) {
            const char16_t* name = names[i].c_str();
            auto at = std::lower_bound(v.begin(), v.end(), name, before);
            if (at != v.end() && compare(at->first, name) == 0)
                at->second = reinterpret_cast<void*>(i + 1);
            else
                v.insert(at, Record{name, reinterpret_cast<void*>(i + 1)});
        }
        benchmark::DoNotOptimize(v.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedVectorInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_NameTreeFind(benchmark::State& state)
{
    BenchCore core;
    auto names = MakeNames(static_cast<size_t>(state.range(0)));
    INameTree* t = MakeNameTree();
    for (size_t i = 0; i < names.size(); ++i)
        t->NameSet(names[i].c_str(), reinterpret_cast<void*>(i + 1));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t->NameGet(names[i].c_str()));
        i = (i + 7919) % names.size();
    }
    state.SetItemsProcessed(state.iterations());
    t->Release();
}
BENCHMARK(BM_NameTreeFind)->Arg(10000)->Arg(100000);

void BM_MapFind(benchmark::State& state)
{
    BenchCore core;
    auto names = MakeNames(static_cast<size_t>(state.range(0)));
    std::map<std::u16string, void*, ServicesLess> m;
    for (size_t i = 0; i < names.size(); ++i)
        m[names[i]] = reinterpret_cast<void*>(i + 1);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.find(names[i]));
        i = (i + 7919) % names.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapFind)->Arg(10000)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
