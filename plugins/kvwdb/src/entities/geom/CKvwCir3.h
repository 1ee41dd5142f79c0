#pragma once
// The three-dimensional circle, record type 21: a centre, a radius and the
// rotation that places the circle's plane in space. It draws, takes its
// values by index, reports its fields and stores itself through its base;
// duplicating and transforming are the entity base's. The file keeps the
// rotation as orientation angles, so a rotation read back equals the one
// written up to that conversion.

#include <cstdint>

#include "basekit/protocol/ObjKinds.h"
#include "entities/geom/CKvwConic3.h"

class CKvwCir3 final : public CKvwConic3<GCIR3D> {
public:
    CKvwCir3(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

    const GCIR3D& Circle() const { return m_geom; }

private:
    void* OnDraw(MSGP);
    void* OnSetRadius(MSGP);
    void* OnEnumData(MSGP);
};
