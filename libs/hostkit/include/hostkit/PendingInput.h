#pragma once
// Questions about input that waits in the window system's event queue and
// has not been handled yet, looked at without taking it out. The window
// system installs the probe that looks into its queue; until one is installed
// nothing is ever waiting.

#include "hostkit/Shared.h"

namespace hk {

using ButtonUpProbeFn = bool (*)(void* context);

// Installs the probe with its context; null removes it.
HK_SHARED void SetButtonUpProbe(ButtonUpProbeFn fn, void* context);

// True while a left-button release waits in the event queue.
HK_SHARED bool LeftButtonUpWaiting();

} // namespace hk
