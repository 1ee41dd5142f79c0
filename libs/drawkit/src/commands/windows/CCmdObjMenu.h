#pragma once
// OBJMENU: open the "Select action:" popup of an object, the active one at
// once, otherwise the one the user presses on next.
//
// It stands on CCmd's handlers alone: it neither builds a drawing object
// from points nor changes picked objects in one undo step, so no rung above
// CCmd fits it.

#include <drawkit.h>

class CCmdObjMenu : public CCmd {
public:
    CCmdObjMenu();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdMouse(MSGP) override;
};

IMObject* StartCmdObjMenu();
