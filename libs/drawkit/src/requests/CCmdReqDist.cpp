/*
 * Reads or measures a distance. Starting it runs a point request that shows the asking command's
 * prompt. A typed value, a number handed on by that point request, or two points end it with
 * MSG_CmdDist and &s_value. m_step counts the points: the first is kept in m_first with z set to 0
 * and a second point request is run, and the second point yields the planar distance. While it
 * waits for the second point it shows its own prompt and draws a line cursor from the first point.
 */
#include "requests/CCmdReqDist.h"

#include "cmd/CmdSend.h"

using cmdeng::SendSlot;

namespace {
constexpr int32_t kScanDistance = 1;
constexpr char16_t kPointRequest[] = u"$REQPT2";
}  // namespace

double CCmdReqDist::s_value = 0.0;

CCmdReqDist::CCmdReqDist() = default;

IMObject* StartCmdReqDist()
{
    auto* req = new CCmdReqDist();
    // The point request shows the asking command's prompt through this one.
    CmdMgrRunCmd(kPointRequest);
    return req;
}

void* CCmdReqDist::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    double value = 0.0;
    switch (ScanOneValue(text, kScanDistance, &value)) {
    // An immediate command ran; the request keeps waiting.
    case Typed::kImmediate: return IM_RTN_NOTHING;
    case Typed::kNone: return End(MSG_CmdBreak);
    case Typed::kValue: break;
    }
    s_value = value;
    return End(MSG_CmdDist, &s_value);
}

void* CCmdReqDist::OnCmdDbl(MSGP)
{
    MPARMPTR(const double*, number);
    if (!number)
        return End(MSG_CmdBreak);
    s_value = *number;
    return End(MSG_CmdDist, &s_value);
}

void* CCmdReqDist::OnCmdGPoint2(MSGP)
{
    MPARMPTR(const GPOINT2D*, p);
    if (!p)
        return End(MSG_CmdBreak);
    if (m_step == 0) {
        m_first = {p->x, p->y, 0.0};
        m_step = 1;
        CmdMgrRunCmd(kPointRequest);
        return IM_RTN_NOTHING;
    }
    // Only x and y count; neither point's z enters the distance.
    s_value = Dist2Pts(m_first.x, m_first.y, p->x, p->y);
    return End(MSG_CmdDist, &s_value);
}

void* CCmdReqDist::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    if (m_step == 0)
        RestoreParent();
    else
        CmdMgrPrompt(RscText(kRscReqDistToPoint));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdReqDist::OnCmdDrawCsr(const MSGS_CmdDrawCsr* d)
{
    if (!d || !d->engine || !d->point)
        return IM_RTN_NOTHING;
    // Before the first point there is nothing to join, so only a cursor at the point is drawn.
    if (m_step == 0) {
        d->engine->Msg(MSG_GPXHCsr2, d->point);
    } else {
        MSGS_GPLineCsr line{&m_first, d->point};
        d->engine->Msg(MSG_GPLineCsr, &line);
    }
    return IM_RTN_NOTHING;
}
