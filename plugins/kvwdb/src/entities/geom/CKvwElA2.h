#pragma once
// The two-dimensional elliptic arc, record type 9: an open curve on an
// ellipse (centre, radius, ratio, rotation) from a start angle through a
// sweep, both true angles seen from the centre, with a cached box. No fill.
// A transform moves its centre only, and the setters leave the box as the
// last drawing measured it.

#include <cstdint>

#include "basekit/protocol/ObjKinds.h"
#include "entities/geom/CKvwConic2.h"

class CKvwElA2 final : public CKvwConic2<CKvwElA2, GELA2D, false> {
public:
    // What the base answers of the kind: its record type and the
    // plug-in text of its name.
    static constexpr uint32_t kRecordType = KVWREC_ELLARC2;
    static constexpr uint32_t kTypeNameText = 111;

    CKvwElA2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GELA2D& Arc() const { return m_geom; }

private:
    friend class CKvwGeomEntity<CKvwElA2, GELA2D>;
    friend class CKvwConic2<CKvwElA2, GELA2D, false>;

    void* OnListText(MSGP);
    void* OnDraw(MSGP);
    void* OnSetValue(uint32_t msg, void* parm);
    void* OnGetKeyPoint(MSGP);
    void* OnEnumData(MSGP);
};
