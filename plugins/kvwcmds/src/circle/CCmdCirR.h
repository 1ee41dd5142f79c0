#pragma once
// CIRR: circles of one radius, given first as a distance; every centre
// given afterwards makes one more circle of that radius, which follows the
// cursor with its centre until the centre is given. All circles of one run
// are one undo step; the command goes on until Esc or an empty Enter. A
// negative radius is asked again.
// CIRD (CCmdCirD) is the same command with a diameter given.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdCirR : public CDrawCmd<GPOINT2D> {
public:
    CCmdCirR();

protected:
    // row: the command's prompts; toRadius: what the distance given is
    // multiplied by to give the radius.
    CCmdCirR(const DrawCmdRow& row, double toRadius);

    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnCmdDist(MSGP) override;

private:
    double m_toRadius;
    double dRadius = 0.0;
};

IMObject* StartCmdCirR();
