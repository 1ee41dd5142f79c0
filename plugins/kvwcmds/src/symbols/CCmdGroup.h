#pragma once
// GROUP, MPOLY and SYMDEF: the picked objects are gathered into one new
// container object: a group, a multi-polygon, or a symbol definition under
// a name and a base point the user gives (the definition goes to the
// drawing's symbol definitions, and the objects leave the drawing to become
// its content). The objects move as replacement copies that keep their
// ids, so the whole gathering is one undo step.
//
// It stands on the editing rung: the step is marked as it starts and undone
// on Esc, its prompts are the row's by state, and each picked object gives
// way to its replacement copy.

#include <cstdint>

#include <basekit/relay/CRelay.h>
#include <drawkit.h>
#include <drawkit/cmd/CEditCmd.h>

class CCmdGroup final : public CEditCmd {
public:
    explicit CCmdGroup(uint32_t kind);
    ~CCmdGroup() override;

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnAbort(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdText(MSGP) override;
    void* OnAskResult(MSGP);
    void* OnCmdGPoint3(MSGP) override;
    void* OnCmdSelected(MSGP) override;
    // Moves the selected objects of the drawing into the new object.
    void Gather(IMObject* container, IMObject* into);

    uint32_t m_kind;
    IStr* m_name = nullptr;         // owned
    GPOINT3D m_base{};
    RelayHold m_question;           // the open name question's relay, if any
};

IMObject* StartCmdGroup();
IMObject* StartCmdMPoly();
IMObject* StartCmdSymDef();
