#pragma once
// The steps every drawing command takes the same way: showing its prompt,
// starting a request, checking that the document under the mouse takes the
// kind it makes, marking the undo step, making the object it builds as a
// temporary object in slot 103, reading and setting its fields by key or through its own
// point setter, drawing it at once in the view under the cursor, and handing
// it over as a drawing object. CDrawCmd takes them in the order its row
// says; a command whose steps do not fit that base calls them itself.

#include <cstdint>

#include <basekit.h>
#include <basekit/protocol/ObjKinds.h>

#include "drawkit/cmd/CCmd.h"
#include "drawkit/core/Export.h"

// Focus to the command input, the prompt (none: left as it is), refresh.
DRAWKIT_API void DrawCmdPrompt(const char16_t* text);
// The same with one number placed into the format (type letters as the
// positional formatter reads them); the format as it is when it cannot be
// filled in.
DRAWKIT_API void DrawCmdPromptWith(const char16_t* format, const char16_t* types, double value);

// Starts a request by name; with a base point the request is told that the
// point continues from a known one, so grid snapping works relative to it.
DRAWKIT_API void DrawCmdRequest(const char16_t* name, bool fromBasePoint);

// The container check for the first object: true when the document refused
// the kind, in which case the command has shown the alert and ended, and the
// caller must return without touching the command again. The document asked
// is the one under the mouse, or the command's own when the mouse is over
// none (points typed on the command line).
DRAWKIT_API bool DrawCmdRefusesKind(CCmd* cmd, uint32_t kind);

// Marks the document undo step that the command's objects will belong to.
DRAWKIT_API void DrawCmdMarkUndo();

// A new object of the kind made by the document, with one reference and
// not yet part of the drawing; null when there is no document or it makes
// none.
DRAWKIT_API IMObject* DrawCmdMake(IMObject* doc, uint32_t kind);

// Makes an object of the kind into the checked container, marks it
// temporary and keeps it in slot 103; null when the document gave none.
DRAWKIT_API IMObject* DrawCmdMakeTemp(uint32_t kind);

// The refusal alert for an object the document did not make: the command
// ends, and the caller must return without touching it again.
DRAWKIT_API void DrawCmdCannotMake(CCmd* cmd);

// Reads one field of the object through the metadata manager into out;
// false when the object has no such field (out is then untouched) or there
// is no metadata manager.
DRAWKIT_API bool DrawCmdGetField(IMObject* object, const char16_t* key, void* out, uint32_t type);

// Sets one field of the object through the metadata manager; an object
// without that field keeps its data.
DRAWKIT_API void DrawCmdSetField(IMObject* object, const char16_t* key, const void* value, uint32_t type);

// Sets the object's point of that index through its own setter, which keeps
// the object's derived data in step; an object without that point keeps its
// data.
DRAWKIT_API void DrawCmdSetPoint(IMObject* object, int32_t index, const GPOINT2D& p);
DRAWKIT_API void DrawCmdSetPoint(IMObject* object, int32_t index, const GPOINT3D& p);

// Draws the object through the document (every view showing it) or one
// view, never the whole view; with now set the views update at once.
DRAWKIT_API void DrawCmdDraw(IMObject* docOrView, IMObject* object, bool now = false);

// Draws the object at once in the view, never the whole view.
DRAWKIT_API void DrawCmdDrawNow(IMObject* view, IMObject* object);

// Whether an object kind is a drawing object's (the class plus a record type).
constexpr bool IsDrawingKind(uint32_t kind)
{
    return (kind & OBJKIND_CLASSMASK) == OBJKIND_ENTITY;
}

// The drawing object a command made, in the form the hand-over takes. Only
// a drawing object may pass: anything else handed over would be given an
// id, drawn and counted as part of the drawing. Asserted, not checked: the
// command hands over only what its document made of its own kind.
DRAWKIT_API IEntity* EntityOf(IMObject* object);
