#pragma once
// SPLIT: the picked object is cut into two objects at a point (an empty
// Enter at the point splits where the object was picked). The source is
// erased in the undo step the command marks as it starts, so one UNDO
// brings the single object back.

#include <drawkit.h>

class CCmdSplit final : public CEditCmd {
public:
    CCmdSplit();

private:
    void* OnCmdBreak(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdEnt(MSGP) override;
    void* OnCmdGPoint3(MSGP) override;
    void SplitAt(const GPOINT3D& q);

    IMObject* m_object = nullptr;      // the drawing holds it
    GPOINT3D m_pick{};
};

IMObject* StartCmdSplit();
