#pragma once
// The combo box: a one-line edit field with a drop button that opens a
// tree list in a popup window under it. It has no message class of its
// own: it answers the tree protocol (most of it passed to its list) and
// two edit messages that go to its field. The view only adds the wrappers
// of those two; everything that takes an ITreeCtl takes a combo.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/IEditCtl.h"
#include "panekit/controls/ITreeCtl.h"
#include "panekit/core/Export.h"

// The object ids of the combo's own parts.
enum : uint32_t {
    COMBO_FIELD_ID = 1,
    COMBO_BUTTON_ID = 2,
    COMBO_PANEL_ID = 3,
    COMBO_LIST_ID = 4,
};

class PANEKIT_API IComboCtl : public ITreeCtl {
public:
    IComboCtl(IMObject* parent, uint32_t id) : ITreeCtl(parent, id) {}

    const char16_t* EditGetText() { return static_cast<const char16_t*>(Msg(MSG_EditGetText, nullptr)); }
    void EditSetEditable(bool on) { Msg(MSG_EditSetEditable, MsgParmBool(on)); }
};

// Makes a combo as the last child of the parent (which owns it); its
// drop-down is dropHeight pixels high. Null without a parent or a location.
PANEKIT_API IComboCtl* MakeComboCtl(IMObject* parent, uint32_t id, const CTRLLOC* loc, uint32_t dropHeight);
