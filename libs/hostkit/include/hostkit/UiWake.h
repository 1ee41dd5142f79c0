#pragma once
// Waking the user-interface thread from any thread: the one road by which
// the thread message that makes it drain the main message queue is sent.
// The window system installs the function that puts that message into its
// event loop; until one is installed a wake-up does nothing and whoever owns
// the main queue drains it by hand.

using HostUiWakeFn = void (*)(void* context);

// Installs the wake function with its context; null removes it. It returns
// after a wake-up that runs the function it replaces has returned, so the
// function must not install one itself.
void HostSetUiWake(HostUiWakeFn fn, void* context);

// Calls the installed wake function, on the calling thread. Safe from any
// thread. False when none is installed.
bool HostWakeUiThread();
