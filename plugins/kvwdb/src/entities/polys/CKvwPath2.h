#pragma once
// The 2-D path, record type 3: an open polyline through its nodes, drawn
// with resize handles, resized by them, edited node by node, split at a
// parameter into two paths and cut down to a part.

#include <cstdint>

#include "entities/polys/CKvwNodeEntity2.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwPath2 final : public CKvwNodeEntity2 {
public:
    CKvwPath2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnDuplicate(MSGP);
    void* OnSplitAt(MSGP);
    void* OnPart(MSGP);

    CKvwPath2* Copy();
    // A point of the path at t along its length, and the segment nearest
    // to it; false when the path has no such point.
    bool PointAt(double t, GPOINT3D* at, uint32_t* segment);
};

// The maker the record dispatch and MSG_DocMakeEnt call.
IMObject* MakeKvwPath2(IMObject* doc, IMObject* owner);
