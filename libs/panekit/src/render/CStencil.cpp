#include "render/CStencil.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kInitialCrossings = 1024;

ISystem* System() { return GPObj<ISystem>(hSystem); }

}  // namespace

CStencil* CStencil::Make(const RECT* rect)
{
    if (!rect || !System())
        return nullptr;
    const int64_t w = int64_t(rect->right) - rect->left + 1;
    const int64_t h = int64_t(rect->bottom) - rect->top + 1;
    if (w <= 0 || h <= 0 || !ImgSizeOk(uint64_t(w), uint64_t(h)))
        return nullptr;
    const uint64_t bytes = (uint64_t(w) * uint64_t(h) + 7) / 8;
    auto* bits = static_cast<uint8_t*>(System()->SysAlloc(bytes));
    if (!bits)
        return nullptr;
    std::memset(bits, 0, bytes);
    auto* s = new CStencil();
    s->m_rect = *rect;
    s->m_width = int32_t(w);
    s->m_height = int32_t(h);
    s->m_bits = bits;
    s->m_bytes = uint32_t(bytes);
    s->m_crossings.reserve(kInitialCrossings);
    return s;
}

CStencil::~CStencil()
{
    if (m_bits && System())
        System()->SysFree(m_bits);
}

void* CStencil::Msg(uint32_t id, void* parm)
{
    switch (id) {
    case MSG_DrawClipTestPoint: return OnTestPoint(parm);
    case MSG_DrawClipRect: return OnRect(parm, true);
    case MSG_DrawClipExcludeRect: return OnRect(parm, false);
    case MSG_DrawClipPolygon: return OnPolygon(parm, true);
    case MSG_DrawClipExcludePolygon: return OnPolygon(parm, false);
    case MSG_DrawClipPolyPolygon: return OnPolyPolygon(parm, true);
    case MSG_DrawClipExcludePolyPolygon: return OnPolyPolygon(parm, false);
    case MSG_DrawClipGetBounds: return &m_rect;
    case MSG_StencilFill: return OnFill(parm);
    case MSG_StencilAnd: return OnAnd(parm, false);
    case MSG_StencilAndNot: return OnAnd(parm, true);
    }
    return IM_RTN_IGNORED;
}

bool CStencil::TestPoint(int32_t x, int32_t y) const
{
    if (x < m_rect.left || x > m_rect.right || y < m_rect.top || y > m_rect.bottom)
        return false;
    const uint64_t bit = uint64_t(y - m_rect.top) * uint64_t(m_width) + uint64_t(x - m_rect.left);
    return (m_bits[bit >> 3] >> (bit & 7)) & 1;
}

void* CStencil::OnTestPoint(void* parm)
{
    MPARMPTRV(const tagPOINT*, p, parm);
    if (!p)
        return IM_RTN_FALSE;
    return MRTNVAL(TestPoint(p->x, p->y) ? 1 : 0);
}

// Sets or clears columns x0..x1 of device row y, clipped to the stencil.
void CStencil::SetSpan(int32_t y, int32_t x0, int32_t x1, bool set)
{
    if (y < m_rect.top || y > m_rect.bottom || x1 < m_rect.left || x0 > m_rect.right)
        return;
    const int32_t from = std::max(x0, m_rect.left) - m_rect.left;
    const int32_t to = std::min(x1, m_rect.right) - m_rect.left;
    const uint64_t row = uint64_t(y - m_rect.top) * uint64_t(m_width);
    for (int32_t x = from; x <= to; ++x) {
        const uint64_t bit = row + uint64_t(x);
        const uint8_t mask = uint8_t(1u << (bit & 7));
        if (set)
            m_bits[bit >> 3] |= mask;
        else
            m_bits[bit >> 3] &= uint8_t(~mask);
    }
}

void* CStencil::OnRect(void* parm, bool set)
{
    MPARMPTRV(const RECT*, r, parm);
    if (!r)
        return IM_RTN_NOTHING;
    const int32_t top = std::max(r->top, m_rect.top);
    const int32_t bottom = std::min(r->bottom, m_rect.bottom);
    for (int32_t y = top; y <= bottom; ++y)
        SetSpan(y, r->left, r->right, set);
    return IM_RTN_NOTHING;
}

void* CStencil::OnPolygon(void* parm, bool set)
{
    MPARMPTRV(const MSGS_DrawClipPolygon*, m, parm);
    if (!m || !m->pts || m->n <= 0)
        return IM_RTN_NOTHING;
    const uint32_t count = uint32_t(m->n);
    FillRings(m->pts, &count, 1, set);
    return IM_RTN_NOTHING;
}

void* CStencil::OnPolyPolygon(void* parm, bool set)
{
    MPARMPTRV(const MSGS_DrawClipPolyPolygon*, m, parm);
    if (!m || !m->pts || !m->counts || m->n <= 0)
        return IM_RTN_NOTHING;
    FillRings(m->pts, m->counts, uint32_t(m->n), set);
    return IM_RTN_NOTHING;
}

void* CStencil::OnFill(void* parm)
{
    std::memset(m_bits, parm ? 0xFF : 0, m_bytes);
    return IM_RTN_NOTHING;
}

void* CStencil::OnAnd(void* parm, bool complement)
{
    auto* other = dynamic_cast<CStencil*>(static_cast<IMObject*>(parm));
    if (!other || other->m_width != m_width || other->m_height != m_height)
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < m_bytes; ++i)
        m_bits[i] &= complement ? uint8_t(~other->m_bits[i]) : other->m_bits[i];
    return IM_RTN_NOTHING;
}

// Keeps the table ascending, a new value after any equal ones.
void CStencil::InsertCrossing(int32_t x)
{
    m_crossings.insert(std::upper_bound(m_crossings.begin(), m_crossings.end(), x), x);
}

// The crossings of scanline y with the edges of one ring (given closed: its
// last point repeats the first).
void CStencil::CollectCrossings(int32_t y, const tagPOINT* ring, uint32_t count)
{
    if (count < 2)
        return;
    const uint32_t edges = count - 1;
    for (uint32_t i = 0; i < edges; ++i) {
        const tagPOINT a = ring[i];
        const tagPOINT b = ring[i + 1];
        if (a.y == b.y || y < std::min(a.y, b.y) || y > std::max(a.y, b.y))
            continue;
        if (y == b.y) {
            // Through the end vertex: the next non-horizontal edge takes the
            // crossing when it runs on the same way, else the vertex is a local
            // top or bottom and counts here too.
            uint32_t j = (i + 1) % edges;
            while (j != i && ring[j].y == ring[j + 1].y)
                j = (j + 1) % edges;
            if (j == i)
                continue;
            const bool falling = a.y >= b.y;
            const bool nextFalling = ring[j].y >= ring[j + 1].y;
            if (falling == nextFalling)
                continue;
        }
        const int64_t x = int64_t(a.x) + (int64_t(y) - a.y) * (int64_t(b.x) - a.x) / (int64_t(b.y) - a.y);
        InsertCrossing(int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)));
    }
}

void CStencil::FillRings(const tagPOINT* pts, const uint32_t* counts, uint32_t rings, bool set)
{
    int32_t ymin = INT32_MAX;
    int32_t ymax = INT32_MIN;
    uint64_t total = 0;
    for (uint32_t r = 0; r < rings; ++r)
        total += counts[r];
    for (uint64_t i = 0; i < total; ++i) {
        ymin = std::min(ymin, pts[i].y);
        ymax = std::max(ymax, pts[i].y);
    }
    if (total == 0)
        return;
    const int32_t first = std::max(ymin, m_rect.top);
    const int32_t last = std::min(ymax, m_rect.bottom);
    for (int32_t y = first; y <= last; ++y) {
        m_crossings.clear();
        const tagPOINT* ring = pts;
        for (uint32_t r = 0; r < rings; ++r) {
            CollectCrossings(y, ring, counts[r]);
            ring += counts[r];
        }
        for (size_t k = 0; k + 1 < m_crossings.size(); k += 2)
            SetSpan(y, m_crossings[k], m_crossings[k + 1], set);
    }
}

IStencil* MakeStencilPolyPoly(const RECT* rect, const tagPOINT* pts, const uint32_t* counts, uint32_t rings)
{
    CStencil* s = CStencil::Make(rect);
    if (s && pts && counts)
        s->FillRings(pts, counts, rings, true);
    return s;
}

IStencil* MakeStencilPoly(const RECT* rect, const tagPOINT* pts, uint32_t n)
{
    return MakeStencilPolyPoly(rect, pts, &n, 1);
}
