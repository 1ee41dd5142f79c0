#pragma once
// The three-dimensional circular arc, record type 22: centre, radius, start
// angle and sweep in the plane that a rotation places in space. It draws,
// takes its values by index, reports its fields and stores itself, the
// rotation as orientation angles.

#include <cstdint>

#include "base/CKvwEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwArc3 final : public CKvwEntity {
public:
    CKvwArc3(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GARC3D& Arc() const { return m_arc; }

private:
    void* OnDraw(MSGP);
    void* OnSetPoint(MSGP);
    void* OnSetValue(uint32_t msg, void* parm);
    void* OnSetQRot(MSGP);
    void* OnEnumData(MSGP);
    void* OnReadRec(MSGP);
    void* OnWriteRec(MSGP);

    GARC3D m_arc{};
};
