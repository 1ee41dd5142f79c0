#pragma once
// The 2-D spline polygon, record type 27: a closed, filled smooth outline
// over its nodes (kind 2 through the nodes, any other a uniform cubic
// B-spline near them), drawn at the curve object's default steps whatever
// resolution it keeps.

#include <cstdint>

#include "entities/splines/CKvwSplinePolygon.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwSPoly2 final : public CKvwSplinePolygon<GPOINT2D> {
public:
    CKvwSPoly2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;
};

// The maker the record dispatch and MSG_DocMakeEnt call.
IMObject* MakeKvwSPoly2(IMObject* doc, IMObject* owner);
