/*
 * Reads one 3-D point, with an optional depth step. With depth on in the cursor's document, a
 * press keeps the snapped point as the base and the axis of the view in pgp[hOverGDraw] as the
 * depth line. Later events are put onto that line, and the second press stores the point's signed
 * distance from the base as the last depth. An empty Enter in the depth step takes the base moved
 * by the last depth along the line. While the step lasts, the cursor is the segment from the base
 * to the depth point.
 */
#include "requests/CCmdReqPt3.h"

#include <cmath>

#include "cmd/CmdSend.h"

using cmdeng::SendSlot;

namespace {

// A view whose axis is this close to the depth line's cannot place a depth.
constexpr double kAlongDepthCos = 0.9999;
constexpr size_t kPromptMax = 260;

// Without an engine, info stays zeroed and the axis returned is (0,0,0).
GPOINT3D ViewAxis(IMObject* engine)
{
    MSGS_GPViewInfo info{};
    if (engine)
        engine->Msg(MSG_GPGetViewInfo, &info);
    return info.viewDir;
}

}  // namespace

double CCmdReqPt3::s_lastDepth = 0.0;

CCmdReqPt3::CCmdReqPt3() : CCmdReqPoint(true) {}

IMObject* StartCmdReqPt3()
{
    auto* req = new CCmdReqPt3();
    req->Msg(MSG_CmdRestore, nullptr);
    return req;
}

void* CCmdReqPt3::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, pkt);
    if (!MouseGoesOn(pkt))
        return IM_RTN_NOTHING;
    if (pkt->code != MC_LDOWN && pkt->code != MC_MOVE)
        return IM_RTN_NOTHING;
    ConvertMouse(pkt);
    // A view that looks along the depth line gives no point, so the event is dropped before any
    // snap.
    if (m_phase == kDepth && !OntoDepthLine())
        return IM_RTN_NOTHING;
    SnapAndNotify(pkt);
    // A press in another document skips the depth logic and only goes on to OnMoveOrPress.
    if (pkt->code == MC_LDOWN && !InOtherDocument()) {
        if (m_phase == kNormal) {
            // A begun depth step keeps the request open, so this press is not accepted.
            if (BeginDepth())
                return IM_RTN_NOTHING;
            // A point taken without depth has depth 0, which the next depth prompt offers.
            s_lastDepth = 0.0;
        } else {
            // The sign follows the line parameter: with direction (0,0,1) and the point at t = -2,
            // d is 2 and the stored depth is -2.
            const double d = Dist2Pts3(&m_depthBase, &m_pt);
            s_lastDepth = m_depthT < 0.0 ? -d : d;
            m_phase = kNormal;
        }
    }
    // After the depth step m_phase is back to kNormal, so this press accepts the point on the
    // depth line.
    OnMoveOrPress(pkt, true);
    return IM_RTN_NOTHING;
}

bool CCmdReqPt3::OntoDepthLine()
{
    const GPOINT3D w = ViewAxis(pgp[hOverGDraw]);
    const GPOINT3D& v = m_depthDir;
    // For unit axes the dot product is the cosine between them; near ±1 the mouse ray and the
    // depth line are almost parallel.
    if (std::fabs(v.x * w.x + v.y * w.y + v.z * w.z) > kAlongDepthCos)
        return false;
    // The ray runs through the converted point along the view axis; the line parameter NearP2L3
    // returns becomes m_depthPt through T2PL3.
    m_mouseRay = {m_pt, {m_pt.x + w.x, m_pt.y + w.y, m_pt.z + w.z}};
    m_depthT = NearP2L3(&m_depthLine, &m_mouseRay);
    T2PL3(&m_depthLine, m_depthT, &m_depthPt);
    m_pt = m_depthPt;
    return true;
}

bool CCmdReqPt3::BeginDepth()
{
    if (!MsgBool(SendSlot(hCsrDoc, MSG_DocGetDepthOn)))
        return false;
    m_depthBase = m_pt;
    m_depthPt = m_pt;
    m_depthDir = ViewAxis(pgp[hOverGDraw]);
    m_depthLine = {m_pt, {m_pt.x + m_depthDir.x, m_pt.y + m_depthDir.y, m_pt.z + m_depthDir.z}};
    m_depthT = 0.0;
    m_phase = kDepth;
    // Restoring again puts up the depth prompt in place of the point prompt.
    Msg(MSG_CmdRestore, nullptr);
    return true;
}

void* CCmdReqPt3::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    if (m_phase == kNormal)
        return RestoreParent();
    char16_t prompt[kPromptMax] = {};
    SvcStFormat(prompt, u"d", RscText(kRscReqDepth), s_lastDepth);
    CmdMgrPrompt(prompt);
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdReqPt3::OnCmdBreak(VOIDP)
{
    if (m_phase == kNormal)
        return End(MSG_CmdBreak);
    const GPOINT3D& v = m_depthDir;
    // Base (1,2,0), direction (0,0,1) and a last depth of 5 give (1,2,5).
    m_depthPt = {m_depthBase.x + s_lastDepth * v.x, m_depthBase.y + s_lastDepth * v.y,
                 m_depthBase.z + s_lastDepth * v.z};
    m_phase = kNormal;
    return AcceptPoint(m_depthPt);
}

void* CCmdReqPt3::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    if (m_phase == kNormal)
        return CCmdReqPoint::OnCmdDrawCsr(d);
    if (d && d->engine) {
        MSGS_GPLineCsr line{&m_depthBase, &m_depthPt};
        d->engine->Msg(MSG_GPLineCsr, &line);
    }
    return IM_RTN_NOTHING;
}
