#pragma once
// What the owners of the standard boxes share: their layouts by text id,
// finding a control of their dialog, and building the dialog.

#include <cstdint>

#include <basekit.h>

#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/IControl.h"
#include "panekit/controls/IDlgCtl.h"

// Layout text ids of the framework resource script.
enum : uint32_t {
    kLayoutFile = 103,
    kLayoutVerify = 119,
    kLayoutAlertImage = 120,
    kLayoutAlert = 121,
    kLayoutAsk = 133,
    kLayoutStatus = 136,
    kLayoutFind = 137,
    kLayoutReplace = 138,
};

// The object ids of a box's two buttons in its layout, left and right.
constexpr uint32_t kButton120 = 120;
constexpr uint32_t kButton130 = 130;

// The object of the dialog's sub-tree with that object id, or null.
inline IMObject* DlgControl(IMObject* dialog, uint32_t id)
{
    return dialog ? static_cast<IMObject*>(dialog->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
}

// Builds the dialog of a layout for the owner; null when the layout text is
// missing or makes no dialog.
inline IDlgCtl* BuildStdBox(IMObject* owner, uint32_t layout)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* text = rsc ? rsc->RscText(layout) : nullptr;
    if (!text)
        return nullptr;
    return MakeDlgCtl2(owner, text, nullptr, false);
}

// An optional button of a box: it shows the text it is given, and is hidden
// when it is given none.
inline void SetupOptionalButton(IMObject* button, const char16_t* text)
{
    if (!button)
        return;
    if (text)
        button->Msg(MSG_BtnSetText, const_cast<char16_t*>(text));
    else
        button->Msg(MSG_CtlShow, MsgParmBool(false));
}

// A box ends when one of its buttons is released: the left button sets
// the end code to `left`, the right one to `right`, and any other keeps
// the code as it stands. False for a press (or no report), which leaves
// the box open.
inline bool BoxButtonReleased(const MSGS_BtnNotify* n, uint32_t left, uint32_t right, uint32_t* code)
{
    if (!n || n->down)
        return false;
    if (n->id == kButton120)
        *code = left;
    else if (n->id == kButton130)
        *code = right;
    return true;
}
