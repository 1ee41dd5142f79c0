/*
 * Holds the one callback, with its context, that reports whether a left-button release waits in
 * the event queue.
 */
#include "hostkit/PendingInput.h"

#include <mutex>

namespace hk {

namespace {

// The process has one window system event queue, so one probe.
struct ButtonUpProbe {
    std::mutex lock;
    ButtonUpProbeFn fn = nullptr;
    void* context = nullptr;
};

ButtonUpProbe& TheProbe()
{
    static ButtonUpProbe probe;
    return probe;
}

} // namespace

void SetButtonUpProbe(ButtonUpProbeFn fn, void* context)
{
    ButtonUpProbe& p = TheProbe();
    std::lock_guard<std::mutex> lk(p.lock);
    p.fn = fn;
    p.context = context;
}

bool LeftButtonUpWaiting()
{
    ButtonUpProbe& p = TheProbe();
    ButtonUpProbeFn fn;
    void* context;
    {
        std::lock_guard<std::mutex> lk(p.lock);
        fn = p.fn;
        context = p.context;
    }
    // The pair is copied under the lock and called outside it, so the probe may call
    // SetButtonUpProbe; with none set, false.
    return fn && fn(context);
}

} // namespace hk
