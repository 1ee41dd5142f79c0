#pragma once
// SCALE: the picked objects scale uniformly by a typed factor about a base
// point; an empty Enter at the factor keeps the factor of the last run. A
// factor of 0 collapses them onto the base point and -1 mirrors them
// through it, as typed. Each object is replaced by a scaled copy, so one
// UNDO brings them back.

#include <drawkit.h>

class CCmdScale final : public CCmd {
public:
    CCmdScale();
    ~CCmdScale() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnRestore();
    void* OnDrawCsr(MSGP);
    void* OnSelSet(MSGP);
    void* OnFactor(MSGP);
    void* OnPoint(MSGP);
    void* OnBreak();
    void* OnAbort();
    void* OnEachMember(MSGP);

    ISelSet* pSelSet = nullptr;   // the picked objects, owned from the moment the pick hands them over
    TMATD tmScale{};
    int32_t state = 0;            // 0 picking, 1 factor, 2 base point
    uint8_t fAborting = 0;
};

IMObject* StartCmdScale();
