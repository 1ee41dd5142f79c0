#pragma once
// SCALE: the picked objects scale uniformly by a typed factor about a base
// point; an empty Enter at the factor keeps the factor of the last run. A
// factor of 0 collapses them onto the base point and -1 mirrors them
// through it, as typed. Each object is replaced by a scaled copy, so one
// UNDO brings them back.

#include <drawkit.h>

class CCmdScale final : public CEditCmd {
public:
    CCmdScale();
    ~CCmdScale() override;

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdSelSet(MSGP) override;
    void* OnCmdDbl(MSGP) override;
    void* OnCmdGPoint3(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnOther(MSGDISPATCH) override;
    void* OnEachMember(MSGP);

    ISelSet* pSelSet = nullptr;   // the picked objects, owned from the moment the pick hands them over
    TMATD tmScale{};
    uint8_t fAborting = 0;
};

IMObject* StartCmdScale();
