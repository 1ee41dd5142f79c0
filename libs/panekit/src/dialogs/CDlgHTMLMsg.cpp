/*
 * Opens a message box whose web control shows either HTML text or the page at an address. Both
 * makers go through one helper. The helper builds the owner, loads the layout text from the
 * resource manager and builds the dialog control around the owner. The owner keeps copies of the
 * two texts. When the dialog starts, OnInit finds the web control and sends it the address and
 * then the text, skipping whichever is empty; when the dialog ends, the owner releases itself.
 */
#include "dialogs/CDlgHTMLMsg.h"

#include <new>

#include "dialogs/StdBoxParts.h"
#include "panekit/controls/IDlgCtl.h"

namespace {

// Both boxes open the same way; only the text the web control gets differs.
IDialog* OpenHtmlBox(const char16_t* title, const char16_t* html, const char16_t* url)
{
    // Without the outside web component there is no control to show
    // anything in: nothing opens.
    if (!pgp[hWebSvc])
        return nullptr;
    // With nothrow, a failed allocation gives a null owner and the box does not open. If a later
    // step fails, the reference stays in owner; only Detach at the end hands it to the caller.
    ObjRef<CDlgHTMLMsg> owner(new (std::nothrow) CDlgHTMLMsg(html, url));
    if (!owner)
        return nullptr;
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    // No resource manager, or no layout text for kLayout, means no dialog control and a null
    // return.
    const char16_t* layout = rsc ? rsc->RscText(CDlgHTMLMsg::kLayout) : nullptr;
    IDlgCtl* dialog = layout ? MakeDlgCtl2(owner.Get(), layout, nullptr, true) : nullptr;
    if (!dialog)
        return nullptr;
    dialog->DlgSetTitle(title ? title : u"");
    return owner.Detach();
}

} // namespace

IDialog* MakeDlgHTMLMsg(const char16_t* title, const char16_t* html)
{
    return OpenHtmlBox(title, html, nullptr);
}

IDialog* MakeDlgURLMsg(const char16_t* title, const char16_t* url)
{
    return OpenHtmlBox(title, nullptr, url);
}

// A null text becomes an empty string, so OnInit tests the length of each text and not whether it
// is null.
CDlgHTMLMsg::CDlgHTMLMsg(const char16_t* html, const char16_t* url)
    : m_html(MakeStr(html ? html : u"")), m_url(MakeStr(url ? url : u""))
{
}

CDlgHTMLMsg::~CDlgHTMLMsg()
{
    if (m_html)
        m_html->Release();
    if (m_url)
        m_url->Release();
}

void* CDlgHTMLMsg::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgInit: return OnInit(MPPTR);
    case MSG_DlgEnd: return OnEnd();
    case MSG_DlgGetCtl: return m_dialog;
    }
    return IM_RTN_IGNORED;
}

void* CDlgHTMLMsg::OnInit(MSGP)
{
    m_dialog = static_cast<IMObject*>(MPPTR);
    m_web = DlgControl(m_dialog, kHtmlBoxWebCtl);
    if (!m_web)
        return IM_RTN_NOTHING;
    // The address is sent first and the text second. Each maker leaves one of the two empty, so
    // the web control gets a single message.
    if (m_url && m_url->StrLength() > 0)
        m_web->Msg(MSG_WebNavigate, const_cast<char16_t*>(m_url->StrText()));
    if (m_html && m_html->StrLength() > 0)
        m_web->Msg(MSG_WebSetHTML, const_cast<char16_t*>(m_html->StrText()));
    return IM_RTN_NOTHING;
}

void* CDlgHTMLMsg::OnEnd()
{
    // The owner drops its own reference once the dialog ends, so nothing may touch this object
    // afterwards.
    Release();
    return IM_RTN_NOTHING;
}
