#pragma once
// The base of the four dimension builders (linear, angular, radial,
// ordinate). On the editing rung (the state, its prompt from the plug-in's
// texts, the undo step) it adds the dimension under construction: a
// temporary object in slot 103 from the moment its undo step is marked
// until it is handed over, or let go of with that step taken back.
// - Esc lets the dimension being built go; those handed over stay.
// - An empty Enter in the command's last state keeps the dimension as it
//   stands (KeepOnEnter); anywhere else it ends the command as Esc does.
// A document that makes no dimension of the kind ends the command as Esc
// does, with the step of that dimension taken back.

#include <cstdint>

#include <drawkit.h>

class CDimCmd : public CEditCmd {
protected:
    // The row's prompts are the plug-in's texts by state.
    explicit CDimCmd(const EditCmdRow& row);

    void* OnAbort(MSGP) override;
    // The request's point, copied (the request that held it is going) and
    // handed to OnPoint; the command dispatches on its state there.
    void* OnCmdGPoint2(MSGP) final;
    virtual void OnPoint(const GPOINT2D& p) = 0;

    // Marks the undo step and makes a temporary dimension of the kind into
    // slot 103. Null when the document made none: the step is then taken
    // back, and the caller ends the command as Esc does.
    IMObject* MakeDimension(uint32_t kind);
    // A temporary dimension of the kind made by doc into slot 103, with no
    // undo mark (the command marked its step itself); null when doc made
    // none.
    static IMObject* MakeTemporary(IMObject* doc, uint32_t kind);
    // The dimension being built, if any, is let go of and its undo step
    // taken back.
    void DropDimension();
    // The dimension in slot 103 becomes part of the drawing, and the
    // document is drawn again.
    void HandOver();
    // An empty Enter the user or a script entered in state `last` hands the
    // dimension over and ends the command; any other break (Esc that a point
    // request hands on as one, too) ends it as Esc does.
    void* KeepOnEnter(int32_t last);
    // The alert titled as a command that could not complete, with framework
    // text n, after which the command ends. The text is copied first:
    // loading the title may move the resource texts.
    void* Refuse(uint32_t n);
};
