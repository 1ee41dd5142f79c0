/*
 * Builds the owner of the find dialog, ties its field and two buttons to it, and keeps the code of
 * the last action. At the end it gives the focus back, reads the field and reports once to the
 * asker. The asker and the focus target are held with the id of their window, so that a control
 * that has gone since is neither focused nor messaged. The replace owner joins in through the
 * virtual hooks at init, setup, Enter and end.
 */
#include "dialogs/CDlgFind.h"

#include "basekit/tree/IDbObject.h"
#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/IControl.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kFindLabel = 100;
constexpr uint32_t kFindEdit = 110;

void SetFocus(IMObject* control)
{
    if (IMObject* mgr = pgp[hWinMgr])
        mgr->Msg(MSG_WinMgrSetFocus, control);
}

} // namespace

IDialog* MakeDlgFind(IMObject* asker, void* data, const char16_t* title)
{
    // The owner is handed back only when the standard box was built from the layout; otherwise the
    // caller gets null.
    ObjRef<CDlgFind> owner(new CDlgFind(asker, data, title));
    if (!BuildStdBox(owner.Get(), kLayoutFind))
        return nullptr;
    return owner.Detach();
}

// The control with the keyboard focus now gets it back at the end.
CDlgFind::CDlgFind(IMObject* asker, void* data, const char16_t* title) : m_asker(Remember(asker)), m_data(data)
{
    // The focus target is taken here, before OnInit moves the focus into the find field.
    if (IMObject* mgr = pgp[hWinMgr])
        m_keyTarget = Remember(static_cast<IMObject*>(mgr->Msg(MSG_WinMgrGetKeyTarget, nullptr)));
    m_title = MakeStr(title ? title : u"");
    m_find = MakeStr();
}

CDlgFind::~CDlgFind()
{
    for (IStr* s : {m_title, m_find})
        if (s)
            s->Release();
}

CDlgFind::Held CDlgFind::Remember(IMObject* obj)
{
    Held held{obj, 0};
    // Null and the application get window id 0, so StillThere returns them unchecked.
    if (!obj || obj == pgp[hApplication])
        return held;
    // An object without a window also stays at id 0. A control in window 7 is held as {control,
    // 7}.
    if (auto* window = static_cast<IMObject*>(obj->Msg(MSG_CtlWindow, nullptr)))
        held.windowId = MsgU32(window->Msg(MSG_DbId, nullptr));
    return held;
}

IMObject* CDlgFind::StillThere(const Held& held)
{
    if (!held.obj || held.windowId == 0)
        return held.obj;
    auto* windows = GPObj<IDbObject>(hCtlList);
    IDbObject* window = windows ? windows->DbFindChildId(held.windowId) : nullptr;
    // The window with that id is closed, so the control went with it.
    if (!window)
        return nullptr;
    // The held object may be the window itself rather than one of its children.
    if (static_cast<IMObject*>(window) == held.obj)
        return held.obj;
    // Only addresses are compared: nothing that may have gone is touched.
    for (IDbObject* n = window->DbFirstSL(); n && n != window->DbSLEnd(); n = n->DbNext())
        if (static_cast<IMObject*>(n) == held.obj)
            return held.obj;
    return nullptr;
}

void* CDlgFind::Msg(MSGDISPATCH)
{
    // MSG_CtlChanged reaches the dialog as MSG_CtlUpdate, and three messages are passed on
    // unchanged. Anything else is answered as ignored.
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgAskSetup: return OnSetup(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    case MSG_EditEnter: return OnEnter(MPPTR);
    case MSG_CtlDraw:
    case MSG_CtlReqDlgEnd:
    case MSG_DlgRedraw: return ToDialog(MSGID);
    case MSG_CtlChanged: return ToDialog(MSG_CtlUpdate);
    }
    return IM_RTN_IGNORED;
}

void* CDlgFind::ToDialog(uint32_t id)
{
    if (m_dialog)
        m_dialog->Msg(id, nullptr);
    return IM_RTN_NOTHING;
}

void CDlgFind::SetText(IStr* into, const char16_t* text)
{
    if (into)
        into->StrSet(text ? text : u"");
}

void CDlgFind::ReadField(IMObject* field, IStr* into)
{
    if (field)
        SetText(into, static_cast<const char16_t*>(field->Msg(MSG_EditGetText, nullptr)));
}

void CDlgFind::SetupField(IMObject* field, const char16_t* text)
{
    if (!field || !text)
        return;
    // The field is shown before its text is set, and it takes the focus last.
    field->Msg(MSG_CtlShow, MsgParmBool(true));
    field->Msg(MSG_EditSetText, const_cast<char16_t*>(text));
    SetFocus(field);
}

void* CDlgFind::OnInit(MSGP)
{
    // With a null dialog every control stays null, and the null checks elsewhere then do nothing.
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    if (m_title && m_title->StrLength() > 0)
        m_dialog->Msg(MSG_DlgSetTitle, const_cast<char16_t*>(m_title->StrText()));
    m_label = DlgControl(m_dialog, kFindLabel);
    m_findEdit = DlgControl(m_dialog, kFindEdit);
    m_button120 = DlgControl(m_dialog, kButton120);
    m_button130 = DlgControl(m_dialog, kButton130);
    // The label is not made to notify this owner.
    for (IMObject* c : {m_findEdit, m_button120, m_button130})
        if (c)
            c->Msg(MSG_CtlSetNotify, this);
    InitMore();
    SetFocus(m_findEdit);
    return IM_RTN_NOTHING;
}

void* CDlgFind::OnSetup(MSGP)
{
    MPARMPTR(const MSGS_DlgAskSetup*, m);
    // True from SetupMore means the replace owner has taken the item.
    if (!m || SetupMore(*m))
        return IM_RTN_NOTHING;
    switch (m->item) {
    case DLGASKITEM_EDIT: SetupField(m_findEdit, m->text); break;
    case DLGASKITEM_BUTTON120: SetupOptionalButton(m_button120, m->text); break;
    case DLGASKITEM_BUTTON130: SetupOptionalButton(m_button130, m->text); break;
    default: break;
    }
    return IM_RTN_NOTHING;
}

void* CDlgFind::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    // m_code is passed by address. The end is requested only when the helper returns true.
    if (BoxButtonReleased(n, DLGFIND_BUTTON120, DLGFIND_BUTTON130, &m_code))
        ToDialog(MSG_CtlReqDlgEnd);
    return IM_RTN_NOTHING;
}

void* CDlgFind::OnEnter(MSGP)
{
    MPARMPTR(const MSGS_EditText*, m);
    // The replace field's Enter goes to EnterMore. Either way, and even for a null message, Enter
    // ends the dialog.
    if (m && !EnterMore(*m)) {
        m_code = DLGFIND_ENTERFIND;
        SetText(m_find, m->text);
    }
    return ToDialog(MSG_CtlReqDlgEnd);
}

void CDlgFind::Report()
{
    MSGS_DlgFindText r{m_code, m_find ? m_find->StrText() : u"", m_data};
    if (IMObject* asker = StillThere(m_asker))
        asker->Msg(MSG_DlgFindText, &r);
}

// The focus goes back before the asker hears the result, so that what the
// asker does with it (select the match, say) happens in its own control.
void* CDlgFind::OnEnd()
{
    // A control that has gone meanwhile gets neither the focus nor the
    // report.
    if (IMObject* target = StillThere(m_keyTarget); target || !m_keyTarget.obj)
        SetFocus(target);
    // The field is read once more at the end, so the report carries its final text rather than the
    // text stored at Enter.
    ReadField(m_findEdit, m_find);
    TakeMore();
    // m_sent keeps a second end from reporting twice.
    if (!m_sent && m_asker.obj)
        Report();
    m_sent = 1;
    // Release comes last, so no member is touched after it.
    Release();
    return IM_RTN_NOTHING;
}
