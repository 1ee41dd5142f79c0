/*
 * Base of the style editors. The constructor holds the style and keeps the record only when there
 * is a style, and Build refuses without both. Init joins the owner's close group, finds the four
 * children and fills them. Enter in the name field stores the name and drops focus, and changes
 * from the editor's controls go to Changed. The end closes a pick list still held, leaves the
 * close group, stores the name and tells the owner.
 */
#include "dialogs/CDlgStyleEdit.h"

#include <drawkit.h>

CDlgStyleEdit::CDlgStyleEdit(IMObject* owner, IMObject* style, void* rec) : m_owner(owner)
{
    // With a null style the record stays null too, so Build fails.
    if (style) {
        style->AddRef();
        m_style.Reset(style);
        m_rec = rec;
    }
}

bool CDlgStyleEdit::Build(uint32_t layout)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    const char16_t* text = rsc ? rsc->RscText(layout) : nullptr;
    return m_style && m_rec && text && MakeDlgCtl(this, text, nullptr);
}

void* CDlgStyleEdit::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_EditEnter: return OnEditEnter(MPPTR);
    case MSG_GCtlChanged: return OnChanged();
    }
    return OnOther(MSGID, MPPTR);
}

void* CDlgStyleEdit::OnOther(MSGDISPATCH)
{
    (void)MSGID;
    (void)MPPTR;
    return IM_RTN_NULL;
}

IStr* CDlgStyleEdit::Name() const
{
    // The record's first word is read as an IStr pointer.
    return m_rec ? *static_cast<IStr**>(m_rec) : nullptr;
}

void CDlgStyleEdit::NameFromField()
{
    IStr* name = Name();
    const auto* text = m_nameEdit ? static_cast<const char16_t*>(m_nameEdit->Msg(MSG_EditGetText, nullptr)) : nullptr;
    // Nothing is stored without both a name string and a field text.
    if (name && text)
        name->StrSet(text);
}

void CDlgStyleEdit::CloseGroup(uint32_t msg)
{
    // The owner's address is the group's key, and the dialog control is the window added or
    // removed.
    MSGS_WinMgrCloseGroup m{reinterpret_cast<uintptr_t>(m_owner), m_dialog};
    MsgTo(pgp[hWinMgr], msg, &m);
}

void* CDlgStyleEdit::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    CloseGroup(MSG_WinMgrCloseGroupAddWin);
    m_nameEdit = Child(kNameId);
    m_sample = Child(kSampleId);
    m_settings = Child(kSettingsId);
    m_fourth = Child(kFourthId);
    MsgTo(m_nameEdit, MSG_CtlSetNotify, this);
    Fill();
    return IM_RTN_NOTHING;
}

IMObject* CDlgStyleEdit::Child(uint32_t id) const
{
    return m_dialog ? static_cast<IMObject*>(m_dialog->Msg(MSG_DbFindChildId, MsgParm(id))) : nullptr;
}

void CDlgStyleEdit::Fill()
{
    // The first fill skips reading the field, because the field has not yet been given the name
    // and its text would overwrite it.
    if (m_firstFill)
        m_firstFill = 0;
    else
        NameFromField();
    IStr* name = Name();
    MsgTo(m_nameEdit, MSG_EditSetText, const_cast<char16_t*>(name ? name->StrText() : u""));
    MsgTo(m_sample, MSG_GCtlSetSample, m_style.Get());
    FillOwn();
}

void CDlgStyleEdit::HoldMenu(IControl* menu)
{
    if (menu)
        menu->AddRef();
    m_menu.Reset(menu);
}

bool CDlgStyleEdit::TakeMenu()
{
    // An answer is refused once the end has begun or when no pick list is held.
    if (m_ending || !m_menu)
        return false;
    m_menu.Reset();
    return true;
}

void CDlgStyleEdit::RedrawSample()
{
    MsgTo(m_sample, MSG_CtlDraw, nullptr);
}

// Enter in any other field is the derived editor's business.
void* CDlgStyleEdit::OnEditEnter(MSGP)
{
    MPARMPTR(const MSGS_EditText*, e);
    // Enter without a sender, or from a field whose id is not kNameId, goes to OnOther.
    if (!e || !e->sender || MsgU32(e->sender->Msg(MSG_DbId, nullptr)) != kNameId) {
        OnOther(MSG_EditEnter, MPPTR);
        return IM_RTN_NOTHING;
    }
    NameFromField();
    // Focus is cleared before the field is redrawn.
    MsgTo(pgp[hWinMgr], MSG_WinMgrSetFocus, nullptr);
    MsgTo(m_nameEdit, MSG_CtlDraw, nullptr);
    NameEntered();
    return IM_RTN_NOTHING;
}

void* CDlgStyleEdit::OnChanged()
{
    Changed();
    return IM_RTN_NOTHING;
}

// A name typed without Enter counts; the owner hears of the change while
// the style is still held.
void* CDlgStyleEdit::OnEnd()
{
    m_ending = 1;
    Ending();
    // A pick list still open is closed and let go; once m_ending is set, TakeMenu refuses any late
    // answer.
    if (IControl* menu = m_menu.Get()) {
        menu->Msg(MSG_CtlMenuClose, nullptr);
        m_menu.Reset();
    }
    if (m_dialog)
        CloseGroup(MSG_WinMgrCloseGroupRemoveWin);
    NameFromField();
    if (m_owner)
        m_owner->Msg(MSG_GCtlChanged, static_cast<IMObject*>(m_style.Get()));
    // The child pointers are dropped before Release, since the controls belong to the ending
    // dialog.
    m_nameEdit = m_sample = m_settings = m_fourth = nullptr;
    Release();
    return IM_RTN_NOTHING;
}
