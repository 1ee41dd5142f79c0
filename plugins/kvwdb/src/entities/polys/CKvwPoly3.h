#pragma once
// The 3-D polygon, record type 16: a closed ring of nodes in space, its
// last node repeating the first, filled only where a drawing engine draws
// it (extents and picks take its outline), and kept with the box its last
// drawing measured.

#include <cstdint>

#include "base/CKvwCachedExtents.h"
#include "entities/polys/CKvwNodeEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwPoly3 final : public CKvwNodeEntity<GPOINT3D> {
public:
    CKvwPoly3(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnDraw(MSGP);
    void* OnSetPoint(MSGP);

    CKvwCachedExtents m_extents;
};
