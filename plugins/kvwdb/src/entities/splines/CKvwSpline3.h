#pragma once
// The 3-D spline, record type 41: an open smooth curve over control nodes
// in space, drawn over its stored parameter range by the shared curve
// object. It keeps no box and draws no handles.

#include <cstdint>

#include "entities/splines/CKvwSplineEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwSpline3 final : public CKvwSplineEntity<GPOINT3D> {
public:
    CKvwSpline3(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnDraw(MSGP);
};
