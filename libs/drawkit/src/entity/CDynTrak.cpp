// The dynamic tracker: one transform from the base point to the cursor,
// turned and scaled by mouse and keys, republished after every change.

#include "entity/CDynTrak.h"

#include <algorithm>

#include <panekit.h>

#include "drawkit/entity/EntityServices.h"

namespace {

// 3.141592654 / 12: fifteen degrees as the geometry library counts them, a
// little more than pi / 12.
constexpr double kStartAngleStep = 3.141592654 / 12;
// The arrow keys scale by 1.4 as a single-precision value (1.3999999761581421).
constexpr double kKeyScale = static_cast<double>(1.4f);
// Vertical mouse movement scales by (100 + d) / 100, d at most this many
// pixels either way, so one jump can neither flip nor explode the set.
constexpr int32_t kMouseScaleClamp = 80;
constexpr double kMouseScaleBase = 100.0;
// The low bits of a key message hold the key code.
constexpr uint32_t kKeyCodeMask = 0xFFFF;

}  // namespace

CDynTrak::Settings CDynTrak::s_settings = {kStartAngleStep, false, true};

IDynTrak* MakeDynTrak(IMObject* owner)
{
    return new CDynTrak(owner);
}

CDynTrak::CDynTrak(IMObject* owner) : m_owner(owner)
{
    m_rec.scale[0] = m_rec.scale[1] = m_rec.scale[2] = 1.0;
    m_rec.mode = DT_MODE_MOVE;
    TMIdentity(&m_rec.matrix);
    // Keys reach the window manager's tracker before anyone else.
    if (IMObject* winMgr = pgp[hWinMgr])
        m_previousTracker = static_cast<IMObject*>(winMgr->Msg(MSG_WinMgrSetTracker, this));
}

CDynTrak::~CDynTrak()
{
    if (m_dialog) {
        // The dialog must not tell a tracker that no longer exists.
        m_dialog->Msg(MSG_DlgSetAsker, nullptr);
        m_dialog->Msg(MSG_CtlReqDlgEnd, nullptr);
    }
    if (IMObject* winMgr = pgp[hWinMgr])
        winMgr->Msg(MSG_WinMgrSetTracker, m_previousTracker);
}

void* CDynTrak::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DTGetMatrix: return &m_rec;
    case MSG_DTSetBase: return OnSetBase(MPPTR);
    case MSG_DTSetScale: return OnSetScale(MPPTR);
    case MSG_DTSetAngle: return OnSetAngle(MPPTR);
    case MSG_DTSetPoint: return OnSetPoint(MPPTR);
    case MSG_DTGroupParts: return MRTNVAL(s_settings.groupParts);
    case MSG_DTDlgClosed: return OnDlgClosed();
    case MSG_DTSetAngleStep: return OnSetAngleStep(MPPTR);
    case MSG_DTSetAngleSnap: return OnSetAngleSnap(MPPTR);
    case MSG_DTSetGroupParts: return OnSetGroupParts(MPPTR);
    case MSG_CmdNotifyMouse: return OnNotifyMouse(MPPTR);
    case MSG_CtlKey: return OnKey(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CDynTrak::OnSetBase(MSGP)
{
    MPARMPTR(const GPOINT3D*, p);
    m_rec.basePt = p ? *p : GPOINT3D{};
    Rebuild();
    return IM_RTN_NOTHING;
}

void* CDynTrak::OnSetScale(MSGP)
{
    MPARMPTR(const double*, s);
    if (s) {
        SetAllScales(*s);
        Rebuild();
    }
    return IM_RTN_NOTHING;
}

void* CDynTrak::OnSetAngle(MSGP)
{
    MPARMPTR(const double*, a);
    if (a) {
        m_rec.angle = *a;
        Rebuild();
    }
    return IM_RTN_NOTHING;
}

void* CDynTrak::OnSetPoint(MSGP)
{
    MPARMPTR(const GPOINT3D*, p);
    // The point of the last mouse event is already where the set is: owners
    // send it again when the point is given, and that must not republish.
    if (!p || (p->x == m_rec.lastPt.x && p->y == m_rec.lastPt.y && p->z == m_rec.lastPt.z))
        return IM_RTN_NOTHING;
    m_rec.point = *p;
    Rebuild();
    return IM_RTN_NOTHING;
}

void* CDynTrak::OnDlgClosed()
{
    m_dialog = nullptr;
    return IM_RTN_NOTHING;
}

void* CDynTrak::OnSetAngleStep(MSGP)
{
    MPARMPTR(const double*, a);
    if (a)
        s_settings.angleStep = *a;
    return IM_RTN_NOTHING;
}

void* CDynTrak::OnSetAngleSnap(MSGP)
{
    // Any nonzero parameter switches it on, not only a nonzero low byte.
    s_settings.angleSnap = MPPTR != nullptr;
    return IM_RTN_NOTHING;
}

void* CDynTrak::OnSetGroupParts(MSGP)
{
    s_settings.groupParts = MPPTR != nullptr;
    return IM_RTN_NOTHING;
}

void* CDynTrak::OnNotifyMouse(MSGP)
{
    MPARMPTR(const MSGS_DTNotifyMouse*, m);
    if (!m || !m->point)
        return IM_RTN_NOTHING;
    const GPOINT3D p = *m->point;
    // Without a packet the event has no device y: it moves nothing vertically.
    const int32_t y = m->packet ? m->packet->y : m_rec.lastY;
    const bool shift = WinMgrAsks(MSG_WinMgrIsShiftDown);
    const bool ctrl = WinMgrAsks(MSG_WinMgrIsCtrlDown);
    if (shift)
        MouseRotate(ctrl);
    else if (ctrl)
        MouseScale(y);
    else
        MouseMove(&p);
    m_rec.lastPt = p;
    m_rec.lastY = y;
    Rebuild();
    return IM_RTN_NOTHING;
}

// Shift turns the set so that it points from the anchor at the cursor.
void CDynTrak::MouseRotate(bool ctrl)
{
    const auto* c = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt1]);
    // The cursor on the anchor gives no direction: the angle stays.
    if (!c || (c->x == m_rec.anchor.x && c->y == m_rec.anchor.y))
        return;
    const GPOINT2D to{c->x, c->y};
    m_rec.angle = Ang2Pts(&m_rec.anchor, &to);
    if (!ctrl && s_settings.angleSnap) {
        m_rec.angle = SignedRound(m_rec.angle, s_settings.angleStep);
        m_rec.mode = DT_MODE_ROTATE_SNAP;
    } else {
        m_rec.mode = DT_MODE_ROTATE;
    }
    ShowScaleAngle();
}

// Ctrl scales by vertical movement; moving up enlarges.
void CDynTrak::MouseScale(int32_t y)
{
    // In 64 bits: two far-apart device values must not overflow.
    const int64_t dy = static_cast<int64_t>(y) - m_rec.lastY;
    if (dy != 0) {
        const int64_t d = std::clamp<int64_t>(-dy, -kMouseScaleClamp, kMouseScaleClamp);
        SetAllScales(m_rec.scale[0] * (kMouseScaleBase + static_cast<double>(d)) / kMouseScaleBase);
        ShowScaleAngle();
    }
    m_rec.mode = DT_MODE_SCALE;
}

void CDynTrak::MouseMove(const GPOINT3D* p)
{
    m_rec.point = *p;
    if (m_dialog)
        m_dialog->Msg(MSG_DTShowPoint, &m_rec.point);
    if (const auto* c = reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt1]))
        m_rec.anchor = GPOINT2D{c->x, c->y};
    m_rec.mode = DT_MODE_MOVE;
}

void* CDynTrak::OnKey(MSGP)
{
    // Keys typed into a field belong to the field.
    if (!KeyboardIsFree())
        return IM_RTN_FALSE;
    const uint32_t key = MsgU32(MPPTR) & kKeyCodeMask;
    if (key == KEY_INSERT)
        return KeyInsert();
    if (!KeyStep(key))
        return IM_RTN_FALSE;
    ShowScaleAngle();
    Rebuild();
    if (m_owner)
        m_owner->Msg(MSG_CmdRestoreCsr, nullptr);
    return IM_RTN_TRUE;
}

// The arrow keys: one angle step each way (kept on the step grid and inside
// 0 ... 2 pi), or one key scale step up or down.
bool CDynTrak::KeyStep(uint32_t key)
{
    const double step = s_settings.angleStep;
    switch (key) {
    case KEY_LEFT: m_rec.angle = ANorm(SignedRound(m_rec.angle + step, step)); return true;
    case KEY_RIGHT: m_rec.angle = ANorm(SignedRound(m_rec.angle - step, step)); return true;
    case KEY_UP: SetAllScales(m_rec.scale[0] * kKeyScale); return true;
    case KEY_DOWN: SetAllScales(m_rec.scale[0] / kKeyScale); return true;
    }
    return false;
}

void* CDynTrak::KeyInsert()
{
    if (m_dialog)
        return IM_RTN_FALSE;
    // The settings dialog belongs to the editing dialogs; where it is not
    // available Insert opens nothing.
    m_dialog = dynamic_cast<IDialog*>(CmdMgrMake(kMakerDlgDynTrak, this));
    if (m_dialog) {
        m_dialog->Msg(MSG_DTShowPoint, &m_rec.point);
        ShowScaleAngle();
        double step = s_settings.angleStep;
        m_dialog->Msg(MSG_DTSetAngleStep, &step);
        m_dialog->Msg(MSG_DTSetAngleSnap, MsgParmBool(s_settings.angleSnap));
        m_dialog->Msg(MSG_DTSetGroupParts, MsgParmBool(s_settings.groupParts));
    }
    return IM_RTN_TRUE;
}

// q goes to rotate(scale × (q − base)) + point.
void CDynTrak::Rebuild()
{
    TMATD* m = &m_rec.matrix;
    TMIdentity(m);
    TMTran(m, -m_rec.basePt.x, -m_rec.basePt.y, -m_rec.basePt.z);
    TMScale(m, m_rec.scale[0], m_rec.scale[1], m_rec.scale[2]);
    TMRotXY(m, m_rec.angle);
    TMTran(m, m_rec.point.x, m_rec.point.y, m_rec.point.z);
    if (m_owner)
        m_owner->Msg(MSG_DTMatrixChanged, &m_rec);
}

void CDynTrak::ShowScaleAngle()
{
    if (!m_dialog)
        return;
    MSGS_DTShowScaleAngle m{&m_rec.scale[0], &m_rec.angle};
    m_dialog->Msg(MSG_DTShowScaleAngle, &m);
}

void CDynTrak::SetAllScales(double s)
{
    m_rec.scale[0] = m_rec.scale[1] = m_rec.scale[2] = s;
}

bool CDynTrak::KeyboardIsFree()
{
    IMObject* focus = pgp[hFocusCtl];
    return !focus || focus == pgp[hApplication];
}

bool CDynTrak::WinMgrAsks(uint32_t id)
{
    IMObject* winMgr = pgp[hWinMgr];
    return winMgr && MsgBool(winMgr->Msg(id, nullptr));
}
