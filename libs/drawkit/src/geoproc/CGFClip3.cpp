#include "geoproc/CGFClip3.h"

#include <cassert>
#include <initializer_list>
#include <new>

#include "basekit/geometry/GeomBasic.h"
#include "basekit/system/ISystem.h"

namespace {

constexpr uint32_t kFreeEnd = FCV_START | FCV_END;
// The least distance a candidate end must beat to be taken.
constexpr double kFarAway = 1e200;
// How far above the searching end, in vertex order, the node of an end, and
// the nodes and records of the ends it links to, are asked for: the ends
// come in no order in the plane, so each join would otherwise wait for
// memory once the ends outgrow the core's cache.
constexpr uint32_t kLinksAhead = 16;
constexpr uint32_t kLinkedAhead = 8;
// Indexes are 32-bit: a block never holds more records than this.
constexpr uint64_t kMaxVertices = 1u << 28;

} // namespace

IGFClip3* MakeGFClip3(IGeoProc* output)
{
    auto* clip = new (std::nothrow) CGFClip3(output);
    if (clip && !clip->IsUsable()) {
        clip->Release();
        return nullptr;
    }
    return clip;
}

CGFClip3::CGFClip3(IGeoProc* output)
    : m_vertices(static_cast<GFCLIPVERTEX*>(SysAlloc(kGFClipInitialVertices * sizeof(GFCLIPVERTEX)))),
      m_output(output)
{
    if (m_vertices) {
        m_capacity = kGFClipInitialVertices;
        m_bytes = size_t(m_capacity) * sizeof(GFCLIPVERTEX);
    }
}

CGFClip3::~CGFClip3()
{
    if (m_vertices)
        SysFree(m_vertices);
}

void* CGFClip3::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GPFClipAddRing2: return OnAdd(MPPTR, false, true);
    case MSG_GPFClipAddRing3: return OnAdd(MPPTR, true, true);
    case MSG_GPFClipAddChain2: return OnAdd(MPPTR, false, false);
    case MSG_GPFClipAddChain3: return OnAdd(MPPTR, true, false);
    case MSG_GPFClipReset: return OnReset();
    case MSG_GPFClipRelink: return OnRelink();
    case MSG_GPFClipAfterRelink: return IM_RTN_NOTHING;
    case MSG_GPFClipOutline: return OnOutline();
    case MSG_GPFClipFill: return OnFill();
    case MSG_GPFClipFeedPoints: return OnFeedPoints(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// Grows in whole steps of 1024 records; a block that cannot grow keeps what
// it has and the piece is dropped.
bool CGFClip3::Reserve(uint32_t n)
{
    uint64_t need = uint64_t(m_count) + n;
    if (need <= m_capacity)
        return true;
    if (need > kMaxVertices)
        return false;
    uint64_t extra = ((need - m_capacity - 1) & ~uint64_t(kGFClipGrowVertices - 1)) + kGFClipGrowVertices;
    uint64_t capacity = m_capacity + extra;
    size_t bytes = size_t(capacity) * sizeof(GFCLIPVERTEX);
    auto* grown = static_cast<GFCLIPVERTEX*>(SysRealloc(m_vertices, bytes));
    if (!grown)
        return false;
    m_vertices = grown;
    m_capacity = static_cast<uint32_t>(capacity);
    m_bytes = bytes;
    return true;
}

void* CGFClip3::OnAdd(MSGP, bool threeD, bool ring)
{
    MPARMPTR(MSGS_GPFillRing*, pmsg);
    uint32_t n = pmsg->n;
    if (n == 0 || !pmsg->points || !Reserve(n))
        return IM_RTN_NOTHING;
    uint32_t first = m_count;
    for (uint32_t k = 0; k < n; ++k) {
        GFCLIPVERTEX& v = m_vertices[first + k];
        if (threeD) {
            const GPOINT3D& p = static_cast<const GPOINT3D*>(pmsg->points)[k];
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
        } else {
            const GPOINT2D& p = static_cast<const GPOINT2D*>(pmsg->points)[k];
            v.x = p.x;
            v.y = p.y;
            v.z = 0.0;
        }
        v.next = first + k + 1;
        v.prev = first + k - 1;
        v.flags = FCV_VISIBLE;
    }
    uint32_t last = first + n - 1;
    m_vertices[last].next = first;
    m_vertices[first].prev = last;
    if (ring) {
        m_vertices[first].flags |= FCV_RING;
    } else {
        m_vertices[first].flags |= FCV_START;
        m_vertices[last].flags |= FCV_END;
        m_openChains = 1;
    }
    m_count += n;
    return IM_RTN_NOTHING;
}

void* CGFClip3::OnReset()
{
    m_count = 0;
    m_openChains = 0;
    return IM_RTN_NOTHING;
}

// --- relinking ----------------------------------------------------------------------

// Greedy joins: the lowest free end with its nearest free end, again and
// again. The free ends never move and only ever leave, so the lowest one is
// found by a cursor that only advances, and the nearest through a grid over
// the ends (a scan of them all when they cannot be gridded): linear in the
// number of ends for ends spread over the plane.
void* CGFClip3::OnRelink()
{
    if (m_openChains != 1 || m_count == 0)
        return IM_RTN_NOTHING;
    FreeEndGrid& ends = m_grid;
    ChainLinks& links = m_links;
    ends.Build(m_vertices, m_count, kFreeEnd);
    links.Start(m_count, ends);
    const uint32_t n = ends.Size();
    uint32_t k = 0;
    // Every pass closes or merges one chain, so there are never more passes
    // than ends.
    for (uint32_t pass = 0; pass <= n; ++pass) {
        while (k < n && !(ends.Flags(ends.InVertexOrder(k)) & kFreeEnd))
            ++k;
        if (k == n)
            break;
        ends.Prefetch(k);
        if (k + kLinksAhead < n)
            links.PrefetchNode(ends.InVertexOrder(k + kLinksAhead));
        if (k + kLinkedAhead < n) {
            const uint32_t e = ends.InVertexOrder(k + kLinkedAhead);
            for (uint32_t w : {links.LinkA(e), links.LinkB(e)}) {
                if (!(w & ChainLinks::kInner)) {
                    links.PrefetchNode(w);
                    ends.PrefetchEnd(w);
                }
            }
        }
        const uint32_t i = ends.InVertexOrder(k);
        const uint32_t j = ends.Nearest(i, kFarAway);
        if (j == n)
            break;
        Join(i, j);
    }
    links.Finish(m_vertices, ends);
    m_openChains = 0;
    return IM_RTN_NOTHING;
}

// Joins the free ends i and j (as the grid names them): closes their chain
// when they are its two ends, else links the two chains into one, turning
// j's round first when both ends are starts or both are ends.
void CGFClip3::Join(uint32_t i, uint32_t j)
{
    FreeEndGrid& ends = m_grid;
    ChainLinks& links = m_links;
    assert(i != j && (ends.Flags(i) & kFreeEnd) && (ends.Flags(j) & kFreeEnd));
    // The two free ends of one chain: close it.
    if (links.Prev(i) == j) {
        links.SetNext(j, i);
        ends.SetFlags(i, (ends.Flags(i) & ~kFreeEnd) | FCV_RING);
        ends.SetFlags(j, ends.Flags(j) & ~kFreeEnd);
        return;
    }
    if (links.Prev(j) == i) {
        links.SetNext(i, j);
        ends.SetFlags(i, (ends.Flags(i) & ~kFreeEnd) | FCV_RING);
        ends.SetFlags(j, ends.Flags(j) & ~kFreeEnd);
        return;
    }
    // Two starts or two ends: j's chain turns round first, its two free
    // ends trading their marks. A vertex that is both (a chain of one)
    // always matches one of the joins below.
    const bool iStart = ends.Flags(i) & FCV_START, iEnd = ends.Flags(i) & FCV_END;
    bool jStart = ends.Flags(j) & FCV_START, jEnd = ends.Flags(j) & FCV_END;
    if (!((iStart && jEnd) || (iEnd && jStart))) {
        const uint32_t other = jStart ? links.Prev(j) : links.Next(j);
        assert(!(other & ChainLinks::kInner));
        links.Turn(j);
        for (uint32_t w : {j, other}) {
            if (ends.Flags(w) & kFreeEnd)
                ends.SetFlags(w, ends.Flags(w) ^ kFreeEnd);
            if (other == j)
                break;
        }
        jStart = ends.Flags(j) & FCV_START;
        jEnd = ends.Flags(j) & FCV_END;
    }
    // The chains' other ends are free ends too, so every link touched here
    // names an end.
    if (iStart && jEnd) {
        const uint32_t ei = links.Prev(i);
        const uint32_t sj = links.Next(j);
        assert(!((ei | sj) & ChainLinks::kInner));
        links.SetPrev(i, j);
        links.SetNext(j, i);
        links.SetNext(ei, sj);
        links.SetPrev(sj, ei);
        for (uint32_t w : {i, j, ei, sj})
            ends.SetFlags(w, ends.Flags(w) & ~kFreeEnd);
        ends.SetFlags(sj, ends.Flags(sj) | FCV_START);
        ends.SetFlags(ei, ends.Flags(ei) | FCV_END);
    } else {
        const uint32_t si = links.Next(i);
        const uint32_t ej = links.Prev(j);
        assert(!((si | ej) & ChainLinks::kInner));
        links.SetNext(i, j);
        links.SetPrev(j, i);
        links.SetPrev(si, ej);
        links.SetNext(ej, si);
        for (uint32_t w : {i, j, si, ej})
            ends.SetFlags(w, ends.Flags(w) & ~kFreeEnd);
        ends.SetFlags(ej, ends.Flags(ej) | FCV_END);
        ends.SetFlags(si, ends.Flags(si) | FCV_START);
    }
    links.Merge(i, j);
}

// --- output -------------------------------------------------------------------------

void* CGFClip3::OnOutline()
{
    if (m_count == 0 || MsgU32(m_output->Msg(MSG_GPGetLineColor, nullptr)) == 0)
        return IM_RTN_NOTHING;
    for (uint32_t r = 0; r < m_count; ++r) {
        if (!(m_vertices[r].flags & FCV_RING))
            continue;
        uint32_t v = r;
        // A ring never holds more edges than there are vertices.
        for (uint32_t steps = 0; steps < m_count; ++steps) {
            const GFCLIPVERTEX& a = m_vertices[v];
            const GFCLIPVERTEX& b = m_vertices[a.next];
            if ((a.flags & FCV_VISIBLE) && (b.flags & FCV_VISIBLE)) {
                GLINE3D line{{a.x, a.y, a.z}, {b.x, b.y, b.z}};
                m_output->Msg(MSG_GPLine3Pts, &line);
            }
            v = a.next;
            if (v == r)
                break;
        }
    }
    return IM_RTN_NOTHING;
}

void* CGFClip3::OnFill()
{
    if (m_count == 0)
        return IM_RTN_NOTHING;
    m_output->Msg(MSG_GPClearPoints, nullptr);
    for (uint32_t r = 0; r < m_count; ++r) {
        if (!(m_vertices[r].flags & FCV_RING))
            continue;
        uint32_t v = r;
        for (uint32_t steps = 0; steps < m_count; ++steps) {
            const GFCLIPVERTEX& a = m_vertices[v];
            const GFCLIPVERTEX& b = m_vertices[a.next];
            GPOINT3D pa{a.x, a.y, a.z};
            GPOINT3D pb{b.x, b.y, b.z};
            // Repeated points add nothing to a fill.
            if ((a.flags & FCV_VISIBLE) && !DNSame3(&pa, &pb))
                m_output->Msg(MSG_GPAddPoint3, &pa);
            v = a.next;
            if (v == r)
                break;
        }
        GPOINT3D first{m_vertices[r].x, m_vertices[r].y, m_vertices[r].z};
        m_output->Msg(MSG_GPAddPoint3, &first);
        m_output->Msg(MSG_GPAddPoint3, nullptr);
    }
    m_output->Msg(MSG_GPFillPoints, nullptr);
    return IM_RTN_NOTHING;
}

void* CGFClip3::OnFeedPoints(MSGP)
{
    MPARMPTR(double*, out);
    if (m_count == 0)
        return IM_RTN_FALSE;
    bool any = false;
    double minX = 0.0, maxY = 0.0, maxX = 0.0, minY = 0.0;
    for (uint32_t r = 0; r < m_count; ++r) {
        if (!(m_vertices[r].flags & FCV_RING))
            continue;
        uint32_t v = r;
        for (uint32_t steps = 0; steps < m_count; ++steps) {
            const GFCLIPVERTEX& a = m_vertices[v];
            GPOINT3D p{a.x, a.y, a.z};
            m_output->Msg(MSG_GPAddPoint3, &p);
            if (a.flags & FCV_VISIBLE) {
                if (!any) {
                    minX = maxX = a.x;
                    minY = maxY = a.y;
                    any = true;
                } else {
                    minX = a.x < minX ? a.x : minX;
                    maxX = a.x > maxX ? a.x : maxX;
                    minY = a.y < minY ? a.y : minY;
                    maxY = a.y > maxY ? a.y : maxY;
                }
            }
            v = a.next;
            if (v == r)
                break;
        }
    }
    out[0] = minX;
    out[1] = maxY;
    out[2] = maxX;
    out[3] = minY;
    return any ? IM_RTN_TRUE : IM_RTN_FALSE;
}
