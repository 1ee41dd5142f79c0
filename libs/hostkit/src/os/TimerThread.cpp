#include "hostkit/TimerThread.h"

#include <time.h>

#include <cerrno>
#include <chrono>

#include "hostkit/Clock.h"

namespace hk {

namespace {

constexpr int64_t kNanosPerMs = 1000000;
// The last stretch before an expiry is slept with clock_nanosleep, which is
// more exact than a condition-variable wait; changes that arrive within it
// wait for the expiry.
constexpr int64_t kFineSleepNs = 2 * kNanosPerMs;

void SleepUntil(int64_t dueNs)
{
    timespec ts;
    ts.tv_sec = static_cast<time_t>(dueNs / 1000000000);
    ts.tv_nsec = static_cast<long>(dueNs % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

std::chrono::steady_clock::time_point SteadyAt(int64_t ns)
{
    // steady_clock reads CLOCK_MONOTONIC, the clock of CounterNow.
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
}

} // namespace

TimerThread::~TimerThread()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_stop = true;
        m_timers.clear();
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id())
            m_thread.detach();
        else
            m_thread.join();
    }
}

uint32_t TimerThread::Start(uint32_t periodMs, Callback callback, void* context, uint32_t* idOut)
{
    if (periodMs < kMinPeriodMs || periodMs > kMaxPeriodMs || !callback)
        return 0;
    std::lock_guard<std::mutex> g(m_lock);
    if (m_stop)
        return 0;
    if (!m_thread.joinable())
        m_thread = std::thread(&TimerThread::Run, this);
    uint32_t id = m_nextId++;
    if (m_nextId == 0)
        m_nextId = 1;
    if (idOut)
        *idOut = id;
    m_timers[id] = Timer{periodMs, callback, context, CounterNow() + periodMs * kNanosPerMs};
    m_changed.notify_all();
    return id;
}

bool TimerThread::Kill(uint32_t id)
{
    std::unique_lock<std::mutex> g(m_lock);
    bool found = m_timers.erase(id) > 0;
    if (std::this_thread::get_id() != m_thread.get_id()) {
        found = found || m_running == id;
        m_changed.wait(g, [&] { return m_running != id; });
    }
    m_changed.notify_all();
    return found;
}

std::vector<void*> TimerThread::KillAll()
{
    std::unique_lock<std::mutex> g(m_lock);
    std::vector<void*> contexts;
    for (auto& [id, t] : m_timers)
        contexts.push_back(t.context);
    m_timers.clear();
    if (std::this_thread::get_id() != m_thread.get_id())
        m_changed.wait(g, [&] { return m_running == 0; });
    m_changed.notify_all();
    return contexts;
}

void TimerThread::Run()
{
    std::unique_lock<std::mutex> g(m_lock);
    while (!m_stop) {
        if (m_timers.empty()) {
            m_changed.wait(g);
            continue;
        }
        auto next = m_timers.begin();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.dueNs < next->second.dueNs)
                next = it;
        }
        const uint32_t id = next->first;
        const int64_t due = next->second.dueNs;
        const int64_t now = CounterNow();
        if (due - now > kFineSleepNs) {
            m_changed.wait_until(g, SteadyAt(due - kFineSleepNs));
            continue;   // look again: timers may have come or gone
        }
        if (due > now) {
            g.unlock();
            SleepUntil(due);
            g.lock();
        }
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            continue;   // killed while we slept
        Timer t = it->second;
        m_running = id;
        g.unlock();
        t.callback(id, t.context);
        g.lock();
        m_running = 0;
        m_changed.notify_all();
        it = m_timers.find(id);
        if (it != m_timers.end()) {
            const int64_t period = static_cast<int64_t>(t.periodMs) * kNanosPerMs;
            int64_t nextDue = t.dueNs + period;
            const int64_t late = CounterNow();
            if (nextDue < late)
                nextDue = late + period;   // fell behind: no burst of catch-up calls
            it->second.dueNs = nextDue;
        }
    }
}

} // namespace hk
