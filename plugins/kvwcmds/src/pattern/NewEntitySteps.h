#pragma once
// The three steps every command that makes one new drawing object at a time
// shares, whatever it asks for in between (points, a file, a text): the
// opening that makes the object, the finish that hands it over, and the
// abandon step that takes back a half-made one. The object under
// construction (the work object) lives in slot 103 with its Temp flag set
// from the opening until the finish or the abandon step.
//
// Commands derived from CCmd call these themselves. Commands built on
// CDrawCmd<Pt> open with MakeFirst (a row whose undo mark is AtFirstObject
// takes the same steps) and finish with HandOver; they call Forget() before
// NewEntityAbort/OnAbortNewEntity so the base no longer counts on slot 103.
//
// Interface (stable):
//   IMObject* NewEntityOpen(CCmd* cmd, uint32_t kind);
//   void      NewEntityFinish(CCmd* cmd, IMObject* work, bool select);
//   void      NewEntityPostEdit(IMObject* object);
//   void      NewEntityFinishEdit(CCmd* cmd, IMObject* work);
//   void      NewEntityAbort();
//   void*     OnAbortNewEntity(CCmd* cmd);

#include <cstdint>

#include <drawkit.h>

// The creation opening for kind: the container check against the document
// under the mouse (the command's own for typed points), the undo mark, the
// object made by the checked container (slot 104) and kept temporary in
// slot 103. Answers the work object, or null when the command has ended: the
// container refused the kind (its alert shown, no undo step marked) or made
// nothing (the "cannot make" alert). On null the caller returns at once
// without touching the command again.
IMObject* NewEntityOpen(CCmd* cmd, uint32_t kind);

// The finish: the work object becomes part of the drawing (Temp cleared, id
// given, drawn, document marked modified, slot 103 cleared); with select it
// is marked as newly dropped. The command keeps running: it releases itself
// when it is done (NewEntityFinishEdit does both for the common case).
void NewEntityFinish(CCmd* cmd, IMObject* work, bool select);

// Posts MSG_EntEditNewText for the object through the main queue, so that
// its in-place editor starts once the command has ended. The post names the
// object by its document and id and finds it again on delivery
// (CNewTextRelay): an object erased or gone by then, or one of a document
// that has gone, gets nothing. The object must have its id (the finish gives
// it one).
void NewEntityPostEdit(IMObject* object);

// The finish of a command that makes one object whose text the user types
// next: handed over with select, the editor posted, the command released.
// The command has ended: the caller returns at once.
void NewEntityFinishEdit(CCmd* cmd, IMObject* work);

// Takes back the half-made object in slot 103, if any: released, the slot
// cleared, the checked container (slot 104) redrawn without it. The command
// goes on running.
void NewEntityAbort();

// The abandon step: NewEntityAbort, then the command releases itself (it has
// ended; the caller returns at once). Answers 0, as a handler's answer.
void* OnAbortNewEntity(CCmd* cmd);
