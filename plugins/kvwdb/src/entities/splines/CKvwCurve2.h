#pragma once
// The flat smooth curves: the 2-D spline and the Bézier curve. Beside the
// curve record they keep the box of the curve their last drawing flattened,
// test it before flattening again, draw resize handles round it and are
// resized by them, and start the node editor ("$DEPATH2"). A class says how
// its record is flattened.

#include <drawkit.h>

#include "base/CKvwCachedExtents.h"
#include "entities/splines/CKvwSplineEntity.h"

class CKvwCurve2 : public CKvwSplineEntity<GPOINT2D> {
public:
    CKvwCurve2(IMObject* doc, IMObject* owner, const KvwSplineClass& cls);

    void* Msg(MSGDISPATCH) override;

protected:
    // The flattened curve: a new list of points, or null for none.
    virtual IArray* Flatten() const = 0;
    void ForgetBox() override { m_extents.Clear(); }

private:
    void* OnDataChanged();
    void* OnDraw(MSGP);
    void* OnCheckResize(MSGP);
    void* OnPrepResize(MSGP);
    void* OnGetInfo(MSGP);
    GEXT3 HandleBox() const;

    CKvwCachedExtents m_extents;
};
