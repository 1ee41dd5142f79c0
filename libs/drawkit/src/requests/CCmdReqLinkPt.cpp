/*
 * Asks for one link point of an object. While the mouse moves over a canvas, the cursor is drawn
 * in the document under it. Each cursor drawing hit-tests under the cursor and marks the link
 * points of the object found. A left press hit-tests again and converts the press's device point
 * with the engine in pgp[hOverGDraw]. It then asks the object for the link point nearest that
 * point, which goes into s_result, and ends with MSG_CmdLinkId and &s_result. A right press, typed
 * text or any failed step ends with MSG_CmdBreak.
 */
#include "requests/CCmdReqLinkPt.h"

#include "cmd/CmdSend.h"

using cmdeng::Send;

namespace {
constexpr uint32_t kPickAreas = 1;
}  // namespace

LINKID CCmdReqLinkPt::s_result{};

// No script waits on a link point.
CCmdReqLinkPt::CCmdReqLinkPt() : CCmdReq(false) {}

IMObject* StartCmdReqLinkPt()
{
    auto* req = new CCmdReqLinkPt();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}

void* CCmdReqLinkPt::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    if (!d)
        return IM_RTN_NOTHING;
    MSGS_CmdDrawCsr copy = *d;
    // The parent's cursor is drawn first, so the link-point marks lie on top.
    AskParent(MSG_CmdDrawCsr, &copy);
    MSGS_CmdEntOpHitTest q{pgp[hCmdEnt], kPickAreas};
    auto* hit = static_cast<IMObject*>(Msg(MSG_CmdEntOpHitTest, &q));
    // Kept in hHitEnt, null on a miss.
    pgp[hHitEnt] = hit;
    if (hit)
        MarkLinkPts(d->engine, reinterpret_cast<IEntity*>(hit));
    return IM_RTN_NOTHING;
}

void* CCmdReqLinkPt::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    // Packets for which MBDynPan is true are left alone.
    if (!pkt || MBDynPan(pkt))
        return IM_RTN_NOTHING;
    IMObject* view = static_cast<IMObject*>(Send(pkt->control, MSG_CanvasGetView));
    auto* engine = static_cast<IGeoProc*>(Send(view, MSG_ViewGetGDraw));
    if (!view || !engine)
        return IM_RTN_NOTHING;
    const int32_t dev[2] = {pkt->x, pkt->y};
    // m_csrPt is updated for every packet, leave included, before the code is looked at.
    engine->GPDevToWorld3(dev, &m_csrPt);
    m_csrDoc = static_cast<IMObject*>(Send(pkt->control, MSG_CtlGetDoc));
    switch (pkt->code) {
    case MC_LEAVE: Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1)); break;
    case MC_MOVE: {
        MSGS_DocDrawCursor d{this, &m_csrPt};
        Send(m_csrDoc, MSG_DocDrawCursor, &d);
        break;
    }
    case MC_RDOWN:
        Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1));
        return End(MSG_CmdBreak);
    case MC_LDOWN: {
        Send(m_csrDoc, MSG_DocEraseCursor, MsgParm(1));
        // The click is judged where it was made: a click that follows the
        // pointer's arrival at once may come before the cursor was drawn
        // there, and what the last cursor drawing found lies elsewhere.
        MSGS_CmdEntOpHitTest under{pgp[hCmdEnt], kPickAreas};
        IMObject* hit = static_cast<IMObject*>(Msg(MSG_CmdEntOpHitTest, &under));
        pgp[hHitEnt] = hit;
        // The press point is converted again with the engine in pgp[hOverGDraw], not the view's,
        // overwriting m_csrPt from above.
        auto* over = static_cast<IGeoProc*>(pgp[hOverGDraw]);
        if (!hit || !over)
            return End(MSG_CmdBreak);
        over->GPDevToWorld3(dev, &m_csrPt);
        // The object fills s_result with its link point nearest m_csrPt; a false answer means
        // none, and the request ends without one.
        MSGS_EntGetInfo q{EGI_NEAR_LINK_PT, &m_csrPt, &s_result};
        if (!MsgBool(hit->Msg(MSG_EntGetInfo, &q)))
            return End(MSG_CmdBreak);
        return End(MSG_CmdLinkId, &s_result);
    }
    }
    return IM_RTN_NOTHING;
}

void* CCmdReqLinkPt::OnCmdText(VOIDP)
{
    return End(MSG_CmdBreak);
}
