#pragma once
// The two-dimensional ellipse, record type 8: a closed shape with its fill
// record, kept as centre, radius, ratio of the other semi-axis and
// rotation, with a cached box; the drawing engine decides how finely to
// draw it. A transform moves its centre only, and the setters leave the
// box as the last drawing measured it.

#include <cstdint>

#include "basekit/protocol/ObjKinds.h"
#include "entities/geom/CKvwConic2.h"

class CKvwElp2 final : public CKvwConic2<CKvwElp2, GELIP2D, true> {
public:
    // What the base answers of the kind: its record type and the
    // plug-in text of its name.
    static constexpr uint32_t kRecordType = KVWREC_ELLIPSE2;
    static constexpr uint32_t kTypeNameText = 109;

    // Takes the document's current properties and fill.
    CKvwElp2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GELIP2D& Ellipse() const { return m_geom; }

private:
    friend class CKvwGeomEntity<CKvwElp2, GELIP2D>;
    friend class CKvwConic2<CKvwElp2, GELIP2D, true>;

    void* OnListText(MSGP);
    void* OnDraw(MSGP);
    void* OnSetValue(uint32_t msg, void* parm);
    void* OnGetKeyPoint(MSGP);
    void* OnEnumData(MSGP);
};
