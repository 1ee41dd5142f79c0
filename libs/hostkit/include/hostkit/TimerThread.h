#pragma once
// Periodic timers served by one thread of their own. Each timer calls its
// callback on that thread every period until it is killed. The thread waits
// on a condition variable for changes and sleeps the last stretch before an
// expiry with clock_nanosleep on the monotonic clock. A timer whose next
// expiries need no call at their own time can have them held: the thread
// sleeps through them and calls them in a row at the first expiry after
// them, unless their owner takes them first.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace hk {

class TimerThread {
public:
    using Callback = void (*)(uint32_t id, void* context);

    // The periods a timer may have, in milliseconds.
    static constexpr uint32_t kMinPeriodMs = 1;
    static constexpr uint32_t kMaxPeriodMs = 1000000;

    TimerThread() = default;
    ~TimerThread();   // kills every timer and ends the thread
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

    // A new timer's id (never 0), or 0 when the period is out of range.
    // The id is also stored at idOut, when given, before the first expiry
    // can happen.
    uint32_t Start(uint32_t periodMs, Callback callback, void* context, uint32_t* idOut = nullptr);
    // Kills the timer. Called from another thread while the timer's callback
    // runs, it returns after the callback has returned; called from inside
    // the callback it returns at once. False for an unknown id.
    bool Kill(uint32_t id);
    // Kills every timer and answers their contexts, after any callback that
    // runs has returned (at once when called from a callback).
    std::vector<void*> KillAll();
    // Holds the timer's next `expiries` expiries (0 ends a hold): the thread
    // does not wake for them. From any thread, the timer's callback included.
    // False for an unknown id.
    bool Hold(uint32_t id, uint32_t expiries);
    // The held expiries whose time has come and that have not been called:
    // they will not be called, their number is the answer.
    uint32_t TakeHeld(uint32_t id);

private:
    struct Timer {
        uint32_t periodMs;
        Callback callback;
        void* context;
        int64_t dueNs;      // the next expiry not yet called, monotonic clock
        uint32_t held = 0;  // expiries from dueNs on that are held
    };
    // When the thread must wake for the timer: at its first expiry not held.
    static int64_t WakeAt(const Timer& t);

    void Run();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<uint32_t, Timer> m_timers;
    std::thread m_thread;
    uint32_t m_nextId = 1;
    uint32_t m_running = 0;   // the id whose callback runs now
    bool m_stop = false;
};

} // namespace hk
