#pragma once
// DELSYM: deletes one symbol definition, named by the user or picked in the
// symbol dialog, unless a reference anywhere in the drawing uses it. The
// deletion is for good: it leaves nothing for undo to take back.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <cstdint>

#include <drawkit.h>

class CCmdDelSym final : public CCmd {
public:
    explicit CCmdDelSym(IMObject* document);
    ~CCmdDelSym() override;

    void Begin();

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdText(MSGP) override;
    void* OnCmdRestore(MSGP) override;
    void* OnAbort(MSGP) override;
    void* OnCmdBreak(MSGP) override;
    void* OnPicked(MSGP);
    // Deletes the definition of the name unless it is used; the alert
    // tells the user when it is.
    void DeleteUnlessUsed(IMObject* def, IStr* name);

    IMObject* m_doc;                // not held
    int32_t m_dialogShown = 0;
    IDialog* m_picker = nullptr;    // the open symbol dialog
};

IMObject* StartCmdDelSym();
