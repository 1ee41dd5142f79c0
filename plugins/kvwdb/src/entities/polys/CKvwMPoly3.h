#pragma once
// The 3-D multi-polygon, record type 24: one area bounded by the rings of its sub-list.

#include <cstdint>

#include "entities/polys/CKvwMultiPoly.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwMPoly3 final : public CKvwMultiPoly {
public:
    CKvwMPoly3(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;
};

// The maker the record dispatch and MSG_DocMakeEnt call.
IMObject* MakeKvwMPoly3(IMObject* doc, IMObject* owner);
