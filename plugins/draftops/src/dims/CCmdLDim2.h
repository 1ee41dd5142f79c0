#pragma once
// DIML, DIMV, DIMH, DIMP and DIMB: linear dimensions between two points,
// given or taken from the segment of a picked object, placed where the user
// clicks; each one after the first measures on from the last point (DIMP
// places one only). Every dimension is its own undo step.

#include "dims/CDimCmd.h"

class CCmdLDim2 final : public CDimCmd {
public:
    // 0 automatic, 1 horizontal dimension line, 2 vertical, 3 along the
    // points, 4 automatic.
    explicit CCmdLDim2(int32_t mode);

private:
    void* OnCmdBreak(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdEnt(MSGP) override;
    // The second point is known: the dimension is made and placed next.
    void BeginDimension();
    // The fields the placement point c gives, or with Shift the text at c.
    void Place(const GPOINT2D& c, bool shift);
    void WriteGeometry(const GPOINT2D& c);

    int32_t mode = 0;
    GPOINT2D p1{};
    GPOINT2D p2{};
};

IMObject* StartCmdDimL();
IMObject* StartCmdDimV();
IMObject* StartCmdDimH();
IMObject* StartCmdDimP();
IMObject* StartCmdDimB();
