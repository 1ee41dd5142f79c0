#pragma once
// The menu manager (slot 9, hMenuMgr, message class 0x69): it owns the menu
// sets 0 to 63 read from ".mnu" files, answers their records, runs keyboard
// accelerators and edits loaded sets. It never shows anything: the menu bar
// and the popup menus ask it for a set's records and draw them themselves.
// IMenuMgr is a view; every method sends one fixed id.

#include <cstddef>
#include <cstdint>

#include <basekit.h>

#include "panekit/core/Export.h"
#include "panekit/docs/IDocMgr.h"   // MSG_DMgrWindowActive

class IControl;
class IImage;

constexpr uint32_t MSGC_MENUMGR = 0x6900;

enum : uint32_t {
    MSG_MenuMgrLoadFile = 26881,      // const MSGS_SysFileFound* -> 1 read and parsed cleanly
    MSG_MenuMgrParse = 26882,         // const char16_t* file text -> 1 every entry line complete
    MSG_MenuMgrLoadPath = 26883,      // const void* bytes ended by two zero bytes -> 0
    MSG_MenuMgrGetSet = 26884,        // set number -> MENUITEM* first record or 0
    MSG_MenuMgrSetItemFlags = 26885,  // MSGS_MenuMgrSetItemFlags*
    MSG_MenuMgrSetUserWord = 26886,   // MSGS_MenuMgrSetUserWord*
    MSG_MenuMgrGetUserWord = 26887,   // set number -> the set's word
    MSG_MenuMgrAccelerator = 26888,   // MSGS_MenuMgrAccelerator* -> 1 a command was started
    MSG_MenuMgrBuildMenu = 26889,     // MSGS_MenuMgrBuildMenu* -> 1 a command entry at this level
    MSG_MenuMgrAddItem = 26890,       // MSGS_MenuMgrAddItem*, sent to the receiver of 26889
    MSG_MenuMgrAddBarMenu = 26891,    // MSGS_MenuMgrAddBarMenu* -> the new submenu number
    MSG_MenuMgrInsertItem = 26892,    // MSGS_MenuMgrInsertItem* -> 1, or 0 for an empty set
};

// The protocol between a menu control and the popup menus it opens; every
// control that owns a popup answers these (others leave them to the control
// base, which yields 0). MSG_CtlMenuClose (16656) is in IControl.h.
enum : uint32_t {
    MSG_CtlMenuCancel = 16657,        // Esc in the popup: close the open menu
    MSG_CtlMenuSetOpen = 16658,       // IControl* popup: it has the mouse now
    MSG_CtlMenuEnd = 16677,           // an entry was chosen in the open menu
    MSG_CtlMenuChildCancel = 16678,   // a nested popup was cancelled
};

// The menu bar's object kind (MSG_DbOType).
enum : uint32_t {
    DBOTYPE_MENUBAR = 0x30015,
};

// Session-wide numbers of the menu sets.
constexpr uint32_t kMenuSetCount = 64;   // sets 0 to 63; files fill 1 to 63
constexpr uint32_t kMenuSetFirstFile = 1;
constexpr uint32_t kMenuSetLastFile = 63;

// Menu numbers with a meaning of their own.
constexpr int32_t kMenuBar = 1;          // the bar's entries
constexpr int32_t kMenuCaption = 99;     // caption entries of a window

// Item ids with a meaning of their own.
constexpr int32_t kMenuIdNavigation = 1; // shown only by the circular menu
constexpr int32_t kMenuIdCloseWindow = 2;
constexpr int32_t kMenuIdFactory = 3;    // marked when the target is a factory
constexpr int32_t kMenuIdMaxNorm = 4;

// Flags of a record. Bits other than these are free for
// MSG_MenuMgrSetItemFlags.
enum : uint16_t {
    MIF_MARKED = 0x1,   // drawn with a check mark; also: the image is borrowed
    MIF_SHIFT = 0x2,    // modifiers the accelerator requires
    MIF_CTRL = 0x4,
    MIF_ALT = 0x8,
};

// One record of a menu set. The sets are arrays of these in file order; the
// last record of a set has menu 0. Every string points into the set's own
// text buffer (or, for inserted records, into memory the caller keeps alive).
//
// The record is 40 bytes where pointers are 4 bytes wide. Here they are 8:
// the fields keep their order and natural alignment, which puts the five
// pointers at 16 to 55, the reserved word at 56 and rounds the record to 64.
// Readers step through a set by sizeof(MENUITEM), so only the order matters
// to them; the asserts below pin the layout so it cannot drift.
struct MENUITEM {
    int32_t menu;             // the menu the line belongs to; 0 ends the list
    int32_t item;             // < 0: opens submenu -item; >= 0: a command entry
    int32_t id;               // 1 navigation, 3 factory mark, others free
    uint16_t flags;           // MIF_ bits
    uint16_t key;             // accelerator KEYCODE, 0 for none
    IImage* image;            // the icon, or null
    char16_t* iconName;       // the icon field cut at its extension when no image file was found
    char16_t* accelText;      // text behind the label's tab, or null
    char16_t* label;          // null for a separator
    char16_t* command;        // the script run when the entry is chosen, maybe empty
    uint32_t reserved;        // always 0
};
static_assert(offsetof(MENUITEM, flags) == 12 && offsetof(MENUITEM, key) == 14, "MENUITEM head");
static_assert(sizeof(void*) != 8 || (offsetof(MENUITEM, image) == 16 && offsetof(MENUITEM, iconName) == 24 &&
                                     offsetof(MENUITEM, accelText) == 32 && offsetof(MENUITEM, label) == 40 &&
                                     offsetof(MENUITEM, command) == 48 && offsetof(MENUITEM, reserved) == 56 &&
                                     sizeof(MENUITEM) == 64),
              "MENUITEM on 64-bit");
static_assert(sizeof(void*) != 4 || sizeof(MENUITEM) == 40, "MENUITEM on 32-bit");

struct MSGS_MenuMgrSetItemFlags {  // 26885
    uint32_t set;
    int32_t id;
    uint16_t bits;
    uint8_t on;                    // 1 ORs the bits in, 0 clears them
};

struct MSGS_MenuMgrSetUserWord {   // 26886
    uint32_t set;
    uint32_t value;
};

struct MSGS_MenuMgrAccelerator {   // 26888
    uint32_t set;
    uint16_t key;
};

struct MSGS_MenuMgrBuildMenu {     // 26889
    IMObject* receiver;
    uint32_t set;
    int32_t menu;
    int32_t level;
};

struct MSGS_MenuMgrAddItem {       // 26890
    MENUITEM* item;
    int32_t level;
};

struct MSGS_MenuMgrAddBarMenu {    // 26891
    uint32_t set;
    MENUITEM* item;                // its item field receives the new submenu
};

struct MSGS_MenuMgrInsertItem {    // 26892
    uint32_t set;
    MENUITEM* item;
};

class KV_EXPORT IMenuMgr : public IMObject {
public:
    bool MenuMgrLoadFile(const MSGS_SysFileFound* found)
    {
        return MsgBool(Msg(MSG_MenuMgrLoadFile, const_cast<MSGS_SysFileFound*>(found)));
    }
    bool MenuMgrParse(const char16_t* text) { return MsgBool(Msg(MSG_MenuMgrParse, const_cast<char16_t*>(text))); }
    void MenuMgrLoadPath(const void* bytes) { Msg(MSG_MenuMgrLoadPath, const_cast<void*>(bytes)); }
    MENUITEM* MenuMgrGetSet(uint32_t set) { return static_cast<MENUITEM*>(Msg(MSG_MenuMgrGetSet, MsgParm(set))); }
    void MenuMgrSetItemFlags(uint32_t set, int32_t id, uint16_t bits, bool on)
    {
        MSGS_MenuMgrSetItemFlags m{set, id, bits, static_cast<uint8_t>(on ? 1 : 0)};
        Msg(MSG_MenuMgrSetItemFlags, &m);
    }
    void MenuMgrSetUserWord(uint32_t set, uint32_t value)
    {
        MSGS_MenuMgrSetUserWord m{set, value};
        Msg(MSG_MenuMgrSetUserWord, &m);
    }
    uint32_t MenuMgrGetUserWord(uint32_t set) { return MsgU32(Msg(MSG_MenuMgrGetUserWord, MsgParm(set))); }
    bool MenuMgrAccelerator(uint32_t set, uint16_t key)
    {
        MSGS_MenuMgrAccelerator m{set, key};
        return MsgBool(Msg(MSG_MenuMgrAccelerator, &m));
    }
    bool MenuMgrBuildMenu(IMObject* receiver, uint32_t set, int32_t menu, int32_t level)
    {
        MSGS_MenuMgrBuildMenu m{receiver, set, menu, level};
        return MsgBool(Msg(MSG_MenuMgrBuildMenu, &m));
    }
    int32_t MenuMgrAddBarMenu(uint32_t set, MENUITEM* item)
    {
        MSGS_MenuMgrAddBarMenu m{set, item};
        return MsgI32(Msg(MSG_MenuMgrAddBarMenu, &m));
    }
    bool MenuMgrInsertItem(uint32_t set, MENUITEM* item)
    {
        MSGS_MenuMgrInsertItem m{set, item};
        return MsgBool(Msg(MSG_MenuMgrInsertItem, &m));
    }
};

// Makes the menu manager and walks the packs for their menu files; the
// window manager's constructor stores it in slot 9.
PANEKIT_API IMenuMgr* MakeMenuMgr();

// Makes a menu bar showing menu 1 of the set, docked at the top of the
// parent. The reference belongs to the caller; the parent holds the child
// through the object tree as well.
PANEKIT_API IControl* MakeMenuBar(IControl* parent, uint32_t id, uint32_t set);
