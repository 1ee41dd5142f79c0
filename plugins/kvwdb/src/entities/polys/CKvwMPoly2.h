#pragma once
// The 2-D multi-polygon, record type 13 (17 in the oldest files, which
// embed its rings in its record below version 22): one area bounded by the
// rings of its sub-list.

#include <cstdint>

#include "entities/polys/CKvwMultiPoly.h"
#include "basekit/protocol/ObjKinds.h"

class CKvwMPoly2 final : public CKvwMultiPoly {
public:
    CKvwMPoly2(IMObject* doc, IMObject* owner);

    void* Msg(MSGDISPATCH) override;
};

// The maker the record dispatch and MSG_DocMakeEnt call.
IMObject* MakeKvwMPoly2(IMObject* doc, IMObject* owner);
