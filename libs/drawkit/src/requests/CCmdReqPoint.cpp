/*
 * Asks for a 2-D or 3-D point from the mouse or the keyboard and ends with it through the
 * g_pointResults entry for its dimension. Mouse handling comes in steps: MouseGoesOn filters
 * events, ConvertMouse maps them to world coordinates, SnapAndNotify adjusts the point, and
 * OnMoveOrPress draws the cursor or accepts on a left press. A cursor tracker takes precedence
 * over attachment, and attachment over the grid. Typed text may start a point modifier, run an
 * immediate command, or scan as a number or as absolute, '@' relative or '<' polar coordinates.
 * Every accepted point also becomes the command manager's last point.
 */
#include "requests/CCmdReqPoint.h"

#include "cmd/CmdSend.h"
#include "requests/CCmdReqMod.h"

#include <utility>

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr int32_t kScanNumbers = 1;
constexpr uint32_t kPickOutlines = 2;
constexpr double kDegToRad = kGeomPi / 180.0;

// Where a point request keeps its results while the parent reads them.
struct PointResults {
    GPOINT3D point{};
    double number = 0.0;
};
// Results are kept outside the request object, so the pointer passed with End does not point into
// the request.
PointResults g_pointResults[2];   // [0] "$REQPT2", [1] "$REQPT3"

bool AttachOn()
{
    return MsgBool(SendSlot(hCsrDoc, MSG_DocGetAttachOn));
}

}  // namespace

CCmdReqPoint::CCmdReqPoint(bool is3d) : m_is3d(is3d) {}

bool CCmdReqPoint::MouseGoesOn(MOUSEPKT* pkt)
{
    // With no overlay engine, no mouse event is handled.
    if (!pkt || !pgp[hOverGDraw])
        return false;
    if (MBDynPan(pkt))
        return false;
    if (pkt->code == MC_LEAVE) {
        SendSlot(hCsrDoc, MSG_DocEraseCursor, MsgParm(1));
        return false;
    }
    return true;
}

void CCmdReqPoint::ConvertMouse(const MOUSEPKT* pkt)
{
    auto* engine = static_cast<IGeoProc*>(pgp[hOverGDraw]);
    const int32_t dev[2] = {pkt->x, pkt->y};
    engine->GPDevToWorld3(dev, &m_pt);
    // 2-D requests project the world point onto the XY plane.
    if (!m_is3d)
        engine->Msg(MSG_GPProjectXY, &m_pt);
}

void CCmdReqPoint::SnapAndNotify(MOUSEPKT* pkt)
{
    // The cached hit is cleared first, so a hit from an earlier move is never reused.
    m_moveHitKnown = false;
    if (IMObject* tracker = pgp[hCsrTracker]) {
        // A tracker alone adjusts the point: no attachment, no grid.
        tracker->Msg(MSG_CmdAdjustCsrPt, &m_pt);
    } else {
        bool snapped = false;
        if (AttachOn()) {
            MSGS_CmdEntOpHitTest q{pgp[hCmdEnt], kPickOutlines};
            auto* hit = static_cast<IMObject*>(Msg(MSG_CmdEntOpHitTest, &q));
            pgp[hHitEnt] = hit;
            // A notify object may change the drawing before the cursor is
            // drawn: then the cursor hit-tests again.
            m_moveHit = hit;
            m_moveHitKnown = !hNotify;
            if (hit)
                snapped = CmdDoAtch(static_cast<IGeoProc*>(pgp[hOverGDraw]), reinterpret_cast<IEntity*>(hit), &m_pt);
        }
        // The grid snaps only when no attachment was made; 2-D requests snap x and y and keep z.
        if (!snapped && pgp[hCsrOverlay]) {
            if (m_is3d) {
                pgp[hCsrOverlay]->Msg(MSG_GridSnap3, &m_pt);
            } else {
                GPOINT2D flat{m_pt.x, m_pt.y};
                pgp[hCsrOverlay]->Msg(MSG_GridSnap2, &flat);
                m_pt.x = flat.x;
                m_pt.y = flat.y;
            }
        }
    }
    if (hNotify) {
        MSGS_DTNotifyMouse n{pkt, &m_pt};
        hNotify->Msg(MSG_CmdNotifyMouse, &n);
    }
}

bool CCmdReqPoint::InOtherDocument()
{
    return pgp[hCmdDoc] && pgp[hCmdDoc] != pgp[hCsrDoc];
}

bool CCmdReqPoint::OnMoveOrPress(const MOUSEPKT* pkt, bool pressAccepts)
{
    // The hit of this move serves its own cursor only, never a later draw.
    const bool hitKnown = std::exchange(m_moveHitKnown, false);
    if (pkt->code == MC_MOVE) {
        if (InOtherDocument())
            return false;
        if (m_is3d) {
            MSGS_CmdMgrShowPt3 show{pgp[hCsrDoc], &m_pt};
            SendSlot(hCmdMgr, MSG_CmdMgrShowPt3, &show);
        } else {
            const GPOINT2D flat{m_pt.x, m_pt.y};
            MSGS_CmdMgrShowPt2 show{pgp[hCsrDoc], &flat};
            SendSlot(hCmdMgr, MSG_CmdMgrShowPt2, &show);
        }
        MSGS_DocDrawCursor d{this, &m_pt};
        // The request outlives the draw, whatever the views do meanwhile.
        AddRef();
        ObjRef<IMObject> hold(this);
        // The move's hit is visible only for the length of this draw, then cleared again.
        m_moveHitKnown = hitKnown;
        SendSlot(hCsrDoc, MSG_DocDrawCursor, &d);
        m_moveHitKnown = false;
        return false;
    }
    if (pkt->code == MC_LDOWN) {
        if (InOtherDocument()) {
            // A press in another document breaks the request, and the press counts as handled.
            End(MSG_CmdBreak);
            return true;
        }
        // pressAccepts lets the caller decide whether a plain left press ends with the current
        // point.
        if (pressAccepts) {
            Accept();
            return true;
        }
    }
    return false;
}

void* CCmdReqPoint::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    if (!text)
        return End(MSG_CmdBreak);
    if (CCmdReqMod::StartFromText(text))
        return IM_RTN_NOTHING;
    // When the command manager runs the text as an immediate command, the request keeps waiting.
    if (MsgBool(SendSlot(hCmdMgr, MSG_CmdMgrRunImmediate, const_cast<char16_t*>(text))))
        return IM_RTN_NOTHING;

    enum { kAbsolute, kRelative, kPolar } form = kAbsolute;
    const char16_t* scan = text;
    if (*scan == u'<') {
        form = kPolar;
        ++scan;
    } else if (*scan == u'@') {
        form = kRelative;
        ++scan;
    }
    // Coordinates not typed keep those of the cursor point.
    double values[3] = {m_pt.x, m_pt.y, m_pt.z};
    char16_t stop = 0;
    const int32_t most = m_is3d ? 3 : 2;
    MSGS_CmdMgrScan m{&scan, kScanNumbers, values, most, &stop};
    const uint32_t count = MsgU32(SendSlot(hCmdMgr, MSG_CmdMgrScan, &m));
    // If nothing scans, the request breaks. One number ends as a number, so "25" sends 25.0 with
    // MSG_CmdDbl; two or three numbers make a point.
    if (count == 0 || (m_is3d && count > 3))
        return End(MSG_CmdBreak);
    PointResults& results = g_pointResults[m_is3d ? 1 : 0];
    if (count == 1) {
        results.number = values[0];
        return End(MSG_CmdDbl, &results.number);
    }
    // Relative and polar input start from the command manager's last point, or from the origin
    // when it has none.
    GPOINT3D last{};
    if (auto* l = static_cast<GPOINT3D*>(SendSlot(hCmdMgr, MSG_CmdMgrGetLastPt)))
        last = *l;
    GPOINT3D pt{values[0], values[1], values[2]};
    switch (form) {
    case kAbsolute: break;
    case kRelative:
        pt.x += last.x;
        pt.y += last.y;
        pt.z += last.z;
        break;
    case kPolar: {
        GPOINT2D at{};
        // The first value is an angle in degrees, converted to radians; "<90,5" gives PConv2 pi/2
        // and 5. Only x and y change, and z keeps the scanned or cursor value.
        PConv2(last.x, last.y, values[0] * kDegToRad, values[1], &at);
        pt.x = at.x;
        pt.y = at.y;
        break;
    }
    }
    return AcceptPoint(pt);
}

void* CCmdReqPoint::OnCmdModResult(MSGP)
{
    MPARMPTR(const MSGS_CmdModResult*, r);
    if (!r)
        return IM_RTN_NOTHING;
    // A point modifier's result is accepted like a typed point.
    return AcceptPoint(r->resultPt);
}

void* CCmdReqPoint::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    if (!d)
        return IM_RTN_NOTHING;
    if (AttachOn()) {
        // The hit cached by a move is reused during that move's own draw; any other draw hit-tests
        // again.
        IMObject* hit = m_moveHit;
        if (!m_moveHitKnown) {
            MSGS_CmdEntOpHitTest q{pgp[hCmdEnt], kPickOutlines};
            hit = static_cast<IMObject*>(Msg(MSG_CmdEntOpHitTest, &q));
        }
        if (hit)
            MarkAtchPts(d->engine, reinterpret_cast<IEntity*>(hit), d->point);
    }
    // The parent draws its part first, then the tracker, if any, draws over it.
    ParentDrawCsr(d);
    if (IMObject* tracker = pgp[hCsrTracker]) {
        MSGS_CmdModDrawCsr t{d->view, d->engine, d->point, this};
        tracker->Msg(MSG_CmdModDrawCsr, &t);
    }
    return IM_RTN_NOTHING;
}

void* CCmdReqPoint::Accept()
{
    return AcceptPoint(m_pt);
}

void* CCmdReqPoint::AcceptPoint(const GPOINT3D& pt)
{
    m_pt = pt;
    // Every accepted point becomes the last point that relative and polar input start from.
    SendSlot(hCmdMgr, MSG_CmdMgrSetLastPt, &m_pt);
    PointResults& results = g_pointResults[m_is3d ? 1 : 0];
    results.point = m_pt;
    return End(m_is3d ? MSG_CmdGPoint3 : MSG_CmdGPoint2, &results.point);
}
