#pragma once
// Editing commands that other libraries and plug-ins start themselves.

#include "drawkit/core/Export.h"

class IEntity;
class IMObject;
struct MOUSEPKT;

// A drag of one entity from a press inside another command (a transparent
// command: the caller goes on afterwards); the entity goes where it is
// released, without drops onto other objects. The command, or null.
DRAWKIT_API IMObject* StartCmdDrag1New(IEntity* entity, MOUSEPKT* press);
