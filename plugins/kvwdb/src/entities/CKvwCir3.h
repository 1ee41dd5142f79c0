#pragma once
// The three-dimensional circle, record type 21: a centre, a radius and the
// rotation that places the circle's plane in space. It draws, takes its
// values by index, reports its fields and stores itself; duplicating and
// transforming are the base's. The file keeps the rotation as orientation
// angles, so a rotation read back equals the one written up to that
// conversion.

#include <cstdint>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwCir3 final : public CKvwEntity {
public:
    CKvwCir3(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GCIR3D& Circle() const { return m_cir; }

private:
    void* OnDraw(MSGP);
    void* OnSetPoint(MSGP);
    void* OnSetRadius(MSGP);
    void* OnSetQRot(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    GCIR3D m_cir{};
};
