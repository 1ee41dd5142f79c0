/*
 * Drives DYNPAN from mouse packets. A press records the canvas, view and engine under the pointer.
 * Each drag step picks a mode from the keys, takes that mode's start values when the mode changes,
 * edits the engine's view record, hands it back and redraws. Pan moves by the step since the
 * previous event. Zoom, roll, pitch and yaw are measured from the values taken when their mode
 * began. Releasing the left button sets the mode back to pan, so a new drag in another mode takes
 * fresh start values.
 */
#include "viewcmds/CCmdDynPan.h"

#include "cmd/CmdSend.h"
#include "viewcmds/ViewCmdStarts.h"
#include "viewcmds/ViewTarget.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

// A zoom drag scales the view by 1/64 per pixel.
constexpr double kZoomPerPixel = 0.015625;
constexpr double kFullTurn = 6.283185307;
// The keys that choose roll, pitch and yaw.
constexpr uint32_t kVkRoll = 0x52;
constexpr uint32_t kVkPitch = 0x50;
constexpr uint32_t kVkYaw = 0x59;

bool KeyDown(uint32_t vk)
{
    return MsgBool(SendSlot(hWinMgr, MSG_WinMgrIsKeyDown, MsgParm(vk)));
}

// v turned by angle about axis.
GPOINT3D Turned(const GPOINT3D& v, double angle, const GPOINT3D& axis)
{
    // Builds a rotation from the angle and axis and applies it to a copy of v.
    QROT q{};
    QRotDV(angle, &axis, &q);
    GPOINT3D out = v;
    QRot(&q, &out);
    return out;
}

void Store(double dst[3], const GPOINT3D& v)
{
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
}

}  // namespace

IMObject* StartCmdDynPan()
{
    return new CCmdDynPan();
}

CCmdDynPan::CCmdDynPan() : CCmdMouseView(kRscDynPanPrompt) {}

void CCmdDynPan::OnViewMouse(const MOUSEPKT& pkt)
{
    switch (pkt.code) {
    case MC_WHEEL: OnWheel(pkt); break;
    case MC_LDOWN: OnPress(pkt); break;
    // Back to pan, so the next drag's first turning or zoom mode counts as a new start.
    case MC_LUP: m_mode = MODE_PAN; break;
    case MC_RDOWN: Release(); break;
    case MC_LDRAG: OnDrag(pkt); break;
    }
}

void CCmdDynPan::OnWheel(const MOUSEPKT& pkt)
{
    // The wheel takes its target from the packet's own control, so it zooms whichever view is
    // under the mouse, even without a press.
    const viewcmds::ViewTarget t = viewcmds::TargetOf(pkt.control);
    m_canvas = t.canvas;
    m_view = t.view;
    m_engine = t.engine;
    ZoomAtWheel(m_engine, m_canvas, pkt);
}

void CCmdDynPan::OnPress(const MOUSEPKT& pkt)
{
    // The press point becomes the previous position, so the first drag step pans by its distance
    // from the press.
    m_prevX = pkt.x;
    m_prevY = pkt.y;
    const viewcmds::ViewTarget t = viewcmds::TargetOf(pkt.control);
    m_canvas = t.canvas;
    m_view = t.view;
    m_engine = t.engine;
    m_rec = m_engine ? m_engine->GPGetView() : nullptr;
}

int32_t CCmdDynPan::ModeOfKeys()
{
    int32_t mode = MODE_PAN;
    if (KeyDown(kVkRoll))
        mode = MODE_ROLL;
    if (KeyDown(kVkPitch))
        mode = MODE_PITCH;
    if (KeyDown(kVkYaw))
        mode = MODE_YAW;
    // Shift is tested last and so wins over the turning keys.
    if (MsgBool(SendSlot(hWinMgr, MSG_WinMgrIsShiftDown)))
        mode = MODE_ZOOM;
    return mode;
}

void CCmdDynPan::OnDrag(const MOUSEPKT& pkt)
{
    // A drag before any press, or onto another canvas, is not ours.
    if (!m_canvas || pkt.control != m_canvas || !m_engine)
        return;
    m_curX = pkt.x;
    m_curY = pkt.y;
    // The record is fetched again at every step, and a step without one is skipped.
    m_rec = m_engine->GPGetView();
    if (!m_rec)
        return;
    MSGS_GPViewInfo info{};
    m_engine->Msg(MSG_GPGetViewInfo, &info);
    const int32_t mode = ModeOfKeys();
    // For example, pressing Shift in mid-drag starts zoom from the current y. Zoom does not start
    // from the press point.
    if (mode != m_mode)
        StartMode(mode, info);
    m_mode = mode;
    ApplyMode(info);
    m_engine->GPSetView(m_rec);
    Send(m_canvas, MSG_CtlDraw);
    // The previous position moves only after the step is applied, so pan always uses the latest
    // pixel delta.
    m_prevX = m_curX;
    m_prevY = m_curY;
}

void CCmdDynPan::StartMode(int32_t mode, const MSGS_GPViewInfo& info)
{
    switch (mode) {
    case MODE_ZOOM:
        m_savedHeight = m_rec->height;
        m_savedWidth = m_rec->width;
        m_zoomStartY = m_curY;
        break;
    case MODE_ROLL:
        if (const auto* r = static_cast<const RECT*>(Send(m_canvas, MSG_CtlGetRect))) {
            // The roll centre is the middle of the canvas rectangle. Without a rectangle, the
            // earlier centre is kept.
            m_centreX = (r->left + r->right) >> 1;
            m_centreY = (r->top + r->bottom) >> 1;
        }
        m_rollStart = Angle(m_centreX, m_centreY, m_curX, m_curY);
        m_savedUp = info.yAxis;
        m_savedFwd = info.viewDir;
        break;
    case MODE_PITCH:
        m_rotStart = m_curY;
        m_savedUp = info.yAxis;
        m_savedFwd = info.viewDir;
        m_savedRight = info.xAxis;
        break;
    case MODE_YAW:
        m_rotStart = m_curX;
        m_savedUp = info.yAxis;
        m_savedFwd = info.viewDir;
        break;
    }
}

void CCmdDynPan::ApplyMode(const MSGS_GPViewInfo& info)
{
    // Device sizes are unsigned to the conversion.
    const double devW = double(uint32_t(info.devWidth));
    const double devH = double(uint32_t(info.devHeight));
    switch (m_mode) {
    case MODE_PAN: {
        if (devW <= 0.0 || devH <= 0.0)
            return;
        // Pixel deltas become world units by the view size over the device size, and device y is
        // negated. Example: 10 px right with a width of 100 units over 500 px gives ux = 2, and
        // the centre moves back 2 along the x axis.
        const double ux = (m_curX - m_prevX) * info.width / devW;
        const double uy = -(m_curY - m_prevY) * info.height / devH;
        m_rec->center[0] -= ux * info.xAxis.x + uy * info.yAxis.x;
        m_rec->center[1] -= ux * info.xAxis.y + uy * info.yAxis.y;
        m_rec->center[2] -= ux * info.xAxis.z + uy * info.yAxis.z;
        break;
    }
    case MODE_ZOOM: {
        const double d = (m_curY - m_zoomStartY) * kZoomPerPixel;
        // 32 px down gives d = 0.5 and f = 1.5. 32 px up gives d = -0.5 and f = 1/1.5 ≈ 0.667. The
        // factor stays positive however far the mouse goes.
        const double f = d >= 0.0 ? d + 1.0 : 1.0 / (1.0 - d);
        m_rec->width = m_savedWidth * f;
        m_rec->height = m_savedHeight * f;
        break;
    }
    case MODE_ROLL: {
        // The angle is the swept angle about the centre since roll began, normalised by ANorm.
        // Only the up vector turns, about the saved forward direction.
        const double a = ANorm(m_rollStart - Angle(m_centreX, m_centreY, m_curX, m_curY));
        Store(m_rec->upVector, Turned(m_savedUp, a, m_savedFwd));
        break;
    }
    case MODE_PITCH: {
        if (devH <= 0.0)
            return;
        // A drag over the full device height is one full turn. Forward and up both turn about the
        // saved right axis, so they keep their mutual angle.
        const double a = (m_rotStart - m_curY) * kFullTurn / devH;
        Store(m_rec->fwdVector, Turned(m_savedFwd, a, m_savedRight));
        Store(m_rec->upVector, Turned(m_savedUp, a, m_savedRight));
        break;
    }
    case MODE_YAW: {
        if (devW <= 0.0)
            return;
        // A drag over the full device width is one full turn. Only forward turns, about the saved
        // up vector, so up is left as it was.
        const double a = (m_rotStart - m_curX) * kFullTurn / devW;
        Store(m_rec->fwdVector, Turned(m_savedFwd, a, m_savedUp));
        break;
    }
    }
}
