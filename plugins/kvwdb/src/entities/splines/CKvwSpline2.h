#pragma once
// The 2-D spline, record type 26: an open smooth curve over its control
// nodes, drawn over its stored parameter range by the shared curve object
// (kind 2 through the nodes, any other a uniform cubic B-spline). The
// oldest files store it as a path record whose kind byte is not zero.

#include <cstdint>

#include "entities/splines/CKvwCurve2.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwSpline2 final : public CKvwCurve2 {
public:
    CKvwSpline2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

private:
    IArray* Flatten() const override;
};

// The maker the record dispatch and MSG_DocMakeEnt call.
IMObject* MakeKvwSpline2(IMObject* doc, IMObject* owner);
