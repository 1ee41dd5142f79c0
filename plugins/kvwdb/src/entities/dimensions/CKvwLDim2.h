#pragma once
// The linear dimension, record type 28: the distance between two measured
// points along a bearing, drawn as two extension lines, a dimension line
// with a head at each end and the value; arrows and text move outside when
// the text does not fit between the heads.

#include <cstdint>

#include "entities/dimensions/CKvwDimOf.h"
#include "basekit/protocol/ObjKinds.h"

// The dimension record: the style, then the geometry.
struct KVWLDIM2 {
    DIMSTYLE style;
    GPOINT2D origin;     // start of the dimension line; the base point
    GPOINT2D txorg;      // text anchor with flag 0x02
    double bang;         // bearing of the dimension line
    double ldrlen0;      // signed length of the first extension line
    double ldrlen1;
    double realdist;     // signed distance along the bearing
    double dispdist;     // the value shown when not 0
    int32_t arrows;
    int32_t flags;
};

class CKvwLDim2 final : public CKvwDimOf<CKvwLDim2, KVWLDIM2> {
public:
    CKvwLDim2(IMObject* doc, IMObject* owner);

private:
    void* OnDraw(MSGP) override;
    void MovePoints(const TMATD& m) override;
    void* OnEnumData(MSGP) override;
    void ReadBody(CBlockReader& in, KVWLDIM2& r) const override;
    void WriteBody(CBlockWriter& out) const override;
};

IMObject* MakeKvwLDim2(IMObject* doc, IMObject* owner);
