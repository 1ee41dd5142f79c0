#pragma once
// DIMR, DIMD, DIMRI and DIMDI: a radius or diameter dimension on a picked
// circle, with a leader whose bend point and end the user places along a
// guide line (DIMR, DIMD), or at once, circle after circle (DIMRI, DIMDI).
// While the leader is placed the command is the cursor tracker, which puts
// each cursor point onto the guide line.

#include <drawkit.h>

class CCmdCDim2 final : public CCmd {
public:
    CCmdCDim2(bool diameter, bool atOnce);
    ~CCmdCDim2() override;

    void* Msg(MSGDISPATCH) override;
    // Marks the undo step and makes the next dimension; false when the
    // document made none.
    bool NextDimension();

private:
    void* OnRestore();
    void* OnAbort();
    void* OnBreak();
    void* OnDrawCsr(MSGP);
    void* OnPoint(MSGP);
    void* OnEnt(MSGP);
    void* OnAdjustCsrPt(MSGP);
    // The centre and the arrow point of the circle picked at pt written into
    // the dimension; false (nothing written) when the circle does not say.
    bool ReadCircle(IMObject* circle, const GPOINT3D& pt);
    // The bend point and the landing that follows from it.
    void WriteBend(const GPOINT2D& b);

    int32_t state = 0;   // 0 the circle, 1 the bend point, 2 the leader end
    bool diameter = false;
    bool atOnce = false;
    bool trackerInstalled = false;
    IMObject* savedTracker = nullptr;
    GPOINT3D lastCursor{};
    GLINE3D guide{};
};

IMObject* StartCmdDimRI();
IMObject* StartCmdDimDI();
IMObject* StartCmdDimR();
IMObject* StartCmdDimD();
