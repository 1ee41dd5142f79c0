#pragma once
// A single two-dimensional point, record type 1: drawn, listed, duplicated,
// transformed, set by index, asked for its geometry and its key point, and
// stored as two doubles (two floats in the oldest files).

#include <cstdint>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwPoint2 final : public CKvwEntity {
public:
    CKvwPoint2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GPOINT2D& Point() const { return m_pt; }

private:
    void* OnListText(MSGP);
    void* OnDraw(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnSetPoint(MSGP);
    void* OnGetGeom(MSGP);
    void* OnGetInfo(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    GPOINT2D m_pt{};
};

IMObject* MakeKvwPoint2(IMObject* doc, IMObject* owner);
