#pragma once
// What an event attribute's actions do: the action table, the drop commands
// and the texts the trust gate shows. The event decides whether an action may
// run; these functions only run it.

#include <cstdint>

#include <drawkit.h>

#include "drawkit/attributes/IAtrEvent.h"

// The drop commands, matched whole and without regard to case.
extern const char16_t DropCommandKeywords[];

// Runs the action of the event's data. owner is the entity the event hangs
// below; parm is what MSG_AtrPerform was given. Answers as MSG_AtrPerform.
void* RunEventAction(IMObject* event, IMObject* owner, const MSGS_AtrEventData& data, void* parm);

// Runs the drop command of script with the dropped object p on the receiving
// entity. Answers a DROPRESULT.
uint32_t RunDropCommand(const char16_t* script, IMObject* receiver, IMObject* dropped);

// True for the actions that reach outside the drawing: a program, the shell,
// a document, an address or a script.
bool ActionReachesOutside(uint32_t action);

// A new string with what the action would open or run, as the user should
// see it before allowing it: the expanded path, the address, the expanded
// program line or the script's first line. Null for other actions.
IStr* DescribeActionTarget(uint32_t action, IStr* script);

// Splits an expanded program line into the program and its argument text in
// the form the system object's splitter reads back as the same arguments.
// False for a line without a program.
bool SplitProgramLine(const char16_t* line, IStr* program, IStr* args);
