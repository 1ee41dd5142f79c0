#pragma once
// ALERT: a transparent command that asks for a title and a text and shows
// them in an alert box.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class CCmdAlert : public CCmd {
public:
    CCmdAlert();
    ~CCmdAlert() override;

private:
    void* OnCmdText(MSGP) override;
    void* OnCmdRestore(MSGP) override;

    IStr* m_title = nullptr;
    IStr* m_text = nullptr;
    uint32_t m_step = 0;
};

// Makes the command and asks for the title; answers the command.
IMObject* StartCmdAlert();
