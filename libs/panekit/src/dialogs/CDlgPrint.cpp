/*
 * Runs the print dialog for an asker and a document. When released, Print and Cancel go to the
 * asker together with the current document. Every other button notice, tree selection change and
 * Enter in an edit field goes to the print manager, which each update binds to the dialog so it
 * can fill the printer controls. Only one dialog is open at a time: a new request switches it to
 * the new document and redraws it. The asker and the document are held by counted references for
 * as long as the owner lives.
 */
#include "dialogs/CDlgPrint.h"

#include "dialogs/StdBoxParts.h"
#include "docs/DocName.h"
#include "panekit/controls/IButtonCtl.h"
#include "panekit/controls/IEditCtl.h"
#include "panekit/controls/ITreeCtl.h"
#include "panekit/dialogs/ColorDlgs.h"
#include "panekit/print/IPrintMgr.h"

namespace {

constexpr uint32_t kPrintButton = 898;
constexpr uint32_t kCancelButton = 899;

// Looked up on each call, so whether a print manager is present is checked every time it is
// needed.
IMObject* PrintMgr() { return pgp[hPrintMgr]; }

// A new counted reference to the object, or null.
IMObject* Counted(IMObject* obj)
{
    // Adds the reference that the ObjRef member then holds; a null object stays null.
    if (obj)
        obj->AddRef();
    return obj;
}

} // namespace

IDialog* MakeDlgPrint2(IMObject* asker, IMObject* document)
{
    // The open dialog keeps its first asker; only the document changes, and then the subtitle and
    // bindings are refreshed before a redraw.
    if (CDlgPrint* open = CDlgPrint::Open()) {
        // The open dialog prints the new document for the asker it has.
        open->Msg(MSG_DlgPrintSetDoc, document);
        open->Msg(MSG_DlgPrintUpdate, nullptr);
        open->Msg(MSG_CtlDraw, nullptr);
        return open;
    }
    auto* owner = new CDlgPrint(asker, document);
    BuildStdBox(owner, kLayoutPrint);
    return owner;
}

// Both pointers get a reference of their own here, so the caller keeps its own references.
CDlgPrint::CDlgPrint(IMObject* asker, IMObject* document) : m_doc(Counted(document)), m_asker(Counted(asker))
{
    s_open = this;
}

CDlgPrint::~CDlgPrint()
{
    if (s_open == this)
        s_open = nullptr;
}

void* CDlgPrint::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgPrintSetDoc: return OnSetDoc(MPPTR);
    case MSG_DlgPrintUpdate: return OnUpdate();
    case MSG_CtlDraw: return OnDraw();
    case MSG_TreeSelChanged: return OnSelChanged(MPPTR);
    case MSG_EditEnter: return OnEnter(MPPTR);
    case MSG_BtnNotify: return OnButton(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CDlgPrint::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    return OnUpdate();
}

void* CDlgPrint::OnSetDoc(MSGP)
{
    // Counted runs before Reset is called, so the new document's reference exists before the old
    // one is dropped.
    m_doc.Reset(Counted(static_cast<IMObject*>(MPPTR)));
    return IM_RTN_NOTHING;
}

void* CDlgPrint::OnUpdate()
{
    if (!m_dialog)
        return IM_RTN_NOTHING;
    // The subtitle is the document's name, with an empty fallback passed to DocName.
    m_dialog->Msg(MSG_DlgSetSubtitle, const_cast<char16_t*>(DocName(m_doc.Get(), u"")));
    // The print manager fills the printer controls and hears their notices.
    if (IMObject* printing = PrintMgr())
        printing->Msg(MSG_PrintMgrBindDialog, m_dialog);
    return IM_RTN_NOTHING;
}

void* CDlgPrint::OnDraw()
{
    if (m_dialog)
        m_dialog->Msg(MSG_CtlDraw, nullptr);
    return IM_RTN_NOTHING;
}

void* CDlgPrint::OnSelChanged(MSGP)
{
    if (IMObject* printing = PrintMgr())
        printing->Msg(MSG_TreeSelChanged, MPPTR);
    // After the manager handles the new selection, the subtitle and bindings are refreshed and the
    // dialog is redrawn.
    OnUpdate();
    return OnDraw();
}

void* CDlgPrint::OnEnter(MSGP)
{
    if (IMObject* printing = PrintMgr())
        printing->Msg(MSG_EditEnter, MPPTR);
    return IM_RTN_NOTHING;
}

void* CDlgPrint::OnButton(MSGP)
{
    MPARMPTR(const MSGS_BtnNotify*, n);
    if (!n)
        return IM_RTN_NOTHING;
    // Print and Cancel act only on release (down false), so one click sends one request, not two.
    if (!n->down && n->id == kPrintButton) {
        if (m_asker)
            m_asker->Msg(MSG_PrintRun, m_doc.Get());
        return IM_RTN_NOTHING;
    }
    if (!n->down && n->id == kCancelButton) {
        if (m_asker)
            m_asker->Msg(MSG_PrintCancel, m_doc.Get());
        return IM_RTN_NOTHING;
    }
    // Every other button, pressed or let go, is the print manager's.
    if (IMObject* printing = PrintMgr())
        printing->Msg(MSG_BtnNotify, const_cast<MSGS_BtnNotify*>(n));
    // The refresh comes after the manager has handled the button, so the controls show what it
    // changed.
    return OnUpdate();
}

void* CDlgPrint::OnEnd()
{
    Release();
    return IM_RTN_NOTHING;
}
