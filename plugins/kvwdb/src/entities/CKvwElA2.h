#pragma once
// The two-dimensional elliptic arc, record type 9: an open curve on an
// ellipse (centre, radius, ratio, rotation) from a start angle through a
// sweep, both true angles seen from the centre, with a cached box. No fill.
// A transform moves its centre only, and the setters leave the box as the
// last drawing measured it.

#include <cstdint>

#include "base/CKvwCachedExtents.h"
#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwElA2 final : public CKvwEntity {
public:
    CKvwElA2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GELA2D& Arc() const { return m_arc; }

private:
    void* OnListText(MSGP);
    void* OnDraw(MSGP);
    void* OnDataChanged(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnSetValue(uint32_t msg, void* parm);
    void* OnSetPoint(MSGP);
    void* OnGetInfo(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    GELA2D m_arc{};
    CKvwCachedExtents m_ext;
};
