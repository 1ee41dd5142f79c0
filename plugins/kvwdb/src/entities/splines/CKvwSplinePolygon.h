#pragma once
// The closed, filled smooth outlines kept as a curve record over a list of
// nodes: the 2-D and 3-D spline polygons. Beside the record they keep a
// fill record and the box of the outline their last drawing measured. The
// outline is asked of the shared curve object at every drawing and drawn as
// a polygon, filled first when the polygon is filled and the processor
// takes fills of single shapes. The flat polygon also shows itself alone in
// a view of its own, throws itself away when its box lies outside the area
// drawn and has resize handles; the spatial one has none of these.

#include <drawkit.h>

#include "base/CKvwCachedExtents.h"
#include "entities/splines/CKvwSplineEntity.h"

template <class Point>
class CKvwSplinePolygon : public CKvwSplineEntity<Point> {
public:
    CKvwSplinePolygon(IMObject* doc, IMObject* owner, const KvwSplineClass& cls);

    void* Msg(MSGDISPATCH) override;

    // The outline as the next drawing draws it: a new list of points, or
    // null when there is nothing to draw.
    IArray* Outline() const;

protected:
    void ForgetBox() override { m_extents.Clear(); }

private:
    using Base = CKvwSplineEntity<Point>;
    void* OnDataChanged();
    void* OnDraw(MSGP);
    void* OnSetFillRec(MSGP);
    void* OnGetInfo(MSGP);
    void* OnCheckResize(MSGP);
    void* OnPrepResize(GPOINT2D* q);
    GEXT3 HandleBox() const;

    MSGS_FStyleFillRec m_fill{};
    CKvwCachedExtents m_extents;
};

extern template class CKvwSplinePolygon<GPOINT2D>;
extern template class CKvwSplinePolygon<GPOINT3D>;
