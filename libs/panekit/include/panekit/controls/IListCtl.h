#pragma once
// The list box (message class 0x4C): named items with a data word each,
// kept sorted by name or in the order added, in one column or in columns
// that flow top to bottom and then right; single selection, click and
// double-click notices, and a mode in which dragging the selected item
// reorders the list.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/CControl.h"
#include "panekit/core/Export.h"

class IIndex;

constexpr uint32_t MSGC_LIST = 0x4C00;

enum : uint32_t {
    MSG_ListAddItem = 19457,        // MSGS_ListAddItem*
    MSG_ListGetCurSel = 19458,      // -> i32 index or -1
    MSG_ListGetItemData = 19459,    // u32 index -> data or 0
    MSG_ListGetItemText = 19460,    // u32 index -> wide text or null
    MSG_ListFindData = 19462,       // u32 data -> i32 index or -1
    MSG_ListFindText = 19463,       // wide text -> i32 index or -1
    MSG_ListClear = 19464,
    MSG_ListSetCurSel = 19465,      // u32 index
    MSG_ListSetColumnWidth = 19466, // i32 width, 0 = one column
    MSG_ListClick = 19467,          // MSGS_CtlNotify*, to the notify target
    MSG_ListDblClick = 19468,       // MSGS_CtlNotify*, to the notify target
    MSG_ListSetItemMark = 19469,    // MSGS_ListSetItemMark* -> 1, 0 past the end
    MSG_ListKeepOrder = 19470,      // before the first item is added
    MSG_ListSetReorder = 19471,
    MSG_ListGetValueIndex = 19472,  // -> IIndex* of the insertion-order list's values
};

constexpr uint32_t DBOTYPE_LIST = 0x3000E;

// Adding a name that is present changes its data and adds no entry.
struct MSGS_ListAddItem {
    const char16_t* text;
    uint32_t data;
};

// A mark other than 0 and -1 moves the item's text right.
struct MSGS_ListSetItemMark {
    uint32_t index;
    uint32_t mark;
};

class PANEKIT_API IListCtl : public CControl {
public:
    IListCtl(IMObject* parent, uint32_t id) : CControl(parent, id) {}

    void ListAddItem(const char16_t* text, uint32_t data)
    {
        MSGS_ListAddItem m{text, data};
        Msg(MSG_ListAddItem, &m);
    }
    int32_t ListGetCurSel() { return MsgI32(Msg(MSG_ListGetCurSel, nullptr)); }
    uint32_t ListGetItemData(uint32_t index) { return MsgU32(Msg(MSG_ListGetItemData, MsgParm(index))); }
    const char16_t* ListGetItemText(uint32_t index)
    {
        return static_cast<const char16_t*>(Msg(MSG_ListGetItemText, MsgParm(index)));
    }
    int32_t ListFindData(uint32_t data) { return MsgI32(Msg(MSG_ListFindData, MsgParm(data))); }
    int32_t ListFindText(const char16_t* text)
    {
        return MsgI32(Msg(MSG_ListFindText, const_cast<char16_t*>(text)));
    }
    void ListClear() { Msg(MSG_ListClear, nullptr); }
    void ListSetCurSel(uint32_t index) { Msg(MSG_ListSetCurSel, MsgParm(index)); }
    void ListSetColumnWidth(int32_t width) { Msg(MSG_ListSetColumnWidth, MsgResult(width)); }
    bool ListSetItemMark(uint32_t index, uint32_t mark)
    {
        MSGS_ListSetItemMark m{index, mark};
        return MsgBool(Msg(MSG_ListSetItemMark, &m));
    }
    void ListKeepOrder() { Msg(MSG_ListKeepOrder, nullptr); }
    void ListSetReorder() { Msg(MSG_ListSetReorder, nullptr); }
    IIndex* ListGetValueIndex() { return static_cast<IIndex*>(Msg(MSG_ListGetValueIndex, nullptr)); }
};

// Makes a list as the last child of the parent (which owns it); null
// without a parent or a location.
PANEKIT_API IListCtl* MakeListCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc);
