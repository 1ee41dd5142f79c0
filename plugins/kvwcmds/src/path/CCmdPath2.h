#pragma once
// The flat members of the node-by-node family: ARROW, DARROW, SARROW and
// SDARROW (arrows with or without a head at the start, drawn straight or as
// a spline), SPLINE2 and PSPLINE (open splines near or through the nodes)
// and SPOLY2 and PSPOLY (closed spline polygons near or through them). Each
// marks its undo step at its first point, once the document took the kind.

#include "path/CPathCmd.h"

class CCmdPath2 final : public CPathCmd<GPOINT2D> {
public:
    explicit CCmdPath2(const PathMember* member);

protected:
    void SetMemberFields(IMObject* object) override;
    void CrossHair(const MSGS_CmdDrawCsr* m) override;
};

IMObject* StartCmdArrow();
IMObject* StartCmdDArrow();
IMObject* StartCmdSArrow();
IMObject* StartCmdSDArrow();
IMObject* StartCmdSpline2();
IMObject* StartCmdPSpline();
IMObject* StartCmdSPoly2();
IMObject* StartCmdPSPoly();
