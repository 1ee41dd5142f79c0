#pragma once
// Editing commands that other libraries and plug-ins start themselves.

#include "drawkit/core/Export.h"

class IEntity;
class IMObject;
class IStr;
struct MOUSEPKT;

// A drag of one entity from a press inside another command (a transparent
// command: the caller goes on afterwards); the entity goes where it is
// released, without drops onto other objects. The command, or null.
DRAWKIT_API IMObject* StartCmdDrag1New(IEntity* entity, MOUSEPKT* press);

// Edits the entity's text in place: the entity's duplicate takes its place
// for undo and the editor in slot 33 takes the keys and the mouse. With
// enterEnds set Enter always ends the edit, else Shift+Enter breaks the
// line. The command, or null while another text edit runs (or when the
// edit ended at once).
DRAWKIT_API IMObject* StartCmdTxEdit(IEntity* entity, IStr* text, bool enterEnds);
