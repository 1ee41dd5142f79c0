/*
 * OnInit turns the command prompt off, titles the window with the document name, marks the
 * document modified, restores the page-list width from the session and subscribes to
 * document-closed notices. Page titles reported by the sheet are kept in s_lastPage for the next
 * dialog. OnEnd saves the list width back and unsubscribes before Release; the destructor tells
 * the command manager the dialog closed.
 */
#include "dialogs/CDlgDocProps.h"
#include "basekit/protocol/DocMsgs.h"

#include "basekit/subscribe/ISubscribe.h"
#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IPSheetCtl.h"
#include "panekit/dialogs/ColorDlgs.h"
#include "panekit/session/ISessionMgr.h"

namespace {

constexpr uint32_t kSheetCtl = 4001;
constexpr uint32_t kTextTitle = 450;   // "Document Properties: %1"

// Both lookups go through the global object table and may yield null; each caller checks.
ISubscribe* Notices() { return GPObj<ISubscribe>(hSubscribe); }

SESSIONDATA* Session()
{
    IMObject* session = pgp[hSessionMgr];
    return session ? static_cast<SESSIONDATA*>(session->Msg(MSG_SessGetData, nullptr)) : nullptr;
}

} // namespace

IDialog* MakeDlgDocProps(IMObject* document, const char16_t* startPage)
{
    auto* owner = new CDlgDocProps(document, startPage);
    BuildStdBox(owner, kLayoutDocProps);
    return owner;
}

CDlgDocProps::CDlgDocProps(IMObject* document, const char16_t* startPage)
    : m_doc(document), m_startPage(startPage ? startPage : s_lastPage)
{
}

CDlgDocProps::~CDlgDocProps()
{
    // The command manager hears of the close only when the owner is destroyed, after OnEnd.
    if (IMObject* commands = pgp[hCmdMgr])
        commands->Msg(MSG_DlgPropsClosed, nullptr);
}

void* CDlgDocProps::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    case MSG_DlgGetPSheet: return m_sheet;
    case MSG_PSGetStartName: return OnStartName();
    case MSG_PSPageShown: return OnPageShown(MPPTR);
    case MSG_NtfDocClosed: return OnDocClosed(MPPTR);
    }
    return ToSheet(MSGID, MPPTR);
}

void* CDlgDocProps::ToSheet(MSGDISPATCH)
{
    return m_sheet ? m_sheet->Msg(MSGID, MPPTR) : IM_RTN_IGNORED;
}

void* CDlgDocProps::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    if (!m_dialog)
        return IM_RTN_NOTHING;
    // The command line's prompt box stays off while the sheet is open.
    if (IMObject* commands = pgp[hCmdMgr])
        commands->Msg(MSG_CtlShow, MsgParmBool(false));
    const char16_t* name = m_doc ? static_cast<const char16_t*>(m_doc->Msg(MSG_DocGetName, nullptr)) : nullptr;
    ObjRef<IStr> title(MakeStr());
    // The title comes from resource text 450 with the document name, or an empty name when there
    // is none.
    StrFormat(title.Get(), u"S", RscText(kTextTitle), name ? name : u"");
    m_dialog->Msg(MSG_DlgSetTitle, const_cast<char16_t*>(title->StrText()));
    if (m_doc)
        m_doc->Msg(MSG_DocSetModified, MsgParm(1u));
    m_sheet = DlgControl(m_dialog, kSheetCtl);
    SESSIONDATA* session = Session();
    // A stored width of 0 means none was saved, so the sheet keeps its own.
    if (m_sheet && session && session->psMenuWidth != 0)
        m_sheet->Msg(MSG_PSSetListWidth, MsgResult(session->psMenuWidth));
    if (ISubscribe* subs = Notices())
        subs->SubAdd(MSG_NtfDocClosed, this);
    return IM_RTN_NOTHING;
}

void* CDlgDocProps::OnStartName()
{
    // An empty start page answers IM_RTN_NULL, so the sheet opens on its first page.
    return m_startPage.empty() ? IM_RTN_NULL : m_startPage.data();
}

void* CDlgDocProps::OnPageShown(MSGP)
{
    MPARMPTR(const char16_t*, title);
    // Each page shown is recorded at once; a null title stores an empty one.
    s_lastPage = title ? title : u"";
    return IM_RTN_NOTHING;
}

void* CDlgDocProps::OnDocClosed(MSGP)
{
    // Notices arrive for every closed document; only this dialog's own ends it.
    if (m_dialog && m_doc && MPPTR == m_doc)
        m_dialog->Msg(MSG_DlgEnd, nullptr);
    return IM_RTN_NOTHING;
}

void* CDlgDocProps::OnEnd()
{
    SESSIONDATA* session = Session();
    // The width is read while m_sheet is still set, before it is cleared and the owner released.
    if (m_sheet && session)
        session->psMenuWidth = MsgI32(m_sheet->Msg(MSG_PSGetListWidth, nullptr));
    if (ISubscribe* subs = Notices())
        subs->SubRemove(this);
    m_sheet = nullptr;
    Release();
    return IM_RTN_NOTHING;
}
