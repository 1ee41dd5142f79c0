#pragma once
// DIMAQ and DIMAB: an angular dimension, from a vertex and a point on each
// leg (DIMAQ) or from two picked lines that meet where their legs cross
// (DIMAB), finished by the position of its arc. The command's undo step is
// marked as it starts; Esc or an empty Enter takes it back.

#include "dims/CDimCmd.h"

class CCmdADim2 final : public CDimCmd {
public:
    // 0 DIMAQ, 1 DIMAB.
    explicit CCmdADim2(int32_t variant);
    ~CCmdADim2() override;

private:
    void* OnAbort(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdEnt(MSGP) override;
    // The direction at the pick and the line's end nearer to it; false when
    // the object answers neither.
    static bool LegOf(IMObject* line, GLINE2D* leg);
    // The picked lines lose their highlight.
    void Unselect();
    void Finish();
    // The arc dimension made by doc as the dimension under construction,
    // with its extension lines on; null when doc made none.
    static IMObject* MakeArc(IMObject* doc);
    // The arc about the vertex from the start angle over the arc width: its
    // radius r, the first leg's r0, the second leg's r.
    void WriteArc(IMObject* dim, double r, double r0) const;

    IMObject* savedTracker = nullptr;
    GPOINT2D vertex{};
    double startAngle = 0.0;
    double arcWidth = 0.0;
    IMObject* line1 = nullptr;   // the drawing holds them
    IMObject* line2 = nullptr;
    GLINE2D leg1{};
    GLINE2D leg2{};
};

IMObject* StartCmdDimAQ();
IMObject* StartCmdDimAB();
