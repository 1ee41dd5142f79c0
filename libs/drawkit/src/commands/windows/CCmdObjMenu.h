#pragma once
// OBJMENU: open the "Select action:" popup of an object, the active one at
// once, otherwise the one the user presses on next.

#include <drawkit.h>

class CCmdObjMenu : public CCmd {
public:
    CCmdObjMenu();

    void* Msg(MSGDISPATCH) override;

private:
    void* OnRestore();
    void* OnMouse(MSGP);
};

IMObject* StartCmdObjMenu();
