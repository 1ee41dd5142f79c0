#pragma once
// The tree protocol (message class 0x46): a column of text items, each with
// a level, a data word, an optional image and (in the style-painted list) a
// tooltip; an item followed by deeper items can be expanded or collapsed.
// Both tree lists speak it, and so does the combo box, which passes most of
// it to the list in its drop-down.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

class IImage;

constexpr uint32_t MSGC_TREE = 0x4600;

enum : uint32_t {
    MSG_TreeClear = 17921,
    MSG_TreeAddItem = 17922,        // MSGS_TreeItem*
    MSG_TreeDeleteItem = 17923,     // u32 index
    MSG_TreeSetItemText = 17924,    // MSGS_TreeSetItemText*
    MSG_TreeSetCurSel = 17925,      // u32 index
    MSG_TreeGetCurSel = 17926,      // -> i32 index or -1
    MSG_TreeFindText = 17927,       // wide text -> i32 index (no match: see the list)
    MSG_TreeSelChanged = 17928,     // MSGS_CtlNotify*, to the notify target
    MSG_TreeGetItemText = 17929,    // u32 index -> wide text or null
    MSG_TreeGetItemData = 17930,    // u32 index -> data or 0
    MSG_TreeGone = 17931,           // the list's object id, to the notify target
    MSG_TreeDropDown = 17932,       // the combo's list, to the combo's notify target
    MSG_TreeFindData = 17933,       // data -> i32 index or -1
    MSG_TreeItemClick = 17934,      // MSGS_TreeItemClick*, to the notify target
    MSG_TreeSetItemTooltip = 17935, // MSGS_TreeSetItemTooltip*
};

constexpr uint32_t DBOTYPE_TREELIST = 0x3001F;
constexpr uint32_t DBOTYPE_COMBO = 0x30013;

// What MSG_TreeAddItem appends: the list copies the text; the image is kept
// without a reference. The caller's data is pointer-sized, so that an
// address fits (the property sheet keeps its page records there).
struct MSGS_TreeItem {
    const char16_t* text;
    uintptr_t data;
    IImage* image;
    uint32_t level;
    uint8_t expanded;
};

struct MSGS_TreeSetItemText {
    const char16_t* text;
    uint32_t index;
};

// The list takes the reference of text and releases the tooltip it had.
struct MSGS_TreeSetItemTooltip {
    uint32_t index;
    IStr* text;
};

// A right release or a double click on an item of the style-painted list.
struct MSGS_TreeItemClick {
    uint32_t id;
    IMObject* sender;
    uint32_t index;
    uint32_t code;   // MC_RUP, MC_LDBLCLK or MC_RDBLCLK
};

class PANEKIT_API ITreeCtl : public CControl {
public:
    ITreeCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void TreeClear() { Msg(MSG_TreeClear, nullptr); }
    void TreeAddItem(const char16_t* text, uintptr_t data, IImage* image = nullptr, uint32_t level = 0,
                     bool expanded = true)
    {
        MSGS_TreeItem m{text, data, image, level, uint8_t(expanded ? 1 : 0)};
        Msg(MSG_TreeAddItem, &m);
    }
    void TreeDeleteItem(uint32_t index) { Msg(MSG_TreeDeleteItem, MsgParm(index)); }
    void TreeSetItemText(uint32_t index, const char16_t* text)
    {
        MSGS_TreeSetItemText m{text, index};
        Msg(MSG_TreeSetItemText, &m);
    }
    void TreeSetCurSel(uint32_t index) { Msg(MSG_TreeSetCurSel, MsgParm(index)); }
    int32_t TreeGetCurSel() { return MsgI32(Msg(MSG_TreeGetCurSel, nullptr)); }
    int32_t TreeFindText(const char16_t* text)
    {
        return MsgI32(Msg(MSG_TreeFindText, const_cast<char16_t*>(text)));
    }
    const char16_t* TreeGetItemText(uint32_t index)
    {
        return static_cast<const char16_t*>(Msg(MSG_TreeGetItemText, MsgParm(index)));
    }
    uintptr_t TreeGetItemData(uint32_t index)
    {
        return reinterpret_cast<uintptr_t>(Msg(MSG_TreeGetItemData, MsgParm(index)));
    }
    int32_t TreeFindData(uintptr_t data) { return MsgI32(Msg(MSG_TreeFindData, MsgParm(data))); }
    void TreeSetItemTooltip(uint32_t index, IStr* text)
    {
        MSGS_TreeSetItemTooltip m{index, text};
        Msg(MSG_TreeSetItemTooltip, &m);
    }
};

// Make a list as the last child of the parent (which owns it); null without
// a parent or a location. The first draws its rows itself and answers 0
// from MSG_TreeFindText when nothing matches; the second has the style
// manager paint its rows, reports right clicks and double clicks, shows a
// tooltip per item and answers -1 when nothing matches.
PANEKIT_API ITreeCtl* MakeTreeList(IMObject* parent, uint32_t id, const CTRLLOC* loc);
PANEKIT_API ITreeCtl* MakeTreeList2(IMObject* parent, uint32_t id, const CTRLLOC* loc);
