#include "hostkit/UiWake.h"

#include <mutex>

namespace {

// The process has one user-interface thread, so one wake function.
struct UiWake {
    std::mutex lock;
    HostUiWakeFn fn = nullptr;
    void* context = nullptr;
};

UiWake& TheUiWake()
{
    static UiWake wake;
    return wake;
}

} // namespace

void HostSetUiWake(HostUiWakeFn fn, void* context)
{
    UiWake& w = TheUiWake();
    std::lock_guard<std::mutex> lk(w.lock);
    w.fn = fn;
    w.context = context;
}

// The function runs under the lock: removing it (the display closing) waits
// for a wake-up in flight, which may still reach what the display owns.
bool HostWakeUiThread()
{
    UiWake& w = TheUiWake();
    std::lock_guard<std::mutex> lk(w.lock);
    if (!w.fn)
        return false;
    w.fn(w.context);
    return true;
}
