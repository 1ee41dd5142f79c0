#pragma once
// What the dimension commands do alike: the dimension they build stands as
// a temporary object in slot 103 from the moment its undo step is marked
// until it is handed over, or let go of with that step taken back.

#include <cstdint>

#include <drawkit.h>

namespace dims {

// Marks the undo step and makes a temporary dimension of the kind in the
// document into slot 103; null when the document made none.
IMObject* MakeDimension(IMObject* doc, uint32_t kind);

// The dimension being built (slot 103), if any, is let go of and its undo
// step taken back; the dimensions handed over before stay.
void DropDimension();

// The dimension in slot 103 becomes part of the drawing, and the document
// is drawn again.
void HandOver(CCmd* cmd, IMObject* doc);

// The alert titled as a command that could not complete, with framework
// text n, after which the command ends. The text is copied first: loading
// the title may move the resource texts.
void* Refuse(CCmd* cmd, uint32_t n);

// The ends of the segment of the object nearest to q, in the object's own
// parameter range; false when the object does not say.
bool SegmentUnder(IMObject* object, const GPOINT3D& q, GPOINT2D* a, GPOINT2D* b);

}  // namespace dims
