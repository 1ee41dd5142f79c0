// The document manager's window placement: the default placement at the
// mouse, fitting a placement onto a monitor, the placement of a window and
// the document, floating and standard-view windows.

#include <algorithm>
#include <cstdint>

#include "docs/CDocMgr.h"
#include "panekit/controls/IControl.h"
#include "panekit/render/Device.h"
#include "panekit/window/IWinMgr.h"
#include "panekit/window/IWindow.h"
#include "panekit/window/WinIds.h"

namespace {

// The default document window: 1,060 x 844 pixels centred on the mouse.
constexpr int32_t kDefaultWidth = 1060;
constexpr int32_t kDefaultHeight = 844;
// Where a placement that lies off every monitor goes on the first one.
constexpr int32_t kOffscreenCorner = 100;
// The gap between a view's window and the standard views around it.
constexpr int32_t kStdViewGap = 4;
// The flag of a placement whose window is made maximised.
constexpr uint32_t kPlaceMaximised = 1;
// The view kind a view takes after its standard views are opened.
constexpr int32_t kZoomStandard = 1;

bool PointIn(const RECT& r, int64_t x, int64_t y)
{
    IMObject* svc = pgp[hServices];
    if (!svc || x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
        return false;
    MSGS_SvcPtInRect m{int32_t(x), int32_t(y), &r};
    return MsgBool(svc->Msg(MSG_SvcPtInRect, &m));
}

// Moves the span [pos, pos + size) inside [low, high] as far as it goes,
// then cuts it at high; the arithmetic is 64-bit so that no placement can
// overflow.
void FitSpan(int64_t& pos, int64_t& end, int64_t low, int64_t high)
{
    if (end > high) {
        pos -= end - high;
        end = high;
    }
    if (low > pos) {
        end += low - pos;
        pos = low;
    }
    if (end > high)
        end = high;
}

IWindow* MakeDocWinAt(WINTYPE kind, const WINPLACE& p, bool maximised, IMObject* doc)
{
    IWindow* w = MakeWindow(kind, nullptr, p.x, p.y, p.width, p.height, true, maximised);
    if (w)
        w->Msg(MSG_CtlSetDoc, doc);
    return w;
}

} // namespace

bool CDocMgr::PlacementOf(IMObject* control, WINPLACE* out)
{
    if (!control || !out)
        return false;
    IMObject* window = AsObj(control->Msg(MSG_CtlWindow, nullptr));
    if (!window)
        return false;
    *out = WINPLACE{};
    int32_t rect[4] = {};
    if (window->Msg(MSG_WinGetRect, rect)) {
        out->x = rect[0];
        out->y = rect[1];
        out->width = rect[2];
        out->height = rect[3];
        return true;
    }
    const auto* dev = static_cast<const DEVICE*>(window->Msg(MSG_ImgGetDevice, nullptr));
    if (dev) {
        out->width = Clamp32(int64_t(dev->rect.right) - dev->rect.left + 1);
        out->height = Clamp32(int64_t(dev->rect.bottom) - dev->rect.top + 1);
    }
    tagPOINT origin{0, 0};
    if (IMObject* wm = pgp[hWinMgr]) {
        MSGS_WinMgrMapPoint map{window, &origin};
        wm->Msg(MSG_WinMgrClientToScreen, &map);
    }
    out->x = origin.x;
    out->y = origin.y;
    return true;
}

void* CDocMgr::OnDefaultWinRect(MSGP)
{
    MPARMPTR(WINPLACE*, out);
    tagPOINT mouse{0, 0};
    if (IMObject* wm = pgp[hWinMgr]) {
        MSGS_WinMgrMousePos m{nullptr, &mouse};
        wm->Msg(MSG_WinMgrGetMousePos, &m);
    }
    if (out) {
        *out = WINPLACE{0, Clamp32(int64_t(mouse.x) - kDefaultWidth / 2), Clamp32(int64_t(mouse.y) - kDefaultHeight / 2),
                        kDefaultWidth, kDefaultHeight, 0};
        OnFitWinRect(out);
    }
    return MRTNVAL(m_suppressWindows ? 1 : 0);
}

void* CDocMgr::OnFitWinRect(MSGP)
{
    MPARMPTR(WINPLACE*, p);
    IMObject* wm = pgp[hWinMgr];
    if (!p || !wm)
        return IM_RTN_NOTHING;
    RECT* mons = nullptr;
    const int32_t count = MsgI32(wm->Msg(MSG_WinMgrGetMonitorRect, &mons));
    if (count <= 0 || !mons)
        return IM_RTN_NOTHING;

    int64_t x = p->x;
    int64_t y = p->y;
    const int64_t w = p->width;
    const int64_t h = p->height;
    const RECT* mon = nullptr;
    for (int32_t i = 0; i < count && !mon; ++i) {
        if (PointIn(mons[i], x, y))
            mon = &mons[i];
    }
    const int64_t cx = x + w / 2;
    const int64_t cy = y + h / 2;
    for (int32_t i = 0; i < count && !mon; ++i) {
        if (PointIn(mons[i], cx, cy))
            mon = &mons[i];
    }
    if (!mon) {
        // Off every monitor: onto the first one. The far edges follow the
        // moved corner, so the size survives the move.
        mon = &mons[0];
        x = kOffscreenCorner;
        y = kOffscreenCorner;
    }
    int64_t r = x + w;
    int64_t b = y + h;
    FitSpan(x, r, mon->left, mon->right);
    FitSpan(y, b, mon->top, mon->bottom);
    p->x = Clamp32(x);
    p->y = Clamp32(y);
    p->width = Clamp32(r - x);
    p->height = Clamp32(b - y);
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnGetWinRect(MSGP)
{
    MPARMPTR(const MSGS_DMgrGetWinRect*, req);
    if (req && req->out && !PlacementOf(req->control, req->out))
        *req->out = WINPLACE{};
    return IM_RTN_NOTHING;
}

void* CDocMgr::OnMakeDocWindow(MSGP)
{
    MPARMPTR(const MSGS_DMgrMakeDocWindow*, req);
    if (!req)
        return IM_RTN_NULL;
    WINPLACE place{};
    if (req->placement) {
        place = *req->placement;
    } else if (OnDefaultWinRect(&place)) {
        return IM_RTN_NULL;
    }
    OnFitWinRect(&place);
    return MakeDocWinAt(WT_DOCUMENT, place, (place.flags & kPlaceMaximised) != 0, req->document);
}

void* CDocMgr::OnMakeWindowAtMouse(MSGP)
{
    MPARMPTR(const MSGS_DMgrMakeWindowAtMouse*, req);
    if (!req)
        return IM_RTN_NULL;
    WINPLACE place{0, 0, 0, req->width, req->height, 0};
    IMObject* wm = pgp[hWinMgr];
    if (const auto* pkt = wm ? static_cast<const MOUSEPKT*>(wm->Msg(MSG_WinMgrGetMousePkt, nullptr)) : nullptr) {
        place.x = pkt->sx;
        place.y = pkt->sy;
    }
    OnFitWinRect(&place);
    return MakeDocWinAt(WT_FLOATING, place, false, req->document);
}

void* CDocMgr::OnStdViews(MSGP)
{
    IMObject* view = AsObj(MPPTR);
    IMObject* doc = view ? AsObj(view->Msg(MSG_ViewGetDoc, nullptr)) : nullptr;
    if (!doc || !doc->Msg(MSG_DocIsDoc, nullptr))
        return IM_RTN_NOTHING;
    IMObject* canvas = AsObj(view->Msg(MSG_ViewGetCanvas, nullptr));
    WINPLACE base{};
    if (!PlacementOf(canvas, &base))
        return IM_RTN_NOTHING;
    const int32_t dx = Clamp32(int64_t(base.width) + kStdViewGap);
    const int32_t dy = Clamp32(int64_t(base.height) + kStdViewGap);
    struct Step {
        int32_t dx;
        int32_t dy;
        uint32_t kind;
    };
    const Step steps[] = {{dx, 0, DVK_STDRIGHT}, {0, dy, DVK_STDBELOW}, {dx, dy, DVK_STDDIAG}};
    for (const Step& s : steps) {
        WINPLACE p = base;
        p.x = Clamp32(int64_t(p.x) + s.dx);
        p.y = Clamp32(int64_t(p.y) + s.dy);
        MSGS_DocShowView show{&p, s.kind, nullptr};
        doc->Msg(MSG_DocShowView, &show);
    }
    MSGS_ViewZoom zoom{kZoomStandard, 0, 0};
    view->Msg(MSG_ViewZoom, &zoom);
    return IM_RTN_NOTHING;
}
