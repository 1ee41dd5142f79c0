#pragma once
// What drawing objects ask of their attributes, their document, its layer
// table and the running command: the message ids and records the entity base
// class and the canvas send. The objects that answer them live elsewhere
// (attributes, the drawing document, the command engine).

#include <cstdint>

#include <panekit.h>

#include "basekit/protocol/CmdMsgs.h"
#include "basekit/protocol/DocMsgs.h"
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

// The layer table, reached through the document.
enum : uint32_t {
    MSG_LayerGetCurId = 13577,
    MSG_LayerGetMergeId = 13587,
};

