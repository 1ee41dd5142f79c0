#pragma once
// OBJMENU: open the "Select action:" popup of an object, the active one at
// once, otherwise the one the user presses on next.

#include <drawkit.h>

class CCmdObjMenu : public CCmd {
public:
    CCmdObjMenu();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdMouse(MSGP) override;
};

IMObject* StartCmdObjMenu();
