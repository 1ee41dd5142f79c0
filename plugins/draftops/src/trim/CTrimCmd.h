#pragma once
// What the five trim commands share beyond their editing base: the prompts
// of states 0 and 1 are framework texts, the cross-hair, a pick handed on
// with the point where it was made, a selection set let go, Esc that takes
// back only a step this run marked, and an empty Enter that ends the run and
// keeps what it did. Each command overrides the results it takes; its undo
// steps are marked as it cuts (MarkUndo), none at the start.

#include <drawkit.h>

class CTrimCmd : public CEditCmd {
protected:
    // The row's prompts are those of states 0 and 1.
    explicit CTrimCmd(const EditCmdRow& row);

    // A picked object with the point where it was picked.
    virtual void OnPicked(IMObject* object, const GPOINT3D& at) = 0;
    void* OnCmdSelSet(MSGP) override;
    // Before the run ends on Esc or an empty Enter.
    virtual void OnEnding() {}

    // Redraws the document and ends the command.
    void Finish();

private:
    void* OnAbort(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdEnt(MSGP) override;
};

