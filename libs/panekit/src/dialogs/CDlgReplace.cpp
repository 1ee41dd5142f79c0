/*
 * Extends the find dialog with a replacement field. The base drives the dialog and calls the hooks
 * here to find the extra controls, fill the replacement field from setup requests, read it on
 * Enter and at the end, and send the report. Enter or Tab in either field records which field it
 * was in m_code and copies that field's text. Tab also moves the focus to the other field. Report
 * sends the asker the code, both texts and the caller's data, but only when StillThere returns the
 * asker.
 */
#include "dialogs/CDlgReplace.h"

#include "dialogs/StdBoxParts.h"
#include "panekit/window/IWinMgr.h"

namespace {

constexpr uint32_t kReplaceLabel = 101;
constexpr uint32_t kReplaceEdit = 111;
constexpr uint32_t kNoItem = 3;   // names neither a field nor a button here

} // namespace

IDialog* MakeDlgReplace(IMObject* asker, void* data, const char16_t* title)
{
    ObjRef<CDlgReplace> owner(new CDlgReplace(asker, data, title));
    // If the box cannot be built, the reference stays in owner and null is returned.
    if (!BuildStdBox(owner.Get(), kLayoutReplace))
        return nullptr;
    return owner.Detach();
}

CDlgReplace::CDlgReplace(IMObject* asker, void* data, const char16_t* title) : CDlgFind(asker, data, title)
{
    m_replace = MakeStr();
}

CDlgReplace::~CDlgReplace()
{
    if (m_replace)
        m_replace->Release();
}

void* CDlgReplace::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EditTab: return OnTab(MPPTR);
    }
    // Every message except Tab is handled by the find dialog.
    return MSGFWDBASE(CDlgFind, MSGID);
}

void CDlgReplace::InitMore()
{
    m_label101 = DlgControl(m_dialog, kReplaceLabel);
    m_replaceEdit = DlgControl(m_dialog, kReplaceEdit);
    if (m_replaceEdit)
        m_replaceEdit->Msg(MSG_CtlSetNotify, this);
}

bool CDlgReplace::SetupMore(const MSGS_DlgAskSetup& m)
{
    // Only the replacement item fills a field. kNoItem is answered true as well, although no
    // control changes for it.
    if (m.item == DLGFINDITEM_REPLACE)
        SetupField(m_replaceEdit, m.text);
    return m.item == DLGFINDITEM_REPLACE || m.item == kNoItem;
}

bool CDlgReplace::EnterMore(const MSGS_EditText& m)
{
    // A sender that matches neither field still returns true and leaves m_code and both texts as
    // they were.
    if (m.sender == m_findEdit && m_findEdit) {
        m_code = DLGFIND_ENTERFIND;
        SetText(m_find, m.text);
    } else if (m.sender == m_replaceEdit && m_replaceEdit) {
        m_code = DLGFIND_ENTERREPLACE;
        SetText(m_replace, m.text);
    }
    return true;
}

// Tab moves to the other field and keeps the dialog open; the answer 1
// stops the field from turning the key into Enter.
void* CDlgReplace::OnTab(MSGP)
{
    MPARMPTR(const MSGS_EditText*, m);
    // With no notice the key is still taken (true), so the field does not turn it into Enter.
    if (!m)
        return IM_RTN_TRUE;
    IMObject* next = nullptr;
    if (m->sender == m_findEdit && m_findEdit) {
        m_code = DLGFIND_ENTERFIND;
        SetText(m_find, m->text);
        next = m_replaceEdit;
    } else if (m->sender == m_replaceEdit && m_replaceEdit) {
        m_code = DLGFIND_ENTERREPLACE;
        SetText(m_replace, m->text);
        next = m_findEdit;
    }
    if (next) {
        if (IMObject* mgr = pgp[hWinMgr])
            mgr->Msg(MSG_WinMgrSetFocus, next);
    }
    // Marks the dialog as changed; no end is requested, so the dialog stays open.
    if (m_dialog)
        m_dialog->Msg(MSG_CtlChanged, MsgParmBool(true));
    return IM_RTN_TRUE;
}

void CDlgReplace::TakeMore()
{
    // Copies the replacement field's current text into m_replace, where Report reads it.
    ReadField(m_replaceEdit, m_replace);
}

void CDlgReplace::Report()
{
    // A missing string is sent as empty text, never as null.
    MSGS_DlgReplaceText r{m_code, m_find ? m_find->StrText() : u"", m_replace ? m_replace->StrText() : u"",
                          m_data};
    if (IMObject* asker = StillThere(m_asker))
        asker->Msg(MSG_DlgReplaceText, &r);
}
