#pragma once
// What the objects kept as an axis-aligned box share: putting the box's
// corners in order, the resize drag by the selection handles and the answer
// to MSG_EntGetInfo for an object whose first own field is its reference
// point. Some classes keep the box by its top-left origin (text boxes,
// books, pages, calendars), others by its centre (diagram shapes); the drag
// takes that as its rule. Only one resize runs at a time, so every class
// keeps one drag state for all its objects (KvwBoxDragOf<Class>()).

#include <cstdint>

#include <drawkit.h>

// The state of one handle drag: the handle under the mouse when it began
// (RESIZEHANDLE bits, 0 none) and the last cursor point.
struct KvwBoxDrag {
    uint32_t handle = 0;
    GPOINT2D last{};
};

// The drag state of class Owner, shared by all its objects.
template <class Owner>
KvwBoxDrag& KvwBoxDragOf()
{
    static KvwBoxDrag s_drag;
    return s_drag;
}

// What a handle drag moves with the dragged edges.
enum class KvwBoxRule : uint8_t {
    MovesOrigin,   // the box is kept by its top-left corner (largest y)
    MovesCentre,   // the box is kept by its centre
};

// The four edges of a box in the order the handle messages take them.
struct KvwBoxEdges {
    double left, bottom, right, top;
};

// The edges of a box kept by its top-left origin, and by its centre.
KvwBoxEdges KvwEdgesFromOrigin(const GPOINT2D& origin, const GSIZE2& size);
KvwBoxEdges KvwEdgesFromCentre(const GPOINT2D& centre, const GSIZE2& size);

// Puts a box kept by its origin in order: a box entered from any corner to
// the opposite one becomes the same box with the origin at its top-left
// corner (smaller x, larger y) and a non-negative size.
void KvwOrderBox(GPOINT2D* origin, GSIZE2* size);

// MSG_EntCheckResize with the mouse packet: the drawing engine of the
// packet's control says which handle of the box lies under the mouse; the
// drag remembers it and the cursor point of global slot cursorSlot
// (pCsrPt or pCsrPt0, as the class reads the cursor). Answers 1 when a
// handle was found, 0 otherwise (or without an engine).
void* KvwBoxCheckResize(KvwBoxDrag& drag, void* parm, const KvwBoxEdges& box, size_t cursorSlot);

// The move of the box for a cursor step (dx, dy) by the handle code and
// the rule: the left or right edge, the bottom or top edge, and the centre
// handle, which grows the box on both sides about a fixed centre.
void KvwBoxMoveBy(uint32_t handle, KvwBoxRule rule, double dx, double dy, GPOINT2D* ref, GSIZE2* size);

// MSG_EntPrepResize with the address of the new cursor point: moves the box
// (ref and size) by the step from the drag's last point, which the new
// point replaces, then tells obj its data changed (which orders a box
// dragged inside out). Answers 0.
void* KvwBoxPrepResize(IMObject* obj, KvwBoxDrag& drag, const void* parm, KvwBoxRule rule, GPOINT2D* ref, GSIZE2* size);

// MSG_EntGetInfo of an object whose first own field is a reference point:
// the origin (12) and the centre (15) are that point at z = 0, answered 1;
// any other code goes to the drawing-object base (link points among them).
void* GetInfoRefPoint(CDbEntity* obj, void* parm, const GPOINT2D& ref);
