// One-pixel lines and the outlines built from them. Every pixel goes through
// the pixel writer; the walks only skip the steps that fall outside the image,
// where the writer would neither write nor count a dot, so a line of any
// length costs no more than the part of it that can be seen.
#include "render/CDrawI.h"

#include <algorithm>
#include <cstdlib>

#include "panekit/session/ISessionMgr.h"
#include "render/CClipRgn.h"
#include "render/PixelOps.h"
#include "render/StepRange.h"

using namespace steprange;

namespace {

// The 16.16 accumulator of anti-aliased lines.
constexpr int64_t kFixedOne = 0x10000;
constexpr int64_t kFixedMask = 0xFFFF;
// Mostly vertical anti-aliased lines start their accumulator half a step in.
constexpr int64_t kFixedHalf = 0x7FFF;

// Palette page 0 entries 28 to 31: the user-interface colours of the frames,
// from the darkest edge to the light face.
constexpr uint32_t kFrameDarkShadow = 28;
constexpr uint32_t kFrameShadow = 29;
constexpr uint32_t kFrameHighlight = 30;
constexpr uint32_t kFrameLight = 31;

// The rings of one bevelled frame style: outer left and top, outer right and
// bottom, then the inner pair one pixel inside when there are two rings.
struct FrameStyle {
    int32_t style;
    uint8_t rings;
    uint32_t outerLeftTop, outerRightBottom, innerLeftTop, innerRightBottom;
};

constexpr FrameStyle kFrameStyles[] = {
    {2, 2, kFrameDarkShadow, kFrameLight, kFrameLight, kFrameDarkShadow},
    {3, 2, kFrameHighlight, kFrameDarkShadow, kFrameDarkShadow, kFrameHighlight},
    {4, 2, kFrameShadow, kFrameLight, kFrameDarkShadow, kFrameHighlight},
    {5, 2, kFrameHighlight, kFrameDarkShadow, kFrameLight, kFrameShadow},
    {6, 1, kFrameDarkShadow, kFrameLight, 0, 0},
    {7, 1, kFrameLight, kFrameDarkShadow, 0, 0},
    {8, 2, kFrameHighlight, kFrameHighlight, kFrameShadow, kFrameShadow},
    {9, 2, kFrameLight, kFrameLight, kFrameLight, kFrameLight},
};
constexpr FrameStyle kPlainFrame{0, 1, kFrameLight, kFrameLight, 0, 0};

// A line in the frame of its major axis u and minor axis v: start, step
// signs, memory steps and the walk's window along each (inclusive).
struct LineAxes {
    int64_t u0, v0;
    int32_t us, vs;
    int64_t uMem, vMem;
    int64_t uLo, uHi, vLo, vHi;
};

template <bool XMajor, class Window>
LineAxes AxesOf(int64_t x, int64_t y, int32_t xStep, int32_t yStep, int64_t rowStep, const Window& w)
{
    return XMajor ? LineAxes{x, y, xStep, yStep, xStep, rowStep, w.left, w.right, w.top, w.bottom}
                  : LineAxes{y, x, yStep, xStep, rowStep, xStep, w.top, w.bottom, w.left, w.right};
}

const FrameStyle& FrameStyleOf(int32_t style)
{
    for (const FrameStyle& s : kFrameStyles)
        if (s.style == style)
            return s;
    return kPlainFrame;
}

}  // namespace

// The session's switch is read for every line, so that turning it off
// reaches the next line drawn. The session manager keeps its settings in one
// record for its whole life and writes changes into it, so the renderer asks
// for the record's address once per session manager and then reads the
// switch straight from it: no message per line. Without a session manager
// the setting has its default, on.
bool CDrawI::LineMayAntiAlias() const
{
    if (!m_antiAlias || m_dashPeriod != 0)
        return false;
    const SESSIONDATA* data = SessionRecord();
    return !data || data->antialiasing != 0;
}

const SESSIONDATA* CDrawI::SessionRecord() const
{
    IMObject* session = pgp[hSessionMgr];
    if (session != m_sessionMgr) {
        m_sessionMgr = session;
        m_sessionData = session ? static_cast<const SESSIONDATA*>(session->Msg(MSG_SessGetData, nullptr)) : nullptr;
    }
    return m_sessionData;
}

int64_t CDrawI::OffsetOf(int64_t x, int64_t y) const
{
    return (int64_t(m_bits.height) - 1 - y) * m_stride + x;
}

// Where and how a walk puts its pixels. A plain writer stores an opaque
// source at once or only blends, so the clip and the dots need no asking;
// a clip of rectangles only (a control drawing inside its own) admits
// exactly the pixels of their intersection, so a walk that keeps to it
// puts its pixels as plainly. Otherwise every pixel of the image goes
// through the whole writer.
CDrawI::LineWindow CDrawI::WindowFor(bool coverageVaries) const
{
    LineWindow w{0, 0, int64_t(m_bits.width) - 1, int64_t(m_bits.height) - 1, LinePut::Full};
    RECT clip;
    if (!WriterIsPlainButClip() || !m_clip->RectOnly(&clip))
        return w;
    w.left = std::max<int64_t>(w.left, clip.left);
    w.top = std::max<int64_t>(w.top, clip.top);
    w.right = std::min<int64_t>(w.right, clip.right);
    w.bottom = std::min<int64_t>(w.bottom, clip.bottom);
    const bool stores = (*m_source >> 24) == pixelops::kOpaque || m_copyMode;
    w.how = !coverageVaries && stores ? LinePut::Store : LinePut::Plain;
    return w;
}

// The pixel at (x, y), known to lie in the image, off words from the first.
inline void CDrawI::PutInside(int64_t x, int64_t y, int64_t off, LinePut how)
{
    switch (how) {
    case LinePut::Store: StorePixel(m_bits.pixels + off, *m_source); return;
    case LinePut::Plain: WritePlain(m_bits.pixels + off, *m_source); return;
    case LinePut::Full: break;
    }
    m_curX = int32_t(x);
    m_curY = int32_t(y);
    m_curPixel = m_bits.pixels + off;
    WritePixel();
}

// The pixel at (x, y) when it lies in the walk's window.
inline void CDrawI::PlotAt(int64_t x, int64_t y, int64_t off, const LineWindow& window)
{
    if (x >= window.left && x <= window.right && y >= window.top && y <= window.bottom)
        PutInside(x, y, off, window.how);
}

// count pixels from (x, y) stepping (sx, sy), each -1, 0 or +1.
void CDrawI::Run(int64_t x, int64_t y, int32_t sx, int32_t sy, int64_t count)
{
    if (count <= 0 || !m_bits.pixels)
        return;
    const LineWindow w = WindowFor(false);
    StepRange k{0, count - 1};
    k = Intersect(k, sx != 0 ? Within(x, sx, w.left, w.right) : (x >= w.left && x <= w.right ? kAllSteps : kNoSteps));
    k = Intersect(k, sy != 0 ? Within(y, sy, w.top, w.bottom) : (y >= w.top && y <= w.bottom ? kAllSteps : kNoSteps));
    if (k.first > k.last)
        return;
    const int64_t mem = sx - int64_t(sy) * m_stride;
    int64_t cx = x + sx * k.first;
    int64_t cy = y + sy * k.first;
    int64_t off = OffsetOf(cx, cy);
    const LinePut how = w.how;
    for (int64_t i = k.first;; ++i) {
        PutInside(cx, cy, off, how);
        if (i == k.last)
            break;
        cx += sx;
        cy += sy;
        off += mem;
    }
}

// Bresenham along the major axis (x when XMajor): major + 1 pixels from
// (x, y), the last one the end point. After k steps the error term is
// e0 + k * minor - m * major with m = floor((e0 - minor + major + k * minor)
// / major) minor steps made, which lets the walk start where the line
// enters the image.
template <bool XMajor>
void CDrawI::LineBresenham(int64_t x, int64_t y, int64_t major, int64_t minor)
{
    const LineWindow w = WindowFor(false);
    const auto [u0, v0, us, vs, uMem, vMem, uLo, uHi, vLo, vHi] =
        AxesOf<XMajor>(x, y, m_xStep, m_yStep, m_rowStep, w);

    const int64_t e0 = (minor - major) >> 1;
    const i128 c = i128(e0) - minor + major;
    StepRange k = Intersect({0, major}, Within(u0, us, uLo, uHi));
    k = Intersect(k, MinorWithin(v0, vs, vLo, vHi, c, minor, major));
    if (k.first > k.last)
        return;

    const i128 start = c + i128(k.first) * minor;
    const int64_t m = int64_t(FloorDiv(start, major));
    int64_t e = int64_t(i128(e0) + i128(k.first) * minor - i128(m) * major);
    int64_t u = u0 + us * k.first;
    int64_t v = v0 + vs * m;
    int64_t off = XMajor ? OffsetOf(u, v) : OffsetOf(v, u);
    for (int64_t i = k.first;; ++i) {
        PutInside(XMajor ? u : v, XMajor ? v : u, off, w.how);
        if (i == k.last)
            break;
        if (e >= 0) {
            v += vs;
            off += vMem;
            e -= major;
        }
        e += minor;
        u += us;
        off += uMem;
    }
}

// The 16.16 anti-aliased line along the major axis: both end points at full
// strength and, between them, a pair of pixels per step whose coverages add
// up to 255. After k steps the accumulator holds c + k * g, its high part
// being the minor steps made.
template <bool XMajor>
void CDrawI::LineAntiAliased(int64_t x, int64_t y, int64_t major, int64_t minor, uint32_t& source)
{
    const LineWindow how = WindowFor(true);
    const auto [u0, v0, us, vs, uMem, vMem, uLo, uHi, vLo, vHi] =
        AxesOf<XMajor>(x, y, m_xStep, m_yStep, m_rowStep, how);
    const uint32_t colour = source & 0xFFFFFFu;

    PlotAt(x, y, OffsetOf(x, y), how);
    const int64_t g = (minor << 16) / major;
    const int64_t c = XMajor ? 0 : kFixedHalf;
    // The pair's second pixel lies one minor step further, so a step is
    // kept while either pixel can be in the window.
    StepRange k = Intersect({1, major - 1}, Within(u0, us, uLo, uHi));
    k = Intersect(k, MinorWithin(v0, vs, vLo - 1, vHi + 1, c, g, kFixedOne));
    if (k.first <= k.last) {
        const int64_t acc = c + k.first * g;
        int64_t f = acc & kFixedMask;
        int64_t u = u0 + us * k.first;
        int64_t v = v0 + vs * (acc >> 16);
        int64_t off = XMajor ? OffsetOf(u, v) : OffsetOf(v, u);
        for (int64_t i = k.first;; ++i) {
            const uint32_t cover = uint32_t(f >> 8);
            source = colour | ((pixelops::kOpaque - cover) << 24);
            if (XMajor) {
                PlotAt(u, v, off, how);
                source = colour | (cover << 24);
                PlotAt(u, v + vs, off + vMem, how);
            } else {
                PlotAt(v, u, off, how);
                source = colour | (cover << 24);
                PlotAt(v + vs, u, off + vMem, how);
            }
            if (i == k.last)
                break;
            f += g;
            if (f > kFixedMask) {
                f &= kFixedMask;
                v += vs;
                off += vMem;
            }
            u += us;
            off += uMem;
        }
    }
    source = colour | (pixelops::kOpaque << 24);
    const int64_t xEnd = x + m_xStep * (XMajor ? major : minor);
    const int64_t yEnd = y + m_yStep * (XMajor ? minor : major);
    PlotAt(xEnd, yEnd, OffsetOf(xEnd, yEnd), how);
}

void CDrawI::WalkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    uint32_t source = m_linePixel;   // its alpha byte carries the coverage
    if ((source >> 24) == 0 || !m_bits.pixels)
        return;
    const bool aa = (source >> 24) == pixelops::kOpaque && LineMayAntiAlias();
    const int64_t dx = std::llabs(int64_t(x2) - x1);
    const int64_t dy = std::llabs(int64_t(y2) - y1);
    m_xStep = x2 >= x1 ? 1 : -1;
    m_yStep = y2 >= y1 ? 1 : -1;
    m_rowStep = m_yStep > 0 ? -m_stride : m_stride;
    const SourceScope scope(*this, &source);
    if (dy < dx) {
        if (dy == 0)
            Run(x1, y1, m_xStep, 0, dx);
        else if (aa)
            LineAntiAliased<true>(x1, y1, dx, dy, source);
        else
            LineBresenham<true>(x1, y1, dx, dy);
    } else if (dy == dx) {
        Run(x1, y1, m_xStep, m_yStep, std::max<int64_t>(dx, 1));
    } else {
        if (dx == 0)
            Run(x1, y1, 0, m_yStep, dy);
        else if (aa)
            LineAntiAliased<false>(x1, y1, dy, dx, source);
        else
            LineBresenham<false>(x1, y1, dy, dx);
    }
}

void* CDrawI::OnLine(MSGP)
{
    MPARMPTR(const MSGS_DrawLine*, m);
    if (m)
        WalkLine(m->x1, m->y1, m->x2, m->y2);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnCrossHair(MSGP)
{
    MPARMPTR(const tagPOINT*, p);
    if (!p)
        return IM_RTN_NOTHING;
    WalkLine(0, p->y, int32_t(m_bits.width), p->y);
    WalkLine(p->x, 0, p->x, int32_t(m_bits.height));
    return IM_RTN_NOTHING;
}

// Right along the top, down the right side, left along the bottom and up the
// left side, each leaving out its last pixel, so that the dotted pattern
// runs on around the corners.
void CDrawI::OutlineWalk(int64_t l, int64_t t, int64_t r, int64_t b)
{
    int64_t x = l;
    if (l < r) {
        Run(l, t, 1, 0, r - l);
        x = r;
    }
    if (t < b)
        Run(x, t, 0, 1, b - t);
    if (r > l)
        Run(r, b, -1, 0, r - l);
    if (b > t)
        Run(l, b, 0, -1, b - t);
}

void* CDrawI::OnRect(MSGP)
{
    MPARMPTR(const RECT*, r);
    if (!r)
        return IM_RTN_NOTHING;
    m_source = &m_linePixel;
    OutlineWalk(r->left, r->top, r->right, r->bottom);
    return IM_RTN_NOTHING;
}

// Rings that lie wholly around the image, or wholly beside it, show nothing
// and are passed over; once the rings have shrunk to nothing or left the
// image, no further ring can show either.
void* CDrawI::OnRects(MSGP)
{
    MPARMPTR(const MSGS_DrawRects*, m);
    if (!m || !m->rects || m->n <= 0)
        return IM_RTN_NOTHING;
    const RECT& r = *m->rects;
    const int64_t w = m_bits.width;
    const int64_t h = m_bits.height;
    m_source = &m_linePixel;
    const int64_t first = std::max<int64_t>(
        0, std::min({-int64_t(r.left), int64_t(r.right) - (w - 1), -int64_t(r.top), int64_t(r.bottom) - (h - 1)}));
    for (int64_t k = first; k < m->n; ++k) {
        const int64_t l = r.left + k;
        const int64_t t = r.top + k;
        const int64_t rr = r.right - k;
        const int64_t b = r.bottom - k;
        if ((l >= rr && t >= b) || l >= w || t >= h || rr < 0 || b < 0)
            break;
        OutlineWalk(l, t, rr, b);
    }
    return IM_RTN_NOTHING;
}

// One ring: leftTop up the left side and along the top, rightBottom down the
// right side and back along the bottom; every pixel once.
void CDrawI::FrameRing(const RECT& r, uint32_t leftTop, uint32_t rightBottom)
{
    const int64_t l = r.left, t = r.top, rr = r.right, b = r.bottom;
    uint32_t source = leftTop;
    const SourceScope scope(*this, &source);
    Run(l, b - 1, 0, -1, b - t - 1);
    Run(l, t, 1, 0, rr - l);
    source = rightBottom;
    Run(rr, t, 0, 1, b - t);
    Run(rr, b, -1, 0, rr - l + 1);
}

void* CDrawI::OnFrame(MSGP)
{
    MPARMPTR(const MSGS_DrawFrame*, m);
    if (!m || !m->rect)
        return IM_RTN_NOTHING;
    RECT r = *m->rect;
    OrderRect(&r);
    const FrameStyle& s = FrameStyleOf(m->style);
    FrameRing(r, ResolvePixel(s.outerLeftTop), ResolvePixel(s.outerRightBottom));
    if (s.rings == 2 && r.left < INT32_MAX && r.top < INT32_MAX && r.right > INT32_MIN && r.bottom > INT32_MIN) {
        const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        FrameRing(inner, ResolvePixel(s.innerLeftTop), ResolvePixel(s.innerRightBottom));
    }
    return IM_RTN_NOTHING;
}

// Each side at its full length, so every corner is written twice.
void* CDrawI::OnRect4Colors(MSGP)
{
    MPARMPTR(const MSGS_DrawRect4Colors*, m);
    if (!m || !m->rect)
        return IM_RTN_NOTHING;
    RECT r = *m->rect;
    OrderRect(&r);
    const int64_t l = r.left, t = r.top, rr = r.right, b = r.bottom;
    uint32_t source = ResolvePixel(m->left);
    const SourceScope scope(*this, &source);
    Run(l, b, 0, -1, b - t + 1);
    source = ResolvePixel(m->top);
    Run(l, t, 1, 0, rr - l + 1);
    source = ResolvePixel(m->right);
    Run(rr, t, 0, 1, b - t + 1);
    source = ResolvePixel(m->bottom);
    Run(rr, b, -1, 0, rr - l + 1);
    return IM_RTN_NOTHING;
}

void CDrawI::WalkPolyline(const tagPOINT* pts, int32_t n)
{
    for (int32_t i = 0; i + 1 < n; ++i)
        WalkLine(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
}

void* CDrawI::OnPolyline(MSGP)
{
    MPARMPTR(const MSGS_DrawPolyline*, m);
    if (m && m->pts)
        WalkPolyline(m->pts, m->n);
    return IM_RTN_NOTHING;
}

// A count below 1 would leave the walk through the points without a sound
// next start, so it ends the drawing.
void* CDrawI::OnPolyPolyline(MSGP)
{
    MPARMPTR(const MSGS_DrawPolyPolygon*, m);
    if (!m || !m->pts || !m->counts)
        return IM_RTN_NOTHING;
    const tagPOINT* pts = m->pts;
    for (int32_t k = 0; k < m->n; ++k) {
        const int32_t count = m->counts[k];
        if (count < 1)
            break;
        WalkPolyline(pts, count);
        pts += count;
    }
    return IM_RTN_NOTHING;
}
