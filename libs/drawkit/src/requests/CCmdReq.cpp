/*
 * Holds what every request shares. The constructor marks it not repeatable. End records the result
 * message and its parameter and then releases the request, whose destructor lets a waiting script
 * go on and erases the cursor from m_csrDoc. The helpers pass questions to the parent through
 * hParent. They also follow the mouse over a canvas view, turning device pixels into a world point
 * with the view's drawing engine, hit-test under the cursor and scan typed text. FollowCursor is
 * what sets m_csrDoc, and PickAtCursor and the destructor both depend on it, so a pick needs the
 * cursor to have moved or been pressed first.
 */
#include "requests/CCmdReq.h"

#include "cmd/CmdSend.h"

CCmdReq::CCmdReq(bool continuesScript) : CCmd(CMDTYPE_REQUEST), m_continuesScript(continuesScript)
{
    // Cleared here as well as through OnOther's false answer to MSG_CmdIsRepeatable.
    fRepeatable = 0;
}

CCmdReq::~CCmdReq()
{
    // Runs when End's Release destroys the request, so the script manager hears MSG_ScriptContinue
    // only after nResultMsg and pResult are set.
    if (m_continuesScript)
        cmdeng::SendSlot(hScriptMgr, MSG_ScriptContinue);
    // m_csrDoc stays null unless FollowCursor or a subclass set it, so a request that never
    // tracked the mouse erases nothing.
    if (m_csrDoc)
        m_csrDoc->Msg(MSG_DocEraseCursor, MsgParm(1));
}

void* CCmdReq::OnAbort(VOIDP)
{
    return End(MSG_CmdAbort);
}

void* CCmdReq::OnCmdBreak(VOIDP)
{
    return End(MSG_CmdBreak);
}

void* CCmdReq::OnCmdRestore(MSGP)
{
    return AskParent(MSG_CmdRestore, MPPTR);
}

void* CCmdReq::OnCmdGetWorkEnt(MSGP)
{
    return AskParent(MSG_CmdGetWorkEnt, MPPTR);
}

void* CCmdReq::OnOther(MSGDISPATCH)
{
    // The fixed answers are checked first, so they win over whatever CCmd::OnOther would give for
    // the same id.
    switch (MSGID) {
    case MSG_CmdIsRequest: return IM_RTN_TRUE;
    case MSG_CmdIsRepeatable:
    case MSG_CmdSpaceIsEnter: return IM_RTN_FALSE;
    }
    // Only ids whose class bits (MSGID & MSGC_MASK) equal MSGC_CMD reach CCmd; every other id gets
    // IM_RTN_IGNORED.
    if ((MSGID & MSGC_MASK) == MSGC_CMD)
        return CCmd::OnOther(MSGID, MPPTR);
    return IM_RTN_IGNORED;
}

void* CCmdReq::End(uint32_t msg, void* parm)
{
    // Keys typed at the prompt and never entered are no answer once the
    // request has its value another way (a click, a dialog): left in the
    // line they would be glued to whatever is typed at the next prompt.
    const auto* line = static_cast<const char16_t*>(cmdeng::SendSlot(hCmdMgr, MSG_CmdMgrGetLine));
    // A null reply or an empty line needs no clearing.
    if (line && *line)
        cmdeng::SendSlot(hCmdMgr, MSG_CmdMgrClearLine);
    // Both are set before Release, so the result is in place when the object goes.
    nResultMsg = msg;
    pResult = parm;
    // Release ends the object; nothing after it may touch a member, which is why the return is a
    // constant.
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdReq::RestoreParent()
{
    return cmdeng::Send(hParent, MSG_CmdRestore);
}

void* CCmdReq::AskParent(uint32_t id, void* parm)
{
    return cmdeng::Send(hParent, id, parm);
}

void* CCmdReq::ParentDrawCsr(const MSGS_CmdDrawCsr* d)
{
    // The const_cast is there only because AskParent takes void*. The parent gets the caller's own
    // record, not a copy as in DrawPickCursor.
    return AskParent(MSG_CmdDrawCsr, const_cast<MSGS_CmdDrawCsr*>(d));
}

CCmdReq::CsrPress CCmdReq::FollowCursor(const MOUSEPKT* pkt, GPOINT3D* point)
{
    using cmdeng::Send;
    if (!pkt)
        return CsrPress::kNone;
    // A leave erases before any view lookup, so it works even when the control has no view.
    if (pkt->code == MC_LEAVE) {
        Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1));
        return CsrPress::kNone;
    }
    IMObject* view = static_cast<IMObject*>(Send(pkt->control, MSG_CanvasGetView));
    auto* engine = static_cast<IGeoProc*>(Send(view, MSG_ViewGetGDraw));
    if (!view || !engine)
        return CsrPress::kNone;
    const int32_t dev[2] = {pkt->x, pkt->y};
    // *point is overwritten for every code from here on, including moves that answer kNone.
    engine->GPDevToWorld3(dev, point);
    // Replaced on every packet, so the cursor follows the mouse from document to document and the
    // destructor erases it from the last one.
    m_csrDoc = static_cast<IMObject*>(Send(pkt->control, MSG_CtlGetDoc));
    switch (pkt->code) {
    case MC_MOVE: {
        MSGS_DocDrawCursor d{this, point};
        Send(m_csrDoc, MSG_DocDrawCursor, &d);
        return CsrPress::kNone;
    }
    // The cursor is erased before the press is answered, so no cursor image stays while the
    // request acts.
    case MC_RDOWN: Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1)); return CsrPress::kRight;
    case MC_LDOWN: Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1)); return CsrPress::kLeft;
    }
    // Any other code only updates *point and m_csrDoc.
    return CsrPress::kNone;
}

CCmdReq::PickUnder CCmdReq::PickAtCursor(IMObject** hit)
{
    constexpr uint32_t kPickAreas = 1;
    *hit = nullptr;
    if (!m_csrDoc)
        return PickUnder::kNoDocument;
    {
        // The block ends the ObjRef's life before the hit test. One successful DbEnumNext shows
        // the document has at least one object.
        ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(m_csrDoc->Msg(MSG_DocGetEntEnum, nullptr)));
        if (!walk || !walk->DbEnumNext())
            return PickUnder::kEmpty;
    }
    // The hit test goes to this request itself with the object in pgp[hCmdEnt]. The result, null
    // included, overwrites pgp[hHitEnt], so a miss clears the last hit.
    MSGS_CmdEntOpHitTest q{pgp[hCmdEnt], kPickAreas};
    *hit = static_cast<IMObject*>(Msg(MSG_CmdEntOpHitTest, &q));
    pgp[hHitEnt] = *hit;
    return *hit ? PickUnder::kHit : PickUnder::kMissed;
}

void* CCmdReq::DrawPickCursor(const MSGS_CmdDrawCsr* d, bool withBox)
{
    if (!d)
        return IM_RTN_NOTHING;
    // The pick box needs withBox, an engine and a point; the parent's cursor is asked for in any
    // case.
    if (withBox && d->engine && d->point)
        d->engine->Msg(MSG_GPPickCsr, d->point);
    // The parent works on a copy, so changes it makes to the record do not reach the caller's.
    MSGS_CmdDrawCsr copy = *d;
    return AskParent(MSG_CmdDrawCsr, &copy);
}

IMObject* CCmdReq::CanvasDocument()
{
    // Two hops: the document manager's current canvas, then that canvas's document.
    IMObject* canvas = static_cast<IMObject*>(cmdeng::SendSlot(hDocMgr, MSG_DMgrGetCurCanvas));
    return static_cast<IMObject*>(cmdeng::Send(canvas, MSG_CtlGetDoc));
}

CCmdReq::Typed CCmdReq::ScanOneValue(const char16_t* text, int32_t scanKind, void* value)
{
    if (!text)
        return Typed::kNone;
    // An immediate command is tried first, so text that runs as one is never scanned as a value.
    if (MsgBool(cmdeng::SendSlot(hCmdMgr, MSG_CmdMgrRunImmediate, const_cast<char16_t*>(text))))
        return Typed::kImmediate;
    const char16_t* scan = text;
    char16_t stop = 0;
    MSGS_CmdMgrScan m{&scan, scanKind, value, 1, &stop};
    // A zero return from the scan means nothing was read.
    return MsgU32(cmdeng::SendSlot(hCmdMgr, MSG_CmdMgrScan, &m)) == 0 ? Typed::kNone : Typed::kValue;
}

void* CCmdReq::RestoreKeepingPrompt(void* parm)
{
    // The parent's own return is dropped; this helper always answers IM_RTN_NOTHING.
    AskParent(MSG_CmdRestore, parm);
    cmdeng::SendSlot(hCmdMgr, MSG_CmdMgrKeepPrompt);
    return IM_RTN_NOTHING;
}
