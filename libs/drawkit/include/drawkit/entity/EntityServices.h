#pragma once
// What drawing objects ask of their attributes, their document, its layer
// table and the running command: the message ids and records the entity base
// class and the canvas send. The objects that answer them live elsewhere
// (attributes, the drawing document, the command engine).

#include <cstdint>

#include <panekit.h>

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

// The drawing document (class 0x6700); the ids the document manager also
// sends (redraw, show a view, erase the cursor) are in panekit/docs/IDocMgr.h.
enum : uint32_t {
    MSG_DocSetModified = 26375,
    MSG_DocViewClosed = 26430,
    MSG_DocRefreshViews = 26450,
    MSG_DocDrawEnt = 26451,          // MSGS_DocDrawEnt*
    // MSG_DocGetPopupMenu (26460) comes with the window manager.
    MSG_DocPopupMenuQuery1 = 26461,
    MSG_DocPopupMenuQuery2 = 26462,
    MSG_DocEditEnt = 26468,          // MSGS_DocEditEnt*
    MSG_DocDrawCursor = 26533,       // MSGS_DocDrawCursor*
    MSG_DocIsLoading = 26620,
};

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

// The layer table, reached through the document.
enum : uint32_t {
    MSG_LayerGetCurId = 13577,
    MSG_LayerGetMergeId = 13587,
};

// The running command (class 0xD00).
enum : uint32_t {
    MSG_CmdText = 3329,              // wide text
    MSG_CmdMouse = 3330,             // MOUSEPKT*
    MSG_CmdAllowRClick = 3338,
    MSG_CmdAllowTooltip = 3358,
    MSG_CmdEntOpHitTest = 3408,      // MSGS_CmdEntOpHitTest* -> entity or 0
    MSG_CmdEntTargetHitTest = 3409,  // the dragged entity -> target or 0
    MSG_CmdAdjustCsrPt = 3414,       // GPOINT3D* adjusted in place
};

// ---------------------------------------------------------------------------
// Late binding. New ids, kept in this block until the protocol headers take
// them: 0xD70 of the running command, 0x3C30 and 0x3C31 of the command manager.
//
// Services that later parts of the library supply (the RESIZE command, the
// entity and attribute editors, the tracker's settings dialog) are reached by
// name through the command manager's registry of makers: whoever supplies one
// registers it once with MSG_CmdMgrAddMaker, and a caller asks for it with
// MSG_CmdMgrMake. An answer of 0 (nothing registered under the name, or no
// command manager) means the service is not available, and the caller goes
// on as it does without it.
enum : uint32_t {
    // -> CDbEntity::ResizeRec* of the resize drag the command runs, or 0.
    // The resize state belongs to the command that drives the drag: it
    // outlives the entity the drag started on, which is replaced by its
    // duplicate when the drag begins.
    MSG_CmdResizeDrag = 0xD70,
    MSG_CmdMgrAddMaker = 0x3C30,    // const MSGS_CmdMgrAddMaker* -> 0
    MSG_CmdMgrMake = 0x3C31,        // const MSGS_CmdMgrMake* -> what the maker made, or 0
};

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
