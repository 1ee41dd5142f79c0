#pragma once
// TOOLTIP: asks for a text and shows it in a pinned tooltip at the mouse;
// the command stays current until that tooltip goes away, then the command
// it interrupted continues.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class CCmdTooltip : public CCmd {
public:
    CCmdTooltip();
    ~CCmdTooltip() override;

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdRestore(MSGP) override;
    void* OnCmdText(MSGP) override;
    void* OnTipGone(MSGP);

    ObjRef<IStr> m_text;
    IMObject* m_tip = nullptr;   // not counted: it belongs to its own window
};
