#pragma once
// DIMR, DIMD, DIMRI and DIMDI: a radius or diameter dimension on a picked
// circle, with a leader whose bend point and end the user places along a
// guide line (DIMR, DIMD), or at once, circle after circle (DIMRI, DIMDI).
// While the leader is placed the command is the cursor tracker, which puts
// each cursor point onto the guide line.

#include "dims/CDimCmd.h"

class CCmdCDim2 final : public CDimCmd {
public:
    CCmdCDim2(bool diameter, bool atOnce);
    ~CCmdCDim2() override;

    // Marks the undo step and makes the next dimension; false when the
    // document made none.
    bool NextDimension();

private:
    void* OnCmdBreak(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdEnt(MSGP) override;
    void* OnCmdAdjustCsrPt(MSGP) override;
    // The centre and the arrow point of the circle picked at pt written into
    // the dimension; false (nothing written) when the circle does not say.
    bool ReadCircle(IMObject* circle, const GPOINT3D& pt);
    // The bend point and the landing that follows from it.
    void WriteBend(const GPOINT2D& b);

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
