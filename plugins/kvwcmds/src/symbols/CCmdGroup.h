#pragma once
// GROUP, MPOLY and SYMDEF: the picked objects are gathered into one new
// container object: a group, a multi-polygon, or a symbol definition under
// a name and a base point the user gives (the definition goes to the
// drawing's symbol definitions, and the objects leave the drawing to become
// its content). The objects move as replacement copies that keep their
// ids, so the whole gathering is one undo step.

#include <cstdint>

#include <basekit/relay/CRelay.h>
#include <drawkit.h>

class CCmdGroup final : public CCmd {
public:
    CCmdGroup(uint32_t kind);
    ~CCmdGroup() override;

    // Opens the undo step and starts the first request.
    void Begin();

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdRestore(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnCmdDrawCsr(const MSGS_CmdDrawCsr* m) override;
    void* OnCmdText(MSGP) override;
    void* OnAskResult(MSGP);
    void* OnCmdGPoint3(MSGP) override;
    void* OnCmdSelected(MSGP) override;
    // Moves the selected objects of the drawing into the new object.
    void Gather(IMObject* container, IMObject* into);

    IMObject* m_canvas = nullptr;   // not held
    IMObject* m_doc = nullptr;      // not held
    uint32_t m_kind;
    int32_t m_state = 0;            // 0 the name, 1 the base point, 2 the objects
    IStr* m_name = nullptr;         // owned
    GPOINT3D m_base{};
    RelayHold m_question;           // the open name question's relay, if any
};

IMObject* StartCmdGroup();
IMObject* StartCmdMPoly();
IMObject* StartCmdSymDef();
