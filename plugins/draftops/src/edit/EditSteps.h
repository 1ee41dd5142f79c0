#pragma once
// What the commands that cut existing objects do alike: the geometric
// questions they ask an object (a parameter, a point at a parameter or a
// distance, the nearest point), the point where the user picked it, the cut
// that keeps one side of a point, and letting go of a piece that was made but
// is not wanted.

#include <cstdint>

#include <drawkit.h>

namespace edit {

// The object's answer to one geometric query into out; false when the
// object does not answer (out is then untouched).
bool Ask(IMObject* object, EGETINFO code, const void* in, void* out);

// The object as a drawing object, for the entity functions; null for
// anything else, which has no crossings.
IEntity* AsEntity(IMObject* object);

// The crossing of the two objects nearest to near; false when they have
// none (or either is no drawing object).
bool Crossing(IMObject* a, IMObject* b, const GPOINT3D& near, GPOINT3D* out);

// The parameter (0 ... 1) of the object's point nearest to pt.
bool ParamOf(IMObject* object, const GPOINT3D& pt, double* t);
// The object's point at parameter t.
bool PointAt(IMObject* object, double t, GPOINT3D* out);
// The object's point nearest to pt, or pt itself when it does not say.
GPOINT3D NearestOr(IMObject* object, const GPOINT3D& pt);

// Where the object a pick request just delivered was picked: the cursor
// point of the click (slot 209), or the origin when there is none.
GPOINT3D PickPoint();

// Whether the break a command was just sent comes from a line the user or
// a script entered (an empty Enter), not from Esc that a point request
// handed on as a break.
bool LineEntered();

// The part of the object between t1 and t2, standing in the drawing; null
// when the object makes none.
IMObject* Part(IMObject* object, double t1, double t2);

// The cut that keeps the side of the cut c on which the pick p lies: {c, 1}
// when c < p, else {0, c}. The source is erased (undoably) when the part
// was made; the part is answered, null when none was made.
IMObject* KeepPickedSide(IMObject* object, double c, double p);

// Every view of the document drawn again.
void Redraw(IMObject* doc);

// Lets go of a piece that a command made and does not keep: it leaves the
// drawing's list and its document's id index, so that nothing of it stays.
void Discard(IMObject* piece);

}  // namespace edit
