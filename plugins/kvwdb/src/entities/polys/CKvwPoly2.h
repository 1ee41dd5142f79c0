#pragma once
// The 2-D polygon, record type 4: a closed, filled ring of nodes whose last
// node repeats the first (a triangle holds four). It is filled, then
// outlined, takes dropped objects, and sets a corner with its closing node.

#include <cstdint>

#include "entities/polys/CKvwNodeEntity2.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwPoly2 final : public CKvwNodeEntity2 {
public:
    CKvwPoly2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnSetPoint(MSGP);
    void* OnSetNodesHere(MSGP);
};

// The maker the record dispatch and MSG_DocMakeEnt call.
IMObject* MakeKvwPoly2(IMObject* doc, IMObject* owner);
