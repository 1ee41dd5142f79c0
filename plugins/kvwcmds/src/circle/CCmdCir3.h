#pragma once
// CIR3: a circle through three points. While the second point is asked, the
// circle on the diameter from the first point follows the cursor; while the
// third is asked, the circle through all three. Three points on one line,
// or two that coincide, make no circle: the preview keeps the last circle
// there was and the third point is asked again. Every circle is an undo
// step of its own; the command goes on until Esc or an empty Enter.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdCir3 final : public CDrawCmd<GPOINT2D> {
public:
    CCmdCir3();

protected:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;

private:
    void OnFirstPoint(const GPOINT2D& p);
    void OnSecondPoint(const GPOINT2D& p);
    void OnThirdPoint(const GPOINT2D& p);

    GPOINT2D ptFirst{};
    GPOINT2D ptSecond{};
};

IMObject* StartCmdCir3();
