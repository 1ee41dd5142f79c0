#include "controls/CCtlGSample.h"

#include <new>

#include "controls/IdLocMaker.h"

namespace {

// The sample is drawn at screen resolution.
constexpr int32_t kSampleDpi = 96;
// The selector of the colour the sample asks to be cleared with.
constexpr uint32_t kClearColorSelector = 4;
constexpr uint32_t kFrameColor = 0xFF000000u;
constexpr int32_t kBevelStyle = 1;
constexpr double kViewAngle = 0.785398163;
constexpr double kWheelStep = 2.0;
constexpr uint32_t kControlClass = 0x4100;

} // namespace

IMObject* MakeCtlGSample(const char16_t** cursor, IMObject** parentTop)
{
    return MakeFromIdLoc<CCtlGSample>(cursor, parentTop);
}

CCtlGSample::CCtlGSample(IMObject* parent, uint32_t id, const CTRLLOC& loc) : ICtlGSample(parent, id)
{
    m_loc = loc;
    m_color4 = kBackColor;
    m_engine = MakeGDraw(this);
}

CCtlGSample::~CCtlGSample()
{
    if (m_engine)
        m_engine->Release();
}

void* CCtlGSample::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_GSAMPLE);
    case MSG_GCtlSetSample: m_sample = static_cast<IMObject*>(MPPTR); return IM_RTN_NOTHING;
    case MSG_CtlMouse: return OnMouse(MPPTR);
    case MSG_CtlDraw: return OnDraw();
    }
    if ((MSGID & MSGC_MASK) == kControlClass)
        return MSGFWDBASE(CControl, MSGID);
    return IM_RTN_IGNORED;
}

void* CCtlGSample::OnMouse(MSGP)
{
    MPARMPTR(const MOUSEPKT*, pkt);
    MsgTo(pgp[hWinMgr], MSG_WinMgrSetCursor, MsgParm(CSR_ARROW));
    if (pkt && pkt->code == MC_WHEEL)
        m_scale = pkt->wheel > 0 ? m_scale / kWheelStep : m_scale * kWheelStep;
    return IM_RTN_NOTHING;
}

// The background, then the sample in the inner rectangle, clipped to it and
// framed in black, then a bevel around the whole control.
void* CCtlGSample::OnDraw()
{
    auto* draw = static_cast<IDraw*>(Msg(MSG_CtlGetDraw, nullptr));
    if (!m_shown || !m_laidOut || !m_sample || !draw || !m_engine)
        return IM_RTN_NOTHING;
    const RECT r = m_rect;
    draw->DrawSetFillColor(m_color4);
    draw->DrawFillRect(r);
    const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    int32_t device[4] = {inner.left, inner.top, inner.right, inner.bottom};
    m_engine->GPSetDevice(draw, device, kSampleDpi, kSampleDpi);
    draw->DrawClipPush();
    draw->DrawClipRect(inner);
    m_engine->Msg(MSG_GPClear, m_sample->Msg(MSG_GCtlSampleColor, MsgParm(kClearColorSelector)));
    SetView();
    MSGS_GCtlSampleDraw m{m_engine, device};
    m_sample->Msg(MSG_GCtlSampleDraw, &m);
    draw->DrawSetLineColor(kFrameColor);
    draw->DrawRect(inner);
    draw->DrawClipPop();
    draw->DrawFrame(kBevelStyle, r);
    Msg(MSG_CtlRefresh, nullptr);
    return IM_RTN_NOTHING;
}

// A view that fits the sample's own size, centred on its middle; a sample
// without a width is a unit square, one without a height is square.
void CCtlGSample::SetView()
{
    auto* pw = static_cast<const double*>(m_sample->Msg(MSG_GCtlSampleWidth, nullptr));
    auto* ph = static_cast<const double*>(m_sample->Msg(MSG_GCtlSampleHeight, nullptr));
    const double w = pw ? *pw : 1.0;
    const double h = ph ? *ph : w;
    GVIEW view{};
    view.center[0] = w / 2;
    view.center[1] = h / 2;
    view.width = w;
    view.height = h;
    view.fwdVector[2] = -1;
    view.upVector[1] = 1;
    view.fov = kViewAngle;
    m_engine->GPSetView(&view);
}
