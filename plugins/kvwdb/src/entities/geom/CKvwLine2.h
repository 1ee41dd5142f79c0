#pragma once
// The two-dimensional straight line segment, record type 2: its two end
// points, drawn, listed, duplicated, transformed, snapped, split and cut,
// asked geometric questions, and stored as four doubles (four floats in the
// oldest files). The model of the drawing objects: what is not its own goes
// to the drawing-object base.

#include <cstdint>

#include "basekit/protocol/ObjKinds.h"
#include "entities/geom/CKvwGeomEntity.h"

class CKvwLine2 final : public CKvwGeomEntity<CKvwLine2, GLINE2D> {
public:
    // What the base answers of the kind: its record type and the
    // plug-in text of its name.
    static constexpr uint32_t kRecordType = KVWREC_LINE2;
    static constexpr uint32_t kTypeNameText = 101;

    // Made in the document and, when an owner is given, appended to it.
    CKvwLine2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GLINE2D& Line() const { return m_geom; }

private:
    friend class CKvwGeomEntity<CKvwLine2, GLINE2D>;

    void* OnListText(MSGP);
    void* OnDraw(MSGP);
    void* OnTransform(MSGP);
    void* OnSnapPoints(MSGP);
    void* OnSetPoint(MSGP);
    void* OnSplitAt(MSGP);
    void* OnPart(MSGP);
    void* OnGetGeom(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnDynEdit(MSGP);
    void* OnEnumData(MSGP);

    GPOINT2D PointAt(double t);
    static void SetEnd(CKvwLine2* copy, const char16_t* key, GPOINT2D* field, GPOINT2D value);
};

// The maker the record dispatch and MSG_DocMakeEnt call.
IMObject* MakeKvwLine2(IMObject* doc, IMObject* owner);
