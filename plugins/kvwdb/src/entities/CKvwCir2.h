#pragma once
// The two-dimensional circle, record type 6: a closed shape with its fill
// record and a cached box, drawn filled and outlined, picked inside its
// area when it is filled, snapped, transformed, split into an arc, asked
// geometric questions and for its key points, and stored as three doubles
// (three floats in the oldest files).

#include <cstdint>

#include "base/CKvwCachedExtents.h"
#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwCir2 final : public CKvwEntity {
public:
    // Made in the document and, when an owner is given, appended to it;
    // takes the document's current properties and fill.
    CKvwCir2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GCIR2D& Circle() const { return m_cir; }

private:
    void* OnListText(MSGP);
    void* OnDraw(MSGP);
    void* OnDataChanged(MSGP);
    void* OnHitTest(MSGP);
    void* OnDuplicate(MSGP);
    void* OnTransform(MSGP);
    void* OnSnapPoints(MSGP);
    void* OnSplitAt(MSGP);
    void* OnGetGeom(MSGP);
    void* OnGetInfo(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnSetFillRec(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    MSGS_FStyleFillRec m_fill{};
    GCIR2D m_cir{};
    CKvwCachedExtents m_ext;
};

IMObject* MakeKvwCir2(IMObject* doc, IMObject* owner);
