#pragma once
// The steps every drawing command takes the same way: showing its prompt,
// starting a request, checking that the document under the mouse takes the
// kind it makes, marking the undo step, making the object it builds as a
// temporary object in slot 103, setting its fields by key, and drawing it at
// once in the view under the cursor. Each command calls them in its own
// order; what differs between commands stays in the commands.

#include <cstdint>

#include <basekit.h>
#include <drawkit.h>

// Object kinds the line commands make.
constexpr uint32_t kKindLine2 = 0x60002;
constexpr uint32_t kKindLine3 = 0x6000E;

// Metadata type codes of the fields the commands set.
constexpr uint32_t kFieldPoint2 = 40;   // GPOINT2D
constexpr uint32_t kFieldPoint3 = 41;   // GPOINT3D

// Focus to the command input, the prompt (none: left as it is), refresh.
void DrawCmdPrompt(const char16_t* text);

// Starts a request by name; with a base point the request is told that the
// point continues from a known one, so grid snapping works relative to it.
void DrawCmdRequest(const char16_t* name, bool fromBasePoint);

// The container check for the first object: true when the document refused
// the kind, in which case the command has shown the alert and ended, and the
// caller must return without touching the command again. The document asked
// is the one under the mouse, or the command's own when the mouse is over
// none (points typed on the command line).
bool DrawCmdRefusesKind(CCmd* cmd, uint32_t kind);

// Marks the document undo step that the command's objects will belong to.
void DrawCmdMarkUndo();

// Makes an object of the kind into the checked container, marks it
// temporary and keeps it in slot 103; null when the document gave none.
IMObject* DrawCmdMakeTemp(uint32_t kind);

// The refusal alert for an object the document did not make: the command
// ends, and the caller must return without touching it again.
void DrawCmdCannotMake(CCmd* cmd);

// Sets one field of the object through the metadata manager; an object
// without that field keeps its data.
void DrawCmdSetField(IMObject* object, const char16_t* key, const void* value, uint32_t type);

// Draws the object at once in the view, never the whole view.
void DrawCmdDrawNow(IMObject* view, IMObject* object);
