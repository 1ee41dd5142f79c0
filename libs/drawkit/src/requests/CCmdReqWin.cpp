/*
 * Builds a window from two corners. Each corner comes from a point request of the request's
 * dimension, whose result arrives through OnCmdGPoint2 or OnCmdGPoint3. The first corner is kept
 * in m_win.lo and the second in m_win.hi, then each axis is ordered so that lo holds the minimum,
 * and the window goes to the parent. Until the first corner the cursor is a crosshair; after it,
 * the cursor is a box from that corner to the cursor.
 */
#include "requests/CCmdReqWin.h"

#include <utility>

#include "cmd/CmdSend.h"

using cmdeng::SendSlot;

namespace {

// Where the windows wait while their parents read them.
GWIN2 g_win2;
// End hands the parent a pointer to one of these, and it stays valid after the request is gone.
GWIN3 g_win3;

void Order(double& lo, double& hi)
{
    if (hi < lo)
        std::swap(lo, hi);
}

}  // namespace

CCmdReqWin::CCmdReqWin(bool is3d) : CCmdReq(false), m_is3d(is3d) {}

void CCmdReqWin::AskCorner()
{
    CmdMgrRunCmd(m_is3d ? u"$REQPT3" : u"$REQPT2");
}

// A corner of the other dimension is no answer: it ends the request as
// any unexpected result does.
void* CCmdReqWin::OnCmdGPoint2(MSGP)
{
    // A 2-D point in a 3-D request goes to the base handler and so is not taken as a corner.
    return m_is3d ? CCmdReq::OnCmdGPoint2(MPPTR) : OnCorner(MPPTR);
}

void* CCmdReqWin::OnCmdGPoint3(MSGP)
{
    return m_is3d ? OnCorner(MPPTR) : CCmdReq::OnCmdGPoint3(MPPTR);
}

void* CCmdReqWin::OnCorner(MSGP)
{
    // A null corner breaks the whole request.
    if (!MPPTR)
        return End(MSG_CmdBreak);
    // A 2-D point is read as x and y only.
    GPOINT3D p{};
    if (m_is3d) {
        p = *static_cast<const GPOINT3D*>(MPPTR);
    } else {
        const auto* p2 = static_cast<const GPOINT2D*>(MPPTR);
        p = {p2->x, p2->y, 0.0};
    }
    // Cursors of the old step are erased before m_step changes how the cursor is drawn.
    SendSlot(hDocMgr, MSG_DMgrEraseCursors, MsgParm(0));
    if (m_step == 1) {
        m_win.lo = p;
        m_step = 2;
        AskCorner();
        // Restoring puts up the opposite-corner prompt, now that m_step is 2.
        Msg(MSG_CmdRestore, nullptr);
        return IM_RTN_NOTHING;
    }
    m_win.hi = p;
    // Each axis is ordered on its own: corners (5,1,0) and (2,4,0) give lo (2,1,0) and hi (5,4,0).
    Order(m_win.lo.x, m_win.hi.x);
    Order(m_win.lo.y, m_win.hi.y);
    Order(m_win.lo.z, m_win.hi.z);
    if (m_is3d) {
        g_win3 = m_win;
        return End(MSG_CmdGWin3, &g_win3);
    }
    // The 2-D window takes x and y of lo, then of hi.
    g_win2 = {m_win.lo.x, m_win.lo.y, m_win.hi.x, m_win.hi.y};
    return End(MSG_CmdGWin2, &g_win2);
}

void* CCmdReqWin::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    // Before the first corner, the parent's prompt stands.
    if (m_step == 1)
        return RestoreParent();
    CmdMgrPrompt(RscText(kRscReqOppositeCorner));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdReqWin::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    if (!d || !d->engine || !d->point)
        return IM_RTN_NOTHING;
    if (m_step == 1) {
        d->engine->Msg(m_is3d ? MSG_GPXHCsr3 : MSG_GPXHCsr2, d->point);
        return IM_RTN_NOTHING;
    }
    // Draws into pgp[hOverGDraw] when it is set, else into the event's engine.
    IMObject* over = pgp[hOverGDraw] ? pgp[hOverGDraw] : d->engine;
    const GPOINT3D& f = m_win.lo;
    const GPOINT3D& c = *d->point;
    if (m_is3d) {
        MSGS_GPWinCsr w{d->point, &m_win.lo, over};
        d->engine->Msg(MSG_GPWinCsr, &w);
        return IM_RTN_NOTHING;
    }
    // The box is closed by repeating the first corner: corner (0,0) and cursor (3,2) give (0,0),
    // (3,0), (3,2), (0,2), (0,0).
    GPOINT2D outline[5] = {{f.x, f.y}, {c.x, f.y}, {c.x, c.y}, {f.x, c.y}, {f.x, f.y}};
    MSGS_GPPointList2 line{5, outline};
    over->Msg(MSG_GPPolyline2, &line);
    return IM_RTN_NOTHING;
}
