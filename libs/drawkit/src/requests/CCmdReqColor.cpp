#include "requests/CCmdReqColor.h"

#include "cmd/CmdSend.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr uint32_t kPickAreas = 1;

IMObject* CanvasDocument()
{
    IMObject* canvas = static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrGetCurCanvas));
    return static_cast<IMObject*>(Send(canvas, MSG_CtlGetDoc));
}

}  // namespace

CCmdReqColor::CCmdReqColor() = default;

CCmdReqColor::~CCmdReqColor()
{
    DropDialog();
}

IMObject* StartCmdReqColor()
{
    auto* req = new CCmdReqColor();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}

void* CCmdReqColor::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_CmdText:
    case MSG_ScriptRunText: return OnText(static_cast<const char16_t*>(MPPTR));
    case MSG_CmdMouse: return OnMouse(MPPTR);
    case MSG_CmdRestore: return OnRestore(MPPTR);
    case MSG_CmdBreak: return OpenDialog();
    case MSG_CmdAbort: return End(MSG_CmdAbort);
    case MSG_CmdReqColorInit: return OnInit(MPPTR);
    case MSG_DlgColorResult: return OnDialogResult(MPPTR);
    case MSG_EntSetColor:
    case MSG_CmdSetColor:
    case MSG_CtlSetColor: return OnColorSet(MPPTR);
    case MSG_CmdDrawCsr: return OnDrawCsr(MPPTR);
    case MSG_CmdGetWorkEnt:
    case MSG_CmdLineChanged: return AskParent(MSGID, MPPTR);
    case MSG_CmdAllowRClick: return IM_RTN_TRUE;
    case MSG_CmdIsRequest:
    case MSG_CmdIsRepeatable:
    case MSG_CmdSpaceIsEnter: return IM_RTN_FALSE;
    }
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return MSGFWDBASE(CCmd, MSGID);
    return IM_RTN_IGNORED;
}

void* CCmdReqColor::OnText(const char16_t* text)
{
    const char16_t* cursor = text ? text : u"";
    int32_t value = 0;
    MSGS_SvcParseInt m{&cursor, &value, nullptr};
    if (!MsgBool(SendSlot(hServices, MSG_SvcParseInt, &m)))
        return End(MSG_CmdBreak);
    return End(MSG_CmdColor, MsgParm(static_cast<uint32_t>(value)));
}

void* CCmdReqColor::OnMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    if (!pkt)
        return IM_RTN_NOTHING;
    if (pkt->code == MC_LEAVE) {
        Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1));
        return IM_RTN_NOTHING;
    }
    IMObject* view = static_cast<IMObject*>(Send(pkt->control, MSG_CanvasGetView));
    auto* engine = static_cast<IGeoProc*>(Send(view, MSG_ViewGetGDraw));
    if (!view || !engine)
        return IM_RTN_NOTHING;
    const int32_t dev[2] = {pkt->x, pkt->y};
    engine->GPDevToWorld3(dev, &m_csrPt);
    m_csrDoc = static_cast<IMObject*>(Send(pkt->control, MSG_CtlGetDoc));
    switch (pkt->code) {
    case MC_MOVE: {
        MSGS_DocDrawCursor d{this, &m_csrPt};
        Send(m_csrDoc, MSG_DocDrawCursor, &d);
        return IM_RTN_NOTHING;
    }
    case MC_RDOWN:
        Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1));
        return Msg(MSG_CmdBreak, nullptr);
    case MC_LDOWN: Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1)); return OnPick();
    }
    return IM_RTN_NOTHING;
}

void* CCmdReqColor::OnPick()
{
    if (!m_csrDoc)
        return End(MSG_CmdBreak);
    {
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(m_csrDoc->Msg(MSG_DocGetEntEnum, nullptr)));
        if (!walk || !walk->DbEnumNext())
            return End(MSG_CmdBreak);
    }
    MSGS_CmdEntOpHitTest q{pgp[hCmdEnt], kPickAreas};
    auto* hit = static_cast<IMObject*>(Msg(MSG_CmdEntOpHitTest, &q));
    pgp[hHitEnt] = hit;
    if (!hit)
        return End(MSG_CmdBreak);
    uint32_t color = MsgU32(hit->Msg(MSG_EntGetColor, MsgParm(static_cast<uint32_t>(m_kind))));
    if (IMObject* palette = pgp[hPaletteMgr])
        color = MsgU32(palette->Msg(MSG_PalResolve, MsgParm(color)));
    return End(MSG_CmdColor, MsgParm(color));
}

void* CCmdReqColor::OnRestore(MSGP)
{
    AskParent(MSG_CmdRestore, MPPTR);
    SendSlot(hCmdMgr, MSG_CmdMgrKeepPrompt);
    return IM_RTN_NOTHING;
}

void* CCmdReqColor::OpenDialog()
{
    // One dialog at a time answers this request.
    DropDialog();
    m_dialog = MakeDlgColorSelect(reinterpret_cast<IDocFile*>(CanvasDocument()), this, m_initColor, nullptr);
    return IM_RTN_NOTHING;
}

void CCmdReqColor::DropDialog()
{
    if (IDialog* dialog = m_dialog) {
        m_dialog = nullptr;
        dialog->Msg(MSG_CtlChildDlgDone, nullptr);
    }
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
    // The dialog closes itself once it has reported.
    m_dialog = nullptr;
    return End(MSG_CmdColor, MsgParm(r ? r->value : 0u));
}

void* CCmdReqColor::OnColorSet(MSGP)
{
    MPARMPTR(const MSGS_EntSetColor*, c);
    if (!c)
        return IM_RTN_NOTHING;
    return End(MSG_CmdColor, MsgParm(c->color));
}

void* CCmdReqColor::OnDrawCsr(MSGP)
{
    MPARMPTR(const MSGS_CmdDrawCsr*, d);
    if (!d)
        return IM_RTN_NOTHING;
    if (d->engine && d->point)
        d->engine->Msg(MSG_GPPickCsr, d->point);
    MSGS_CmdDrawCsr copy = *d;
    return AskParent(MSG_CmdDrawCsr, &copy);
}
