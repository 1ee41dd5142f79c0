#pragma once
// The Bézier curve, record type 45: the cubic of its first four nodes,
// drawn over its stored parameter range (0 at the first node, n - 1 at the
// last); further nodes are kept, listed and moved but not drawn. While it
// has fewer than four (a curve still being built) its nodes are drawn and
// measured as a polyline.

#include <cstdint>

#include "entities/splines/CKvwCurve2.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwBezier2 final : public CKvwCurve2 {
public:
    CKvwBezier2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

private:
    IArray* Flatten() const override;
};

// The maker the record dispatch and MSG_DocMakeEnt call.
IMObject* MakeKvwBezier2(IMObject* doc, IMObject* owner);
