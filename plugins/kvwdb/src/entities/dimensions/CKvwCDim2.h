#pragma once
// The circular dimension, record type 29: the radius or diameter of a
// circle, drawn as a radial line with its heads and the value on it, or as
// a leader with a bend that carries the value away; centre marks on request.

#include <cstdint>

#include "entities/dimensions/CKvwDimOf.h"
#include "basekit/protocol/ObjKinds.h"

struct KVWCDIM2 {
    DIMSTYLE style;
    GPOINT2D origin;     // centre of the circle; the base point
    GPOINT2D arworg;     // where the head points on the circle
    GPOINT2D bendorg;    // bend of the leader
    GPOINT2D ldrorg;     // end of the leader, the text anchor there
    GPOINT2D txorg;      // moved with flag 0x04
    double dispdist;     // the radius shown when not 0
    int32_t flags;       // 0x01 diameter, 0x04 txorg moves, 0x08 leader
};

class CKvwCDim2 final : public CKvwDimOf<CKvwCDim2, KVWCDIM2> {
public:
    CKvwCDim2(IMObject* doc, IMObject* owner);

private:
    void* OnDraw(MSGP) override;
    void MovePoints(const TMATD& m) override;
    void* OnEnumData(MSGP) override;
    void ReadBody(CBlockReader& in, KVWCDIM2& r) const override;
    void WriteBody(CBlockWriter& out) const override;
    void DrawCentreMarks(IMObject* gp);
};

IMObject* MakeKvwCDim2(IMObject* doc, IMObject* owner);
