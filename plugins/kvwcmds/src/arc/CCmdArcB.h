#pragma once
// ARC3 and ARCB: one flat arc through three points. ARC3 takes them along
// the arc (start, a point on it, end); ARCB takes both ends first and the
// point the arc passes through last. While it runs the command is the
// window manager's tracker, so Insert reaches it before anything else and
// swaps the two orders. Three points on one line, or two that coincide,
// make no arc: the preview keeps the last arc there was and the third point
// is asked again. The third point ends the command.

#include <drawkit.h>
#include <drawkit/cmd/CDrawCmd.h>

class CCmdArcB final : public CDrawCmd<GPOINT2D> {
public:
    // endsFirst: ARCB's order.
    explicit CCmdArcB(bool endsFirst);
    ~CCmdArcB() override;

protected:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void OnPoint(const GPOINT2D& p) override;
    void* OnAbort(MSGP) override;
    void* OnCtlKey(MSGP) override;

private:
    void OnSecondPoint(const GPOINT2D& p);
    // The arc for the variable point v; false, with the arc left as it was,
    // when the three points make none.
    bool SetArc(const GPOINT2D& v);

    GPOINT3D ptFirst3{};
    GPOINT2D ptFirst{};
    GPOINT2D ptSecond{};
    IMObject* hPrevTracker = nullptr;   // not counted: the window manager's
    bool fEndsFirst;
    bool fHasArc = false;   // the points have made an arc to show
};

IMObject* StartCmdArc3();
IMObject* StartCmdArcB();
