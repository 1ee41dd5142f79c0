#pragma once
// POPUP: pick one entity; the command ends with the pick.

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
