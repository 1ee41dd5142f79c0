#include "render/CStencil.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "bit runs read the mask a word at a time");

ISystem* System() { return GPObj<ISystem>(hSystem); }

// Sets or clears bits b0..b1 (both included), whole bytes at a time where
// the stretch covers them.
void SetBits(uint8_t* bits, uint64_t b0, uint64_t b1, bool set)
{
    const uint64_t first = b0 >> 3;
    const uint64_t last = b1 >> 3;
    uint8_t head = uint8_t(0xFFu << (b0 & 7));
    const uint8_t tail = uint8_t(0xFFu >> (7 - (b1 & 7)));
    auto apply = [&](uint64_t at, uint8_t mask) {
        if (set)
            bits[at] |= mask;
        else
            bits[at] &= uint8_t(~mask);
    };
    if (first == last) {
        apply(first, uint8_t(head & tail));
        return;
    }
    apply(first, head);
    std::memset(bits + first + 1, set ? 0xFF : 0, size_t(last - first - 1));
    apply(last, tail);
}

// The first bit index in p..end whose bit equals value, or end + 1.
uint64_t NextBit(const uint8_t* bits, uint64_t p, uint64_t end, bool value)
{
    const uint8_t skip = value ? 0x00 : 0xFF;
    while (p <= end) {
        if ((p & 7) == 0 && p + 7 <= end) {
            if (p + 63 <= end) {
                uint64_t word;
                std::memcpy(&word, bits + (p >> 3), sizeof word);
                if (!value)
                    word = ~word;
                if (word == 0) {
                    p += 64;
                    continue;
                }
                return p + uint64_t(std::countr_zero(word));
            }
            if (bits[p >> 3] == skip) {
                p += 8;
                continue;
            }
        }
        if (bool((bits[p >> 3] >> (p & 7)) & 1) == value)
            return p;
        ++p;
    }
    return end + 1;
}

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

void* CStencil::OnTestPoint(void* parm)
{
    MPARMPTRV(const tagPOINT*, p, parm);
    if (!p)
        return IM_RTN_FALSE;
    return MRTNVAL(TestPoint(p->x, p->y) ? 1 : 0);
}

void CStencil::SetRuns(int32_t y, int32_t x0, int32_t x1, std::vector<StencilRun>& runs) const
{
    x0 = std::max(x0, m_rect.left);
    x1 = std::min(x1, m_rect.right);
    if (y < m_rect.top || y > m_rect.bottom || x0 > x1)
        return;
    const uint64_t row = uint64_t(y - m_rect.top) * uint64_t(m_width) - uint64_t(m_rect.left);
    const uint64_t end = row + uint64_t(x1);
    uint64_t p = row + uint64_t(x0);
    while (p <= end) {
        p = NextBit(m_bits, p, end, true);
        if (p > end)
            break;
        const uint64_t q = NextBit(m_bits, p, end, false);
        runs.push_back(StencilRun{int32_t(p - row), int32_t(q - 1 - row)});
        p = q;
    }
}

// Sets or clears columns x0..x1 of device row y, clipped to the stencil.
void CStencil::SetSpan(int32_t y, int32_t x0, int32_t x1, bool set)
{
    if (y < m_rect.top || y > m_rect.bottom || x1 < m_rect.left || x0 > m_rect.right || x0 > x1)
        return;
    const uint64_t row = uint64_t(y - m_rect.top) * uint64_t(m_width);
    const uint64_t from = uint64_t(std::max(x0, m_rect.left) - m_rect.left);
    const uint64_t to = uint64_t(std::min(x1, m_rect.right) - m_rect.left);
    SetBits(m_bits, row + from, row + to, set);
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

// The non-horizontal edges of one ring (given closed: its last point repeats
// the first). A scanline through an edge's end vertex crosses there only when
// the next non-horizontal edge around the ring runs the other way in y (the
// vertex is a local top or bottom); otherwise that next edge takes the
// crossing at its start. An edge that is the ring's only non-horizontal one
// gives no crossing at its end.
void CStencil::CollectEdges(const tagPOINT* ring, uint32_t count)
{
    if (count < 2)
        return;
    const uint32_t edges = count - 1;
    auto horizontal = [&](uint32_t k) { return ring[k].y == ring[k + 1].y; };
    // next[k]: the first non-horizontal edge after k going round the ring
    // (k itself when it is the only one), found in one backward sweep over
    // the ring walked twice.
    m_nextEdge.assign(edges, UINT32_MAX);
    uint32_t next = UINT32_MAX;
    for (uint64_t t = 2 * uint64_t(edges); t-- > 0;) {
        const uint32_t k = uint32_t(t % edges);
        m_nextEdge[k] = next;
        if (!horizontal(k))
            next = k;
    }
    for (uint32_t i = 0; i < edges; ++i) {
        if (horizontal(i))
            continue;
        const tagPOINT a = ring[i];
        const tagPOINT b = ring[i + 1];
        const uint32_t j = m_nextEdge[i];
        bool endCounts = false;
        if (j != i) {
            const bool falling = a.y > b.y;
            const bool nextFalling = ring[j].y > ring[j + 1].y;
            endCounts = falling != nextFalling;
        }
        m_edges.push_back(Edge{std::min(a.y, b.y), std::max(a.y, b.y), a.x, a.y, b.x, b.y, endCounts});
    }
}

// The crossing of edge e with scanline y: xa + (y - ya) * (xb - xa) /
// (yb - ya), the division truncated toward zero. While the numerator stays
// below 2^52 the quotient in double precision truncates to the same integer
// (its error is below half of 1 / |yb - ya|, the least distance from an
// integer of a quotient that is not one), and it costs a fraction of a
// 64-bit integer division; larger numbers divide in 128 bits.
int32_t CStencil::CrossingX(const Edge& e, int32_t y)
{
    constexpr int64_t kExact = int64_t(1) << 26;
    const int64_t t = int64_t(y) - e.ya;
    const int64_t dx = int64_t(e.xb) - e.xa;
    const int64_t dy = int64_t(e.yb) - e.ya;
    int64_t q;
    if (t > -kExact && t < kExact && dx > -kExact && dx < kExact)
        q = int64_t(double(t * dx) / double(dy));
    else
        q = int64_t(__int128(t) * dx / dy);
    return int32_t(std::clamp<int64_t>(int64_t(e.xa) + q, INT32_MIN, INT32_MAX));
}

// Keeps the active edges in ascending order of their crossings. From one row
// to the next the order changes little, so an insertion sort does it in
// about one pass; where edges cross in great numbers it gives way to a full
// sort.
void CStencil::SortActive()
{
    const size_t n = m_active.size();
    size_t budget = 4 * n + 64;
    for (size_t i = 1; i < n; ++i) {
        const Active a = m_active[i];
        size_t j = i;
        while (j > 0 && m_active[j - 1].x > a.x) {
            m_active[j] = m_active[j - 1];
            --j;
            if (--budget == 0) {
                m_active[j] = a;
                std::sort(m_active.begin(), m_active.end(), [](Active l, Active r) { return l.x < r.x; });
                return;
            }
        }
        m_active[j] = a;
    }
}

// Scanline fill with the even-odd rule: the crossings of each row are paired
// in ascending order and every pair's columns, both ends included, are set or
// cleared. Edges enter the active list at their top row and leave it past
// their bottom row, so each row looks only at the edges it meets.
void CStencil::FillRings(const tagPOINT* pts, const uint32_t* counts, uint32_t rings, bool set)
{
    m_edges.clear();
    const tagPOINT* ring = pts;
    for (uint32_t r = 0; r < rings; ++r) {
        CollectEdges(ring, counts[r]);
        ring += counts[r];
    }
    if (m_edges.empty())
        return;
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge& a, const Edge& b) { return a.ylo < b.ylo; });
    int32_t ymax = INT32_MIN;
    for (const Edge& e : m_edges)
        ymax = std::max(ymax, e.yhi);
    const int32_t first = std::max(m_edges.front().ylo, m_rect.top);
    const int32_t last = std::min(ymax, m_rect.bottom);
    const auto byX = [](Active l, Active r) { return l.x < r.x; };
    m_active.clear();
    size_t entering = 0;
    for (int32_t y = first; y <= last; ++y) {
        // Edges past their bottom leave; the others move to this row.
        size_t kept = 0;
        for (Active a : m_active) {
            const Edge& e = m_edges[a.edge];
            if (e.yhi >= y)
                m_active[kept++] = Active{CrossingX(e, y), a.edge};
        }
        m_active.resize(kept);
        SortActive();
        // Edges that start on this row (or above the first, and reach it)
        // join in order.
        m_entering.clear();
        for (; entering < m_edges.size() && m_edges[entering].ylo <= y; ++entering)
            if (m_edges[entering].yhi >= y)
                m_entering.push_back(Active{CrossingX(m_edges[entering], y), uint32_t(entering)});
        if (!m_entering.empty()) {
            std::sort(m_entering.begin(), m_entering.end(), byX);
            m_merged.resize(m_active.size() + m_entering.size());
            std::merge(m_active.begin(), m_active.end(), m_entering.begin(), m_entering.end(), m_merged.begin(), byX);
            std::swap(m_active, m_merged);
        }
        // The crossings in ascending order, paired; an unpaired last one is
        // dropped.
        bool open = false;
        int32_t from = 0;
        for (Active a : m_active) {
            const Edge& e = m_edges[a.edge];
            if (y == e.yb && !e.endCounts)
                continue;
            if (open)
                SetSpan(y, from, a.x, set);
            else
                from = a.x;
            open = !open;
        }
        if (entering == m_edges.size() && m_active.empty())
            break;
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
