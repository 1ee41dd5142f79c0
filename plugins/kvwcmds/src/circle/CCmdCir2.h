#pragma once
// CIR2: a circle from the two ends of a diameter. While the second end is
// asked, the circle follows the cursor. Every circle is an undo step of its
// own; the command goes on until Esc or an empty Enter.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdCir2 final : public CDrawCmd<GPOINT2D> {
public:
    CCmdCir2();

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;

private:
    void OnFirstEnd(const GPOINT2D& p);
    void OnSecondEnd(const GPOINT2D& p);

    GPOINT2D ptFirst{};
};

IMObject* StartCmdCir2();
