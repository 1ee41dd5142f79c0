#include "dialogs/CDlgLSEdit.h"

#include <drawkit.h>

#include <limits>

CDlgLSEdit::CDlgLSEdit(IMObject* owner, ILStyleIB* style)
    : CDlgStyleEdit(owner, style, style ? style->Msg(MSG_LStyleGetRec, nullptr) : nullptr)
{
    if (style)
        style->Msg(MSG_LStyleShowName, MsgParmBool(false));
}

void* CDlgLSEdit::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EditEnter: return OnEnter(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    }
    return IM_RTN_NULL;
}

void CDlgLSEdit::Update(IMObject* control)
{
    MsgTo(Style(), MSG_EntDataChanged);
    Fill();
    RedrawSample();
    MsgTo(control, MSG_CtlDraw, nullptr);
}

// Text that is no number gives no length, and a length past a float's
// range would turn into an infinite one.
bool CDlgLSEdit::ReadLength(IMObject* edit, float* out)
{
    double v = 0.0;
    if (!edit || !MsgBool(edit->Msg(MSG_EditGetDouble2, &v)))
        return false;
    if (!(v > 0.0) || v > double(std::numeric_limits<float>::max()))
        return false;
    *out = static_cast<float>(v);
    return true;
}

void CDlgLSEdit::Ending() { MsgTo(Style(), MSG_LStyleShowName, MsgParmBool(true)); }
