#pragma once
// ROTALN: the picked objects turn in plan about a centre so that the
// direction from the centre to a from-point lands on the direction to a
// to-point; a guide line runs from the centre to the cursor meanwhile.
// The command then asks for the next objects and repeats until Esc or an
// empty Enter, which takes back every turn of the run: the run is one undo
// step.

#include <drawkit.h>

class CCmdRotAln final : public CCmd {
public:
    CCmdRotAln();
    ~CCmdRotAln() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnRestore();
    void* OnDrawCsr(MSGP);
    void* OnSelected();
    void* OnPoint(MSGP);
    void* OnAbort();
    void OnCentre(const GPOINT2D& c);
    void OnTo(const GPOINT2D& t);
    void DropLine();

    GPOINT2D ptCentre{};
    GPOINT2D ptFrom{};
    IMObject* pLine = nullptr;   // the temporary guide line, owned
    int32_t state = 0;           // 0 picking, 1 centre, 2 from-point, 3 to-point
};

IMObject* StartCmdRotAln();
