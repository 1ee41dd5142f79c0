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

bool HostWakeUiThread()
{
    UiWake& w = TheUiWake();
    HostUiWakeFn fn;
    void* context;
    {
        std::lock_guard<std::mutex> lk(w.lock);
        fn = w.fn;
        context = w.context;
    }
    if (!fn)
        return false;
    fn(context);
    return true;
}
