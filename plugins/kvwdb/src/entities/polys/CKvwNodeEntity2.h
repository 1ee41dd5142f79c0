#pragma once
// The flat node lists: 2-D paths and polygons, and the flat curves drawn
// through nodes that sit on the same base. Beside the node list they keep
// the box their last drawing measured, so that a view or a pick throws an
// object whose box lies wholly outside at once; they draw resize handles
// round that box and are resized by them, answer their list as their
// geometry record, and start the node editor ("$DEPATH2").

#include <drawkit.h>

#include "base/CKvwCachedExtents.h"
#include "entities/polys/CKvwNodeEntity.h"

class CKvwNodeEntity2 : public CKvwNodeEntity<GPOINT2D> {
public:
    CKvwNodeEntity2(IMObject* doc, IMObject* owner, const KvwNodeClass& cls);

    void* Msg(MSGDISPATCH) override;

protected:
    CKvwCachedExtents m_extents;

private:
    void* OnDataChanged(MSGP);
    void* OnDraw(MSGP);
    void* OnGetGeom(MSGP);
    void* OnCheckResize(MSGP);
    void* OnPrepResize(MSGP);
    // The handles' box: the cached one.
    GEXT3 HandleBox() const;
};
