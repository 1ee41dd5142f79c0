#pragma once
// Naming threads, and the request to end the main loop.

#include <cstdint>

#include "hostkit/Shared.h"

namespace hk {

// The kernel's id of the calling thread.
uint32_t CurrentThreadId();
// A handle of the calling thread that other threads may use.
uintptr_t CurrentThreadHandle();

// The request to end the user-interface thread's loop: posted once by the
// end of a run, taken by the loop. Standing in for the thread's own queue.
HK_SHARED void PostQuit();
HK_SHARED bool TakeQuit();   // true once after PostQuit

} // namespace hk
