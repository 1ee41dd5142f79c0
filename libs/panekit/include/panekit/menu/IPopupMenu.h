#pragma once
// The popup menus and the selection popups. A popup is a control without a
// parent, the only child of a popup window of its own placed at a screen
// position. The menu popups show one menu of a menu set: the drop-down below
// a menu-bar entry, the rectangular menu centred on the pointer and the
// circular ring of icons; they open their submenus as further popups and run
// the chosen entry's command. The selection popups pick one string from a
// caller's list and tell a notify object which.
//
// Every factory answers the popup with one reference for the caller; the
// popup's window holds another while it is open.

#include <cstdint>

#include <basekit.h>

#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/EntMsgs.h"
#include "panekit/core/Export.h"
#include "panekit/docs/IDocMgr.h"   // MSG_DMgrFindCanvas

class IControl;
class IImage;

// Every popup's object kind (MSG_DbOType).
enum : uint32_t {
    DBOTYPE_POPUP = 0x30014,
};

// The control id of a menu popup.
constexpr uint32_t kPopupMenuId = 999;

// The animation kinds a popup gives its window (MSG_WinSetAnimation): a menu
// opened by a bar or a window-manager request, and a nested menu or selector.
constexpr uint32_t kPopupKindFirst = 5;
constexpr uint32_t kPopupKindNested = 9;

// The selection popups' own messages.
enum : uint32_t {
    MSG_CtlSelectorNotify = 16695,   // MSGS_CtlSelectorNotify*, to the notify object
    MSG_CtlSelSetColors = 16704,     // MSGS_CtlSelSetColors*
    MSG_CtlSelAddItem = 16719,       // MSGS_CtlSelAddItem*
    MSG_CtlSelSetText = 16721,       // const char16_t*: the current value
};

// What a selection popup tells its notify object.
//   CPopupSelR: index counts the strings from 1 (0: dismissed by a key);
//               value1 and value2 are the caller's data words.
//   CPopupSelR2: index is the chosen row (row 0 is the caption, the first
//               item is 1); value1 is the item's text, value2 its data word.
struct MSGS_CtlSelectorNotify {
    int32_t index;
    void* value1;
    void* value2;
    uint32_t id;                     // the id given to the factory
};

struct MSGS_CtlSelSetColors {
    uint32_t background;
    uint32_t text;
};

// One item of a captioned list; the first item added is the caption. The
// strings and the image are not copied: the caller keeps them alive while
// the popup exists.
struct MSGS_CtlSelAddItem {
    const char16_t* text;
    const char16_t* tooltip;         // may be null or empty
    IImage* image;                   // may be null
    void* data;
};

// The menu popups. (x, y) is in the owner's window; without an owner it is a
// screen point. Null when the set or the menu has no entries, or when no
// window could be made.
PANEKIT_API IControl* MakePopupMenuD(IControl* owner, int32_t x, int32_t y, uint32_t set, uint32_t menu,
                                     uint32_t depth);
PANEKIT_API IControl* MakePopupMenuR(IControl* owner, int32_t x, int32_t y, uint32_t set, uint32_t menu,
                                     uint32_t depth);
// The rectangular menu's "continue" flavour: its middle row reads "Continue"
// and choosing it does not end the current script statement.
PANEKIT_API IControl* MakePopupMenuRC(IControl* owner, int32_t x, int32_t y, uint32_t set, uint32_t menu,
                                      uint32_t depth);
PANEKIT_API IControl* MakePopupMenuC(IControl* owner, int32_t x, int32_t y, uint32_t set, uint32_t menu,
                                     uint32_t depth);

// The pick-from-list popup, shown at once. list holds the strings one after
// the other, each ended by a zero unit, the list ended by an empty string; it
// is not copied. Null for a null notify object or list; an empty list gives
// a popup without a window. The owner measures the strings.
PANEKIT_API IControl* MakePopupSelR(uint32_t id, IMObject* notify, IControl* owner, int32_t x, int32_t y,
                                    const char16_t* list, void* data1, void* data2);
// The captioned list, empty and hidden: add items (the caption first) with
// MSG_CtlSelAddItem, then show it with MSG_CtlShow.
PANEKIT_API IControl* MakePopupSelR2(uint32_t id, IMObject* notify, IControl* owner, int32_t x, int32_t y);
