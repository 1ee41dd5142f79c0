#pragma once
// What the drop-down, rectangular and circular menus share: the owner chain,
// the submenu they opened, the entries of their menu, the script target that
// is offered a chosen command first, and the rows of the two row menus.

#include <cstdint>

#include <basekit.h>

#include "menu/CPopupCtl.h"
#include "panekit/menu/IMenuMgr.h"
#include "panekit/menu/IPopupMenu.h"

class IWindow;
struct MOUSEPKT;

class CPopupMenu : public CPopupCtl {
public:
    // A popup shows at most this many entries; a longer menu is cut.
    static constexpr int32_t kMaxEntries = 64;

    CPopupMenu(IMObject* owner, uint32_t set, uint32_t menu, uint32_t depth);
    ~CPopupMenu() override;

    int32_t EntryCount() const { return m_count; }
    int32_t RowHeight() const { return m_rowHeight; }
    int32_t HotRow() const { return m_hot; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    IControl* Child() const { return m_child; }
    const MENUITEM* Entry(int32_t i) const { return i >= 0 && i < m_count ? m_entries[i] : nullptr; }

protected:
    // Takes the records of the menu from the set: every one of them, or all
    // but the navigation entries. False when there is none.
    bool Collect(bool withNavigation);
    // Measures the labels (and the accelerator texts) with the renderer.
    void MeasureRows(IDraw* measure, bool accelerators);

    void ToOwner(uint32_t id, void* parm = nullptr);
    // A cancel or end reaches the first menu's owner through every menu in
    // between (toOwner is what each tells its own owner); the first menu
    // closes itself.
    void* PassUpOrClose(uint32_t toOwner);
    // Esc cancels the menu; other keys are not taken.
    void* OnEscKey(MSGP);
    // Before an entry's command runs, its window's canvas becomes current.
    void FindCanvas();
    // The command goes to the script target first, then to the script
    // manager when the target does not take it.
    void RunCommand(const MENUITEM* e);
    void EndStatement();
    void CloseChild();
    // Makes a just-opened submenu the open one (the earlier one closes) and
    // hands it the script target; a submenu that failed to open is ignored.
    void AdoptChild(IControl* child);
    // Every menu stops taking input the same way when it starts closing:
    // off the modal stack, marked closing, (the row and circular menus) the
    // pointer let go, its submenu gone.
    void BeginClose(bool dropCapture);
    // The window goes at once, and with it any other popup still open.
    void CloseWindowNow();
    // A chosen entry: the owner hears which, the entry's canvas becomes
    // current, the chain of menus ends and the command runs.
    void RunEntry(const MENUITEM* e);
    // A press or release of either button, or a move or drag, as the row
    // menus read it (the right button acts as the left); -1 for a packet
    // they ignore.
    static int32_t RowMenuCode(int32_t code);
    // Makes a row the highlighted one and repaints when it changes.
    void SetHotRow(int32_t row);
    bool InsideRect(const MOUSEPKT* p) const;
    // Passes the packet to the open submenu, in its own window's pixels.
    void PassToChild(const MOUSEPKT* p);
    void PushModal(IMObject* o);
    // The row at a height of the popup; -1 outside 0 to rows - 1.
    int32_t RowAt(int32_t y, int32_t rows) const;
    RECT RowRect(int32_t row, int32_t inset) const;
    // Paints the rows; mid is the row of the rectangular menu's way back,
    // -1 for none.
    void DrawRows(int32_t rows, int32_t mid, uint32_t midText, bool accelerators, bool factoryMark);

    IMObject* m_owner;               // not held: it outlives its popups
    IControl* m_child = nullptr;     // held
    IMObject* m_target = nullptr;    // not held: the caller keeps it
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_set;
    uint32_t m_menu;
    uint32_t m_depth;
    const MENUITEM* m_entries[kMaxEntries] = {};
    int32_t m_count = 0;
    int32_t m_rowHeight = 0;
    int32_t m_widest = 0;
    int32_t m_widestAccel = 0;
    bool m_anyAccel = false;
    int32_t m_hot = -1;

    // The rows start this far below the top; the row under a point is
    // counted from 3 pixels down.
    static constexpr int32_t kRowsTop = 4;
    static constexpr int32_t kRowHit = 3;
    static constexpr int32_t kRowPad = 10;
    static constexpr int32_t kWidthPad = 42;
    static constexpr int32_t kAccelGap = 2;
    static constexpr int32_t kHeightPad = 8;
    static constexpr uint32_t kCheckImage = 46;
    static constexpr uint32_t kStyleElement = 1;
    static constexpr uint32_t kFrameElement = 4;
};
