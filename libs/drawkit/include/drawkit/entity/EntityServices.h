#pragma once
// What drawing objects ask of their attributes, their document, its layer
// table and the running command: the message ids and records the entity base
// class and the canvas send. The objects that answer them live elsewhere
// (attributes, the drawing document, the command engine).

#include <cstdint>

#include <panekit.h>

#include "basekit/protocol/CmdMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/LayerMsgs.h"
#include "drawkit/attributes/IAttribute.h"
#include "drawkit/core/Export.h"

// Actions of event attributes that the entity base class tells apart.
enum : uint32_t {
    ACT_OPENCONTAINER = 1,
    ACT_SHELLOPEN = 2,
    ACT_OPENDOC = 3,
    ACT_OPENURL = 4,
    ACT_MOVETOCONTAINER = 10,
};

// The records of the drawing document's and the running command's messages;
// the ids are in basekit/protocol/DocMsgs.h and CmdMsgs.h.
struct MSGS_DocDrawEnt {
    IMObject* entity;
    uint32_t mode;
};

// The running command's cursor, drawn in every view.
struct MSGS_DocDrawCursor {
    IMObject* command;
    GPOINT3D* point;                 // null: none
};

struct MSGS_DocEditEnt {
    uint32_t word;
    IMObject* entity;
};

// ---------------------------------------------------------------------------
// Late binding (the ids are the command protocol's: MSG_CmdResizeDrag,
// MSG_CmdMgrAddMaker, MSG_CmdMgrMake).
//
// Services that later parts of the library supply (the RESIZE command, the
// entity and attribute editors, the tracker's settings dialog) are reached by
// name through the command manager's registry of makers: whoever supplies one
// registers it once with MSG_CmdMgrAddMaker, and a caller asks for it with
// MSG_CmdMgrMake. An answer of 0 (nothing registered under the name, or no
// command manager) means the service is not available, and the caller goes
// on as it does without it.

// A registered maker: the object it works on (an entity, an attribute or a
// tracker) and the object that asked (may be null). It answers what it made
// (a command or a dialog) or 0.
using LateMakerFn = IMObject* (*)(IMObject* object, IMObject* asker);

struct MSGS_CmdMgrAddMaker {
    const char16_t* name;           // compared without regard to case
    LateMakerFn maker;              // a name registered again takes the later maker
};

struct MSGS_CmdMgrMake {
    const char16_t* name;
    IMObject* object;
    IMObject* asker;
};

// The names the makers are registered under, and what each is given.
inline constexpr const char16_t* kMakerCmdResize = u"StartCmdResize";   // the entity; no asker
inline constexpr const char16_t* kMakerDlgEntEdit = u"MakeDlgEntEdit";  // the entity or attribute; the asker
inline constexpr const char16_t* kMakerDlgAtrEdit = u"MakeDlgAtrEdit";  // the attributes' owner; the asker
inline constexpr const char16_t* kMakerDlgDynTrak = u"MakeDlgDynTrak";  // the tracker; no asker
inline constexpr const char16_t* kMakerCmdDragEnt = u"StartCmdDragEnt"; // the entity; no asker

// Asks the command manager for the maker registered under name; 0 when it
// is not available.
inline IMObject* CmdMgrMake(const char16_t* name, IMObject* object, IMObject* asker = nullptr)
{
    IMObject* mgr = pgp ? pgp[hCmdMgr] : nullptr;
    if (!mgr)
        return nullptr;
    MSGS_CmdMgrMake m{name, object, asker};
    return static_cast<IMObject*>(mgr->Msg(MSG_CmdMgrMake, &m));
}
