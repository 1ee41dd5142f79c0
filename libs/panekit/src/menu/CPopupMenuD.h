#pragma once
// The drop-down menu: opened below a menu-bar entry with its top-left corner
// at the point, it shows accelerator texts. It does not take the mouse: its
// owner keeps the capture and passes the mouse on.

#include "menu/CPopupMenu.h"

class CPopupMenuD : public CPopupMenu {
public:
    using CPopupMenu::CPopupMenu;

    void* Msg(MSGDISPATCH) override;

    // Collects and measures the entries and opens the window at (x, y) of
    // the owner's window. False when there is nothing to show.
    bool Open(int32_t x, int32_t y);

    // A submenu opens this far left of and above the pointer.
    static constexpr int32_t kSubDx = 24;
    static constexpr int32_t kSubDy = 12;

private:
    void* OnCloseNow();
    void* OnMouse(MSGP);
    void* OnKey(MSGP);
    void* OnDraw();
    void* OnClose();
    void* OnChildCancel();
    void* OnEnd();
};
