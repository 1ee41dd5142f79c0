#pragma once
// What only the event attribute has: its action kinds, the enumeration
// tables of event types and actions, its makers, the container maker, and
// the ids of the document and entity messages its actions send. Event types
// (EVENTTYPE) live with the entity protocol, the data record
// (MSGS_AtrEventData) with the entity services.

#include <cstdint>

#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "basekit/protocol/GFontMsgs.h"
#include "basekit/protocol/LayerMsgs.h"
#include "basekit/protocol/StyleMsgs.h"
#include "drawkit/attributes/EventTrust.h"
#include "drawkit/core/Export.h"
#include "drawkit/entity/EntityServices.h"
#include "drawkit/entity/IEntity.h"

class IAttribute;

// What an event runs. The entity base class already names the kinds it tells
// apart (ACT_OPENCONTAINER, ACT_SHELLOPEN, ACT_OPENDOC, ACT_OPENURL,
// ACT_MOVETOCONTAINER); these are the rest.
using ACTIONTYPE = uint32_t;
enum : uint32_t {
    ACT_NOTHING = 0,
    ACT_RUNPROGRAM = 5,
    ACT_RUNPROGRAMWAIT = 6,
    ACT_EDITSCRIPT = 7,
    ACT_RUNSCRIPT = 8,
    ACT_OBJECTCOMMAND = 9,
    ACT_COPYTOCONTAINER = 11,
    ACT_DROPCOMMAND = 12,
    ACT_OPENMAXCONTAINER = 13,
};

// The enumeration tables of the metadata manager: NUL-separated display
// names ending with an empty entry, and the matching values ending with -1.
DRAWKIT_API extern const char16_t kEventTypeNames[];
DRAWKIT_API extern const int32_t kEventTypeValues[];
DRAWKIT_API extern const char16_t kActionTypeNames[];
DRAWKIT_API extern const int32_t kActionTypeValues[];

struct MSGS_EntScale {
    double factor;
};

// The text editor dialog hands the edited script back to the event with
// this message. It is the document's redraw number by a second name: the
// dialog sends it to the event alone, which is never a document.
constexpr uint32_t MSG_EventScriptEdited = MSG_DocRedraw;

// A new event below the entity: type 0, action 0, referenceId 0, empty texts
// (the registered maker of kind 4).
DRAWKIT_API IAttribute* MakeAtrEvent(IEntity* owner);
// Drop Receive only for an entity that takes drops (else null); for a type
// outside the clicks the entity's event of that type when it has one;
// otherwise a new event of the type.
DRAWKIT_API IAttribute* MakeAtrEvent(IEntity* owner, EVENTTYPE type);
// The type after the rule of move and copy actions, then the two-argument
// maker, then the action; a non-null script and label are set.
DRAWKIT_API IAttribute* MakeAtrEvent(IEntity* owner, EVENTTYPE type, ACTIONTYPE action, const char16_t* script,
                                     const char16_t* label);
// Unless the entity is a container: its Drop Receive event moves dropped
// objects in, and a new Double_Click event opens it.
DRAWKIT_API void MakeEntContainer(IEntity* owner);
