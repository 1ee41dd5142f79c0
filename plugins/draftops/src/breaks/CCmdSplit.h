#pragma once
// SPLIT: the picked object is cut into two objects at a point (an empty
// Enter at the point splits where the object was picked). The source is
// erased in the undo step the command marks as it starts, so one UNDO
// brings the single object back.

#include <drawkit.h>

class CCmdSplit final : public CCmd {
public:
    CCmdSplit();

    void* Msg(MSGDISPATCH) override;

private:
    void* OnRestore();
    void* OnBreak();
    void* OnDrawCsr(MSGP);
    void* OnEnt(MSGP);
    void* OnPoint(MSGP);
    void SplitAt(const GPOINT3D& q);

    int32_t state = 0;                 // 0 the object, 1 the split point
    IMObject* m_object = nullptr;      // the drawing holds it
    GPOINT3D m_pick{};
};

IMObject* StartCmdSplit();
