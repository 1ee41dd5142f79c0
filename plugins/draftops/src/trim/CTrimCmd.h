#pragma once
// What the five trim commands share: the prompt of the state (two framework
// texts), the cross-hair, a pick handed on with the point where it was
// made, Esc that takes back only a step this run marked, and an empty Enter
// that ends the run and keeps what it did. Each command overrides the
// results it takes.

#include <drawkit.h>

class CTrimCmd : public CCmd {
public:
    void* Msg(MSGDISPATCH) final;

protected:
    // The prompts of states 0 and 1.
    CTrimCmd(uint32_t prompt0, uint32_t prompt1);

    // A picked object with the point where it was picked.
    virtual void OnPicked(IMObject* object, const GPOINT3D& at) = 0;
    virtual void* OnPoint3(MSGP);
    virtual void* OnDist(MSGP);
    virtual void* OnSelSet(MSGP);
    virtual void* OnPickPrompt(MSGP);
    // Before the run ends on Esc or an empty Enter.
    virtual void OnEnding() {}

    // The undo mark of this run: remembered, so that Esc takes back only a
    // step the run marked itself.
    void MarkUndo();
    // Redraws the document and ends the command.
    void Finish();

    int32_t state = 0;

private:
    void* OnRestore();
    void* OnAbort();
    void* OnBreak();
    void* OnDrawCsr(MSGP);
    void* OnEnt(MSGP);

    uint32_t m_prompt[2];
    bool m_marked = false;
};
