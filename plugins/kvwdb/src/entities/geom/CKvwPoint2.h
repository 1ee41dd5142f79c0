#pragma once
// A single two-dimensional point, record type 1: drawn, listed, duplicated,
// transformed, set by index, asked for its geometry and its key point, and
// stored as two doubles (two floats in the oldest files).

#include <cstdint>

#include "basekit/protocol/ObjKinds.h"
#include "entities/geom/CKvwGeomEntity.h"

class CKvwPoint2 final : public CKvwGeomEntity<CKvwPoint2, GPOINT2D> {
public:
    // What the base answers of the kind: its record type and the
    // plug-in text of its name.
    static constexpr uint32_t kRecordType = KVWREC_POINT2;
    static constexpr uint32_t kTypeNameText = 103;

    CKvwPoint2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GPOINT2D& Point() const { return m_geom; }

private:
    friend class CKvwGeomEntity<CKvwPoint2, GPOINT2D>;

    void* OnListText(MSGP);
    void* OnDraw(MSGP);
    void* OnTransform(MSGP);
    void* OnSetPoint(MSGP);
    void* OnGetGeom(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnEnumData(MSGP);
};

IMObject* MakeKvwPoint2(IMObject* doc, IMObject* owner);
