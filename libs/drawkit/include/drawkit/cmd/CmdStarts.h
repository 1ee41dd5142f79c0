#pragma once
// What the start functions of commands that are no drawing commands share:
// the drawing they work in, and the small statuses they answer instead of a
// command object.

#include <cstdint>

#include <drawkit.h>

// A start function's status (CMDSTART_*) in the form it is answered.
inline IMObject* CmdStartStatus(uintptr_t status)
{
    return reinterpret_cast<IMObject*>(status);
}

// The drawing of the current canvas, or null.
inline IMObject* CanvasDocument()
{
    auto* canvas = static_cast<IMObject*>(MsgTo(pgp[hDocMgr], MSG_DMgrGetCurCanvas));
    return static_cast<IMObject*>(MsgTo(canvas, MSG_CtlGetDoc));
}
