#pragma once
// The two-dimensional circle, record type 6: a closed shape with its fill
// record and a cached box, drawn filled and outlined, picked inside its
// area when it is filled, snapped, transformed, split into an arc, asked
// geometric questions and for its key points, and stored as three doubles
// (three floats in the oldest files).

#include <cstdint>

#include "basekit/protocol/ObjKinds.h"
#include "entities/geom/CKvwConic2.h"

class CKvwCir2 final : public CKvwConic2<CKvwCir2, GCIR2D, true> {
public:
    // What the base answers of the kind: its record type and the
    // plug-in text of its name.
    static constexpr uint32_t kRecordType = KVWREC_CIRCLE2;
    static constexpr uint32_t kTypeNameText = 105;

    // Made in the document and, when an owner is given, appended to it;
    // takes the document's current properties and fill.
    CKvwCir2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GCIR2D& Circle() const { return m_geom; }

private:
    friend class CKvwGeomEntity<CKvwCir2, GCIR2D>;
    friend class CKvwConic2<CKvwCir2, GCIR2D, true>;

    void* OnListText(MSGP);
    void* OnDraw(MSGP);
    void* OnHitTest(MSGP);
    void* OnTransform(MSGP);
    void* OnSnapPoints(MSGP);
    void* OnSplitAt(MSGP);
    void* OnGetGeom(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnEnumData(MSGP);
};

IMObject* MakeKvwCir2(IMObject* doc, IMObject* owner);
