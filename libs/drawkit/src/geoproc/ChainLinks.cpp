#include "geoproc/ChainLinks.h"

#include <cassert>
#include <utility>

void ChainLinks::Start(GFCLIPVERTEX* v, uint32_t count)
{
    m_v = v;
    m_count = count;
    m_node.resize(count);
    for (uint32_t k = 0; k < count; ++k)
        m_node[k] = Node{k, 1, 0};
    for (uint32_t s = 0; s < count; ++s) {
        if (!(v[s].flags & FCV_START))
            continue;
        // A piece never has more vertices than the block.
        uint32_t w = v[s].next;
        for (uint32_t steps = 0; w != s && steps < count; ++steps, w = v[w].next) {
            m_node[w].parent = s;
            ++m_node[s].size;
        }
    }
}

// The set's root, with the path shortened: each vertex on it then hangs from
// the root directly, its bit the xor of the bits it passed (the root's own
// left out).
uint32_t ChainLinks::Root(uint32_t v)
{
    uint32_t r = v;
    while (m_node[r].parent != r)
        r = m_node[r].parent;
    uint32_t below = 0;
    for (uint32_t w = v; w != r; w = m_node[w].parent)
        below ^= m_node[w].flip;
    for (uint32_t w = v; w != r;) {
        Node& n = m_node[w];
        const uint32_t up = n.parent, mine = n.flip;
        n.flip = below;
        n.parent = r;
        below ^= mine;
        w = up;
    }
    return r;
}

bool ChainLinks::Swapped(uint32_t v)
{
    assert(v < m_count);
    const uint32_t r = Root(v);
    return (r == v ? m_node[v].flip : (m_node[v].flip ^ m_node[r].flip)) != 0;
}

void ChainLinks::Reverse(uint32_t v, uint32_t freeMask)
{
    const uint32_t other = (m_v[v].flags & FCV_START) ? Prev(v) : Next(v);
    Node& root = m_node[Root(v)];
    root.flip = root.flip ^ 1u;
    for (uint32_t w : {v, other}) {
        if (m_v[w].flags & freeMask)
            m_v[w].flags ^= freeMask;
        if (other == v)
            break;
    }
}

// The smaller set hangs under the larger; its root's bit takes the larger
// root's so that no vertex's reading changes.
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
}

void ChainLinks::Finish()
{
    for (uint32_t k = 0; k < m_count; ++k) {
        if (Swapped(k))
            std::swap(m_v[k].next, m_v[k].prev);
    }
    m_v = nullptr;
    m_count = 0;
}
