#pragma once
// The 3-D path, record type 15: an open polyline through nodes in space. It
// stores, draws, transforms, lists and snaps its nodes and answers the
// geometric queries; it keeps no box and has no fill.

#include <cstdint>

#include "entities/polys/CKvwNodeEntity.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwPath3 final : public CKvwNodeEntity<GPOINT3D> {
public:
    CKvwPath3(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnDraw(MSGP);
    void* OnSetPoint(MSGP);
};
