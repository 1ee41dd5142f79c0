#pragma once
// The two-dimensional ellipse, record type 8: a closed shape with its fill
// record, kept as centre, radius, ratio of the other semi-axis and
// rotation, with a cached box; the drawing engine decides how finely to
// draw it. A transform moves its centre only, and the setters leave the
// box as the last drawing measured it.

#include <cstdint>

#include "base/CKvwCachedExtents.h"
#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwElp2 final : public CKvwEntity {
public:
    // Takes the document's current properties and fill.
    CKvwElp2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GELIP2D& Ellipse() const { return m_elp; }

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
    void* OnSetFillRec(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    MSGS_FStyleFillRec m_fill{};
    GELIP2D m_elp{};
    CKvwCachedExtents m_ext;
};
