#pragma once
// The angular dimension, record type 30: the angle between two directions
// from a vertex, drawn as an arc with its heads (or two stubs with the
// heads turned back when the text does not fit), optional radial extension
// lines and the angle in degrees.

#include <cstdint>

#include "entities/dimensions/CKvwDimOf.h"
#include "basekit/protocol/ObjKinds.h"

struct KVWADIM2 {
    DIMSTYLE style;
    // Centre, radius, start and sweep, in the order the arc primitive takes.
    GARC2D arc;
    double L0_radius;    // distance of the measured point on the first side
    double L1_radius;
    double dispdist;     // the angle shown when not 0
    GPOINT2D txorg;      // text anchor with flag 0x04
    int32_t flags;       // 0x01, 0x02 extension lines; 0x04 txorg; 0x10 turned text
    int32_t arrows;
};

class CKvwADim2 final : public CKvwDimOf<CKvwADim2, KVWADIM2> {
public:
    CKvwADim2(IMObject* doc, IMObject* owner);

private:
    void* OnDraw(MSGP) override;
    void MovePoints(const TMATD& m) override;
    void* OnEnumData(MSGP) override;
    void ReadBody(CBlockReader& in, KVWADIM2& r) const override;
    void WriteBody(CBlockWriter& out) const override;
};

IMObject* MakeKvwADim2(IMObject* doc, IMObject* owner);
