#pragma once
// How a program becomes a windowed framework application: InitWinApp
// prepares the process (the system object with its managers, the display,
// the single-instance hand-over, the window manager), the program makes its
// application object, and RunWinApp runs the loop until the run ends. A host
// with a loop of its own uses InitWinLib, RunWinLib for each message it
// fetched, and EndWinLib.

#include <cstdint>

#include "panekit/core/Export.h"

namespace hk {
struct HostMsg;   // one message of the host display (hostkit/Display.h)
}

// What InitWinApp answers besides 0 and the run-state word.
constexpr int32_t kWinAppHandedOver = -2;   // a running instance took the document
constexpr int32_t kWinAppNoDisplay = -3;    // no display could be opened

extern "C" {
PANEKIT_API int32_t InitWinApp(int32_t instance, void* previous, const char* cmdLine, int32_t show,
                               const char16_t* programName);
PANEKIT_API int32_t RunWinApp();
PANEKIT_API int32_t InitWinLib(int32_t instance, void* previous, const char* cmdLine, int32_t show,
                               const char16_t* programName);
PANEKIT_API int32_t RunWinLib(const hk::HostMsg* msg);
PANEKIT_API void EndWinLib();
PANEKIT_API void LoadDefaultResources();
}
