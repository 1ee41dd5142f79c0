#pragma once
// A processor's own model-transform stack as the processor hands it out: it
// passes every message on to the stack behind it and counts the levels the
// pushes and pops leave. The processor then knows whether points need the
// stack at all by reading a number, not by a message per primitive. Whoever
// pushes a transform does so through this stack (the processor answers
// MSG_GPGetTMStack with it), so the count cannot miss a level.

#include "basekit/core/MsgVocab.h"
#include "basekit/geometry/ITMStack.h"

class CTMLevelStack : public ITMStack {
public:
    // Takes over the one reference of inner, which must not be null.
    explicit CTMLevelStack(ITMStack* inner);
    ~CTMLevelStack() override;

    void* Msg(MSGDISPATCH) override;

    // Level 0, where the stack transforms nothing.
    bool AtBottom() const { return m_level == 0; }

private:
    void* OnPush(MSGP, uint32_t id);
    void* OnPop(MSGP);

    ITMStack* m_inner;
    int m_level = 0;
};
