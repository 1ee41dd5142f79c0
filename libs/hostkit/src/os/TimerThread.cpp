#include "hostkit/TimerThread.h"

#include <time.h>

#include <algorithm>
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

bool TimerThread::Hold(uint32_t id, uint32_t expiries)
{
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return false;
    if (it->second.held != expiries) {
        const bool sooner = expiries < it->second.held;
        it->second.held = expiries;
        if (sooner)
            m_changed.notify_all();
    }
    return true;
}

uint32_t TimerThread::TakeHeld(uint32_t id)
{
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return 0;
    Timer& t = it->second;
    const int64_t now = CounterNow();
    if (t.held == 0 || t.dueNs > now)
        return 0;
    const int64_t period = static_cast<int64_t>(t.periodMs) * kNanosPerMs;
    const int64_t passed = (now - t.dueNs) / period + 1;
    const auto taken = static_cast<uint32_t>(std::min<int64_t>(passed, t.held));
    t.held -= taken;
    t.dueNs += taken * period;
    return taken;
}

int64_t TimerThread::WakeAt(const Timer& t)
{
    const int64_t period = static_cast<int64_t>(t.periodMs) * kNanosPerMs;
    if (t.held > (INT64_MAX - t.dueNs) / period)
        return INT64_MAX;
    return t.dueNs + static_cast<int64_t>(t.held) * period;
}

// The timer whose wake comes first is served one expiry at a time: the held
// ones first, each called as soon as the wake has come, then the expiry of
// the wake itself. An expiry is claimed before its callback runs, so that
// neither a hold set by the callback nor TakeHeld can count it again.
void TimerThread::Run()
{
    std::unique_lock<std::mutex> g(m_lock);
    while (!m_stop) {
        auto next = m_timers.end();
        int64_t wake = INT64_MAX;
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            const int64_t at = WakeAt(it->second);
            if (next == m_timers.end() || at < wake) {
                next = it;
                wake = at;
            }
        }
        if (next == m_timers.end() || wake == INT64_MAX) {
            m_changed.wait(g);   // nothing to wake for until a change
            continue;
        }
        const uint32_t id = next->first;
        const int64_t now = CounterNow();
        if (wake - now > kFineSleepNs) {
            m_changed.wait_until(g, SteadyAt(wake - kFineSleepNs));
            continue;   // look again: timers may have come or gone
        }
        if (wake > now) {
            g.unlock();
            SleepUntil(wake);
            g.lock();
            continue;   // look again: killed, held or taken while we slept
        }
        Timer& claim = next->second;
        const Timer t = claim;
        const int64_t period = static_cast<int64_t>(t.periodMs) * kNanosPerMs;
        claim.dueNs += period;
        if (claim.held > 0)
            --claim.held;   // a held expiry, called late on purpose
        else if (claim.dueNs < now)
            claim.dueNs = now + period;   // fell behind: no burst of catch-up calls
        m_running = id;
        g.unlock();
        t.callback(id, t.context);
        g.lock();
        m_running = 0;
        m_changed.notify_all();
    }
}

} // namespace hk
