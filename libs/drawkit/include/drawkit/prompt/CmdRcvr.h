#pragma once
// The prompt box (slot 40, hCmdRcvr): the small floating window beside the
// mouse cursor that is the command line. It shows the running command's
// prompt, the typed line, the cursor coordinates and short messages, and
// keeps the last point the user entered. Only the command manager talks to
// it: every prompt-box message (CmdMsgs.h) is sent to the manager, which
// passes it on. The box makes its own window when it shows and closes it
// when it hides; 5000 ms after it showed without typed text it hides unless
// a message is up or a text request keeps it.

#include "basekit/protocol/CmdScriptMsgs.h"
#include "drawkit/core/Export.h"

class IControl;

// Makes the box into slot 40; null when it cannot be made or the slot holds
// one already, which stays.
DRAWKIT_API IControl* MakeCmdRcvr();

// The object kind the box answers to MSG_DbOType.
constexpr uint32_t kObjKindCmdRcvr = 0x30002;
