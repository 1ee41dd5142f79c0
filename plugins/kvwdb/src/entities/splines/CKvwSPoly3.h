#pragma once
// The 3-D spline polygon, record type 42: a closed, filled smooth outline
// over nodes in space, drawn at its own resolution (0 the curve object's
// default).

#include <cstdint>

#include "entities/splines/CKvwSplinePolygon.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwSPoly3 final : public CKvwSplinePolygon<GPOINT3D> {
public:
    CKvwSPoly3(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;
};
