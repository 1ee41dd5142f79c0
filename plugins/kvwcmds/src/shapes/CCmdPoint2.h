#pragma once
// POINT: a flat point object at every point given, each an undo step of its
// own, until Esc or an empty Enter. Nothing is held between points, so
// ending the command keeps every point made.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdPoint2 final : public CDrawCmd<GPOINT2D> {
public:
    CCmdPoint2();

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
};

IMObject* StartCmdPoint2();
