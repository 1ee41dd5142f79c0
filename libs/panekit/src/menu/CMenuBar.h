#pragma once
// The menu bar: menu 1 of a menu set across the top of a window. It reads
// the set's records from the menu manager each time it draws, opens the
// drop-down of the entry pressed and follows the pointer along the bar while
// a drop-down is open. It has no keyboard handling of its own.

#include <cstdint>

#include "panekit/controls/CControl.h"
#include "panekit/menu/IMenuMgr.h"

struct MOUSEPKT;

class CMenuBar : public CControl {
public:
    CMenuBar(IMObject* parent, uint32_t id, uint32_t set);
    ~CMenuBar() override;

    void* Msg(MSGDISPATCH) override;

    static constexpr int32_t kMaxEntries = 64;

private:
    void* OnCancelCapture();
    void* OnCloseDropDowns();
    void* OnBarLocate(MSGP);
    void* OnBarMouse(MSGP);
    void* OnBarKey();
    void* OnBarDraw();
    void* OnMenuClose();
    void* OnMenuCancel();
    void* OnMenuSetOpen(MSGP);
    void* OnMenuEnd();

    void MouseOnBar(MOUSEPKT* p);
    void MouseBelowBar(MOUSEPKT* p);
    void CloseOpenMenu();
    void OpenMenu(int32_t menu);
    void Redraw();
    void SetCapture(IMObject* holder);
    static bool MenusInUse();

    int32_t m_count = 0;
    int32_t m_hot = -1;
    uint32_t m_set;
    int32_t m_openMenu = 0;
    IControl* m_popup = nullptr;          // held
    IMObject* m_barWindow = nullptr;      // not held
    int32_t m_openX = 0;
    uint8_t m_pressed = 0;
    uint8_t m_changed = 0;
    uint8_t m_popupHasMouse = 0;
    int32_t m_entryLeft[kMaxEntries] = {};   // from the bar's left edge
    int32_t m_entryWidth[kMaxEntries] = {};
    MENUITEM* m_entry[kMaxEntries] = {};
    MENUITEM* m_records = nullptr;
};
