#include "geoproc/ChainLinks.h"

#include <cassert>
#include <utility>

uint32_t ChainLinks::Encode(uint32_t vertex, const FreeEndGrid& ends) const
{
    const uint32_t e = ends.EndOf(vertex);
    return e == FreeEndGrid::kNone ? (vertex | kInner) : e;
}

// One pass in vertex order: a start's previous vertex is its chain's end,
// and an end's next vertex its chain's start, so each end knows its set at
// once. Under the start hangs the end; the start's set counts both.
void ChainLinks::Start(uint32_t count, const FreeEndGrid& ends)
{
    m_count = count;
    const uint32_t n = ends.Size();
    m_node.resize(n);
    m_inside.clear();
    m_hangs.clear();
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t e = ends.InVertexOrder(k);
        const FreeEndGrid::Links& r = ends.LinksAt(k);
        Node node{Encode(r.next, ends), Encode(r.prev, ends), e, 1, 0};
        const bool start = r.flags & FCV_START, end = r.flags & FCV_END;
        if (start && node.prev != e && !(node.prev & kInner)) {
            node.size = 2;
            if (node.next & kInner)
                m_inside.push_back(Inside{e, node.next & ~kInner, r.prev});
        }
        if (end && !start && !(node.next & kInner)) {
            node.parent = node.next;
            m_hangs.push_back(Hang{e, node.next});
        }
        m_node[e] = node;
    }
}

// The set's root, with the path shortened: each end on it then hangs from
// the root directly, its bit the xor of the bits it passed (the root's own
// left out).
uint32_t ChainLinks::Root(uint32_t e)
{
    uint32_t r = e;
    while (m_node[r].parent != r)
        r = m_node[r].parent;
    uint32_t below = 0;
    for (uint32_t w = e; w != r; w = m_node[w].parent)
        below ^= m_node[w].flip;
    for (uint32_t w = e; w != r;) {
        Node& n = m_node[w];
        const uint32_t up = n.parent, mine = n.flip;
        n.flip = below;
        n.parent = r;
        below ^= mine;
        w = up;
    }
    return r;
}

bool ChainLinks::Swapped(uint32_t e)
{
    assert(e < m_node.size());
    const uint32_t r = Root(e);
    return (r == e ? m_node[e].flip : (m_node[e].flip ^ m_node[r].flip)) != 0;
}

void ChainLinks::Turn(uint32_t e)
{
    Node& root = m_node[Root(e)];
    root.flip = root.flip ^ 1u;
}

// The smaller set hangs under the larger; its root's bit takes the larger
// root's so that no end's reading changes.
void ChainLinks::Merge(uint32_t a, uint32_t b)
{
    uint32_t ra = Root(a), rb = Root(b);
    if (ra == rb)
        return;
    if (m_node[ra].size > m_node[rb].size)
        std::swap(ra, rb);
    Node& lo = m_node[ra];
    Node& hi = m_node[rb];
    lo.parent = rb;
    lo.flip = lo.flip ^ hi.flip;
    hi.size = hi.size + lo.size;
    // Below a root, an end reads swapped when its bit differs from the root's.
    m_hangs.push_back(Hang{ra, rb | (uint32_t(lo.flip) << 31)});
}

// Each end's final turn comes from the log of hangs, read backwards: an end
// was a root until it was hung, so the end it was hung under was hung later
// (its turn is known by then) or is still a root (its own bit). The vertexes
// inside a chain read their links swapped when its start does; they are
// walked by their own links, which nothing has changed yet. Then every end's
// links and flags are kept in its node, so that the records are written in
// vertex order from one small node each.
void ChainLinks::Finish(GFCLIPVERTEX* v, const FreeEndGrid& ends)
{
    const uint32_t n = ends.Size();
    std::vector<uint8_t>& turned = m_turned;
    turned.assign(n, kTurnUnknown);
    for (size_t k = m_hangs.size(); k-- > 0;) {
        const Hang h = m_hangs[k];
        const uint32_t hi = h.hiTurn & ~kInner;
        uint8_t above = turned[hi];
        if (above == kTurnUnknown)
            above = turned[hi] = uint8_t(m_node[hi].flip);
        turned[h.lo] = uint8_t(above ^ (h.hiTurn >> 31));
    }
    for (const Inside& in : m_inside) {
        const uint8_t t = turned[in.start];
        if (!(t == kTurnUnknown ? m_node[in.start].flip : t))
            continue;
        uint32_t w = in.first;
        // A chain never has more vertexes than the block.
        for (uint32_t steps = 0; w != in.last && steps < m_count; ++steps) {
            const uint32_t after = v[w].next;
            std::swap(v[w].next, v[w].prev);
            w = after;
        }
    }
    // No set is looked at again: each node's place in it becomes its flags.
    for (uint32_t e = 0; e < n; ++e) {
        Node& node = m_node[e];
        // An end never hung is a root: its own bit is its turn.
        if (turned[e] == kTurnUnknown ? node.flip : turned[e])
            std::swap(node.next, node.prev);
        node.next = (node.next & kInner) ? node.next & ~kInner : ends.VertexOf(node.next);
        node.prev = (node.prev & kInner) ? node.prev & ~kInner : ends.VertexOf(node.prev);
        node.parent = ends.Flags(e);
    }
    for (uint32_t k = 0; k < n; ++k) {
        const Node& node = m_node[ends.InVertexOrder(k)];
        GFCLIPVERTEX& r = v[ends.VertexAt(k)];
        r.next = node.next;
        r.prev = node.prev;
        r.flags = node.parent;
    }
}
