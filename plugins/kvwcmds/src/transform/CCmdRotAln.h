#pragma once
// ROTALN: the picked objects turn in plan about a centre so that the
// direction from the centre to a from-point lands on the direction to a
// to-point; a guide line runs from the centre to the cursor meanwhile.
// The command then asks for the next objects and repeats until Esc or an
// empty Enter, which takes back every turn of the run: the run is one undo
// step.

#include <drawkit.h>

class CCmdRotAln final : public CEditCmd {
public:
    CCmdRotAln();
    ~CCmdRotAln() override;

private:
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdGPoint2(MSGP) override;
    void* OnAbort(MSGP) override;
    void OnCentre(const GPOINT2D& c);
    void OnTo(const GPOINT2D& t);
    void DropLine();

    GPOINT2D ptCentre{};
    GPOINT2D ptFrom{};
    IMObject* pLine = nullptr;   // the temporary guide line, owned
};

IMObject* StartCmdRotAln();
