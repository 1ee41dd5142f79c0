#pragma once
// The members of the node-by-node family in space: PATH3 and POLY3 (a path
// and a polygon, which keeps a copy of its first node at its end), SPLINE3
// and PSPLINE3 (open splines near or through the nodes) and SPOLY3 and
// PSPOLY3 (closed spline polygons). A drawing that does not make the kind
// refuses the command before it starts; otherwise the command marks its
// undo step as it starts.

#include "path/CPathCmd.h"

class CCmdPath3 final : public CPathCmd<GPOINT3D> {
public:
    CCmdPath3(const PathMember* member, IMObject* doc);

protected:
    void SetMemberFields(IMObject* object) override;
    void CrossHair(const MSGS_CmdDrawCsr* m) override;

private:
    IMObject* m_doc;   // the drawing of the canvas it started in: not counted
};

IMObject* StartCmdPath3();
IMObject* StartCmdPoly3();
IMObject* StartCmdSpline3();
IMObject* StartCmdSPoly3();
IMObject* StartCmdPSpline3();
IMObject* StartCmdPSPoly3();
