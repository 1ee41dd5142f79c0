#pragma once
// The two-dimensional circular arc, record type 7: centre, radius, start
// angle and sweep (radians, counter-clockwise), with a cached box; drawn,
// listed, duplicated, transformed (a mirror turns its direction), split,
// cut to a part, set by index, asked geometric questions and for its key
// points, and stored as five doubles (five floats in the oldest files).

#include <cstdint>

#include "basekit/protocol/ObjKinds.h"
#include "entities/geom/CKvwConic2.h"

class CKvwArc2 final : public CKvwConic2<CKvwArc2, GARC2D, false> {
public:
    // What the base answers of the kind: its record type and the
    // plug-in text of its name.
    static constexpr uint32_t kRecordType = KVWREC_ARC2;
    static constexpr uint32_t kTypeNameText = 107;

    CKvwArc2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GARC2D& Arc() const { return m_geom; }

private:
    friend class CKvwGeomEntity<CKvwArc2, GARC2D>;
    friend class CKvwConic2<CKvwArc2, GARC2D, false>;

    void* OnListText(MSGP);
    void* OnDraw(MSGP);
    void* OnTransform(MSGP);
    void* OnSplitAt(MSGP);
    void* OnPart(MSGP);
    void* OnSetValue(uint32_t msg, void* parm);
    void* OnGetGeom(MSGP);
    void* OnGetKeyPoint(MSGP);
    void* OnEnumData(MSGP);
};

IMObject* MakeKvwArc2(IMObject* doc, IMObject* owner);
