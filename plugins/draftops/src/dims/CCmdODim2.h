#pragma once
// DIMO: one ordinate dimension. A datum point, then the origin point that
// fixes the bearing, then any number of points whose offsets from the
// origin the dimension lists; an empty Enter hands it over.

#include "dims/CDimCmd.h"

class CCmdODim2 final : public CDimCmd {
public:
    CCmdODim2();

private:
    void* OnAbort(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& q) override;

    GPOINT2D datum{};
    GPOINT2D origin{};
    IArray* offsets = nullptr;     // the dimension's own list, not counted
    bool across = false;           // bearing at right angles
};

IMObject* StartCmdDimO();
