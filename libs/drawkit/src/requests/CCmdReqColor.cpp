/*
 * Ends a colour request in one of four ways, each through End: a typed integer parsed by the
 * services, a left click on the object under the cursor, the colour dialog's answer, or a
 * set-colour message from elsewhere. MSG_CmdReqColorInit sets the dialog's starting colour and the
 * kind of colour read from a picked object. An empty Enter opens the dialog instead of ending the
 * request. A right press goes through Msg(MSG_CmdBreak) to OnCmdBreak, so it opens the dialog too.
 */
#include "requests/CCmdReqColor.h"

#include "cmd/CmdSend.h"

using cmdeng::Send;
using cmdeng::SendSlot;

CCmdReqColor::CCmdReqColor() = default;

IMObject* StartCmdReqColor()
{
    auto* req = new CCmdReqColor();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}

void* CCmdReqColor::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CmdReqColorInit: return OnInit(MPPTR);
    case MSG_DlgColorResult: return OnDialogResult(MPPTR);
    case MSG_EntSetColor:
    case MSG_CmdSetColor:
    case MSG_CtlSetColor: return OnColorSet(MPPTR);
    case MSG_CmdIsRequest: return IM_RTN_FALSE;
    }
    return CCmdReqLine::OnOther(MSGID, MPPTR);
}

void* CCmdReqColor::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    // A null text is parsed as an empty string rather than dereferenced.
    const char16_t* cursor = text ? text : u"";
    int32_t value = 0;
    MSGS_SvcParseInt m{&cursor, &value, nullptr};
    // A line that does not parse ends the request without a colour; it does not reopen the prompt.
    if (!MsgBool(SendSlot(hServices, MSG_SvcParseInt, &m)))
        return End(MSG_CmdBreak);
    // The integer's bits travel as unsigned, so -1 is handed over as 0xFFFFFFFF.
    return End(MSG_CmdColor, MsgParm(static_cast<uint32_t>(value)));
}

void* CCmdReqColor::OnCmdMouse(MSGP)
{
    switch (FollowCursor(static_cast<const MOUSEPKT*>(MPPTR), &m_csrPt)) {
    case CsrPress::kRight: return Msg(MSG_CmdBreak, nullptr);
    case CsrPress::kLeft: return OnPick();
    case CsrPress::kNone: break;
    }
    return IM_RTN_NOTHING;
}

// The picked object's colour of the kind asked for, resolved to a 32-bit
// colour.
void* CCmdReqColor::OnPick()
{
    IMObject* hit = nullptr;
    // No document, an empty document or a miss all end with MSG_CmdBreak.
    if (PickAtCursor(&hit) != PickUnder::kHit)
        return End(MSG_CmdBreak);
    // m_kind, set by the init message, chooses which of the object's colours is read.
    uint32_t color = MsgU32(hit->Msg(MSG_EntGetColor, MsgParm(static_cast<uint32_t>(m_kind))));
    // Without a palette manager the colour goes on unresolved.
    if (IMObject* palette = pgp[hPaletteMgr])
        color = MsgU32(palette->Msg(MSG_PalResolve, MsgParm(color)));
    return End(MSG_CmdColor, MsgParm(color));
}

void* CCmdReqColor::OpenDialog()
{
    // One dialog at a time answers this request.
    m_dialog.Drop();
    // The dialog starts from m_initColor and reports back to this request through
    // MSG_DlgColorResult.
    m_dialog.Open(MakeDlgColorSelect(reinterpret_cast<IDocFile*>(CanvasDocument()), this, m_initColor, nullptr));
    return IM_RTN_NOTHING;
}

void* CCmdReqColor::OnInit(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, init);
    if (init) {
        m_initColor = init->color;
        m_kind = init->selector;
    }
    return IM_RTN_NOTHING;
}

void* CCmdReqColor::OnDialogResult(MSGP)
{
    MPARMPTR(const MSGS_DlgColorResult*, r);
    // Marked answered before End, which releases the request and m_dialog with it.
    m_dialog.Answered();
    // A null result record hands over colour 0.
    return End(MSG_CmdColor, MsgParm(r ? r->value : 0u));
}

void* CCmdReqColor::OnColorSet(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, c);
    if (!c)
        return IM_RTN_NOTHING;
    return End(MSG_CmdColor, MsgParm(c->color));
}

void* CCmdReqColor::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    return DrawPickCursor(d, true);
}

// An empty Enter opens the dialog.
void* CCmdReqColor::OnCmdBreak(VOIDP)
{
    return OpenDialog();
}
