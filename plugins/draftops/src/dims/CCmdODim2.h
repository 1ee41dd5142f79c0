#pragma once
// DIMO: one ordinate dimension. A datum point, then the origin point that
// fixes the bearing, then any number of points whose offsets from the
// origin the dimension lists; an empty Enter hands it over.

#include <drawkit.h>

class CCmdODim2 final : public CCmd {
public:
    CCmdODim2();

    void* Msg(MSGDISPATCH) override;

private:
    void* OnRestore();
    void* OnAbort();
    void* OnBreak();
    void* OnDrawCsr(MSGP);
    void* OnPoint(MSGP);

    int32_t state = 0;             // 0 datum, 1 origin, 2 each further point
    GPOINT2D datum{};
    GPOINT2D origin{};
    IArray* offsets = nullptr;     // the dimension's own list, not counted
    bool across = false;           // bearing at right angles
};

IMObject* StartCmdDimO();
