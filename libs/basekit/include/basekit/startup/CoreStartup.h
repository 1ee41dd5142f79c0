#pragma once
// The start of a run of the core. Either function is called once per
// process, after GetGPAdr and InitGPPtrs: it makes the system object, whose
// start makes every core service in one fixed order and stores each in its
// slot; the system object's shutdown (MSG_SysQuit, MSG_SysEndApp or
// MSG_SysEndLib) tells the outer managers and releases the services in
// another fixed order.

#include <cstdint>

#include "basekit/system/ISystem.h"

extern "C" {
// The window system calls this with the program's module instance.
BASEKIT_API ISystem* MakeCSystemM(int instance);
// The same with instance 0, for console programs: no quit message at the end.
BASEKIT_API ISystem* InitConApp();
}
