#pragma once
// The three-dimensional straight line segment, record type 14: two end
// points of three doubles, stored alike in every version. It draws, lists,
// duplicates, transforms, snaps and answers geometric questions as the 2-D
// line does; splitting, parts, geometry records and dynamic editing are
// the base's.

#include <cstdint>

#include "basekit/protocol/ObjKinds.h"
#include "entities/geom/CKvwGeomEntity.h"

class CKvwLine3 final : public CKvwGeomEntity<CKvwLine3, GLINE3D> {
public:
    // What the base answers of the kind: its record type and the
    // plug-in text of its name.
    static constexpr uint32_t kRecordType = KVWREC_LINE3;
    static constexpr uint32_t kTypeNameText = 125;

    CKvwLine3(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GLINE3D& Line() const { return m_geom; }

private:
    friend class CKvwGeomEntity<CKvwLine3, GLINE3D>;

    void* OnListText(MSGP);
    void* OnDraw(MSGP);
    void* OnTransform(MSGP);
    void* OnSnapPoints(MSGP);
    void* OnSetPoint(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnEnumData(MSGP);
};
