/*
 * Edits a caller's string in a rich-text control and, after each change, sends the edited object
 * the caller's message with that string. The constructor subscribes to the document-closed,
 * entity-replaced and entity-erased notices, and the destructor unsubscribes; these notices either
 * end the dialog or retarget it. TakeObject records the object's document and id, which
 * OnEntReplaced uses to look the object up again in the document's index. OnRetarget switches to
 * another string and object without ending the dialog. At the end the object hears MSG_DlgEnd
 * before the owner releases itself.
 */
#include "dialogs/CDlgTextEdit.h"
#include "basekit/protocol/EntMsgs.h"

#include "basekit/index/IIndex.h"
#include "basekit/subscribe/ISubscribe.h"
#include "basekit/tree/IDbObject.h"
#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IMLTextCtl.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kTextCtl = 600;

ISubscribe* Notices() { return GPObj<ISubscribe>(hSubscribe); }

} // namespace

IDlgCtl* MakeDlgTextEdit(IStr* text, IMObject* object, uint32_t msg, const char16_t* title)
{
    // When BuildStdBox fails, the owner is released here and null is returned. On success the
    // dialog control is returned, not the owner.
    auto* owner = new CDlgTextEdit(text, object, msg, title);
    IDlgCtl* dialog = BuildStdBox(owner, kLayoutTextEdit);
    if (!dialog)
        owner->Release();
    return dialog;
}

IDlgCtl* MakeDlgTextEdit(IStr* text, IMObject* object, uint32_t msg)
{
    return MakeDlgTextEdit(text, object, msg, nullptr);
}

CDlgTextEdit::CDlgTextEdit(IStr* text, IMObject* object, uint32_t msg, const char16_t* title)
    : m_object(object), m_text(text), m_msg(msg), m_title(title ? title : u"")
{
    // Notices can arrive before OnInit. They do no harm then: m_doc is still null, and EndDialog
    // does nothing without m_dialog.
    if (ISubscribe* subs = Notices())
        for (uint32_t notice : {MSG_NtfDocClosed, MSG_NtfEntReplaced, MSG_NtfEntErased})
            subs->SubAdd(notice, this);
}

CDlgTextEdit::~CDlgTextEdit()
{
    if (ISubscribe* subs = Notices())
        subs->SubRemove(this);
}

void* CDlgTextEdit::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgTextEditInit: return OnRetarget(MPPTR);
    case MSG_CtlTextChanged: return OnTextChanged();
    case MSG_NtfDocClosed: return OnDocClosed(MPPTR);
    case MSG_NtfEntReplaced: return OnEntReplaced(MPPTR);
    case MSG_NtfEntErased: return OnEntErased(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void CDlgTextEdit::TakeObject(IMObject* object)
{
    m_object = object;
    // A null object gives a null document and id 0, so no replace notice can match.
    m_doc = object ? static_cast<IMObject*>(object->Msg(MSG_EntGetDoc, nullptr)) : nullptr;
    m_objectId = object ? MsgU32(object->Msg(MSG_DbId, nullptr)) : 0;
}

void CDlgTextEdit::ShowText()
{
    if (m_edit)
        m_edit->Msg(MSG_MLTextSetText, m_text);
}

void CDlgTextEdit::EndDialog()
{
    if (m_dialog)
        m_dialog->Msg(MSG_DlgEnd, nullptr);
}

void* CDlgTextEdit::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    // An empty title keeps the one from the layout.
    if (!m_title.empty())
        m_dialog->Msg(MSG_DlgSetTitle, m_title.data());
    // The document and id are taken at init, from the object given to the constructor.
    TakeObject(m_object);
    m_edit = DlgControl(m_dialog, kTextCtl);
    if (!m_edit)
        return IM_RTN_NOTHING;
    ShowText();
    // The control reports its edits to this owner, and OnTextChanged passes them on to the object.
    m_edit->Msg(MSG_CtlSetNotify, this);
    if (IMObject* wm = pgp[hWinMgr])
        wm->Msg(MSG_WinMgrSetFocus, m_edit);
    return IM_RTN_NOTHING;
}

void* CDlgTextEdit::OnTextChanged()
{
    // The object takes the new text at once.
    if (m_object)
        m_object->Msg(m_msg, m_text);
    return IM_RTN_NOTHING;
}

void* CDlgTextEdit::OnRetarget(MSGP)
{
    // The owner lives until its dialog ends: no reference is given up here.
    MPARMPTR(const MSGS_DlgTextEditInit*, m);
    if (!m)
        return IM_RTN_NOTHING;
    // The old string and object are simply replaced; neither is released, because neither is
    // owned.
    m_text = m->text;
    TakeObject(m->object);
    ShowText();
    return IM_RTN_NOTHING;
}

void* CDlgTextEdit::OnDocClosed(MSGP)
{
    // The m_doc check stops a null notice from matching when there is no document.
    if (m_doc && MPPTR == m_doc)
        EndDialog();
    return IM_RTN_NOTHING;
}

void* CDlgTextEdit::OnEntErased(MSGP)
{
    if (m_object && MPPTR == m_object)
        EndDialog();
    return IM_RTN_NOTHING;
}

void* CDlgTextEdit::OnEntReplaced(MSGP)
{
    MPARMPTR(const MSGS_NtfEntReplaced*, m);
    // The notice matches only when both its document and its id agree; for example, id 42 in
    // another document is ignored.
    if (!m || !m_doc || m->document != m_doc || m->id != m_objectId)
        return IM_RTN_NOTHING;
    // The copy carries the original's id: find it by that.
    m_object = static_cast<IMObject*>(m_doc->Msg(MSG_IndexGet, MsgParm(m_objectId)));
    // If the index has no object with that id, the dialog ends rather than editing for nothing.
    if (!m_object)
        EndDialog();
    return IM_RTN_NOTHING;
}

void* CDlgTextEdit::OnEnd()
{
    // The object is told that editing is over before the owner goes.
    if (m_object)
        m_object->Msg(MSG_DlgEnd, nullptr);
    Release();
    return IM_RTN_NOTHING;
}
