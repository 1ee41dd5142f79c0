#pragma once
// POPUP: pick one entity; the command ends with the pick.
//
// It stands on CCmd's handlers alone: the pick is its whole answer and
// changes nothing, so no rung above CCmd fits it.

#include <drawkit.h>

class CCmdPopup : public CCmd {
public:
    CCmdPopup();

    // Marks the undo step and runs the pick request.
    void Begin();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdEnt(MSGP) override;
};

IMObject* StartCmdPopup();
