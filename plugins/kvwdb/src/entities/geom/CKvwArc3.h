#pragma once
// The three-dimensional circular arc, record type 22: centre, radius, start
// angle and sweep in the plane that a rotation places in space. It draws,
// takes its values by index, reports its fields and stores itself through
// its base, the rotation as orientation angles.

#include <cstdint>

#include "basekit/protocol/ObjKinds.h"
#include "entities/geom/CKvwConic3.h"

class CKvwArc3 final : public CKvwConic3<GARC3D> {
public:
    CKvwArc3(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GARC3D& Arc() const { return m_geom; }

private:
    void* OnDraw(MSGP);
    void* OnSetValue(uint32_t msg, void* parm);
    void* OnEnumData(MSGP);
};
