#pragma once
// The fill clipper's links while relinking joins its open chains. Turning a
// chain round would swap the two links of every vertex in it, and a chain
// that keeps growing would be walked again and again; here a turn only flips
// one bit of the chain's set (a union-find whose path parities say which
// vertices read their links swapped), and the records get their true links
// once, at the end. Reads and writes through Next / Prev give exactly what
// the walked reversal would have left in the records.

#include <cstdint>
#include <vector>

#include "drawkit/geoproc/IGFClip3.h"

class ChainLinks {
public:
    // Every open chain of the block (found from its start vertex) becomes one
    // set, unturned; ring vertices stay alone and are never turned. The
    // record of the last block is reused, so that relinking again and again
    // allocates nothing once it has seen its largest block.
    void Start(GFCLIPVERTEX* v, uint32_t count);

    uint32_t Next(uint32_t v) { return Swapped(v) ? m_v[v].prev : m_v[v].next; }
    uint32_t Prev(uint32_t v) { return Swapped(v) ? m_v[v].next : m_v[v].prev; }
    void SetNext(uint32_t v, uint32_t w) { (Swapped(v) ? m_v[v].prev : m_v[v].next) = w; }
    void SetPrev(uint32_t v, uint32_t w) { (Swapped(v) ? m_v[v].next : m_v[v].prev) = w; }

    // Turns round the chain that holds the free end v: its links, and the
    // start and end marks of its two free ends.
    void Reverse(uint32_t v, uint32_t freeMask);
    // The chains of a and b, linked into one, become one set.
    void Merge(uint32_t a, uint32_t b);
    // Writes every link as it reads into the records.
    void Finish();

private:
    uint32_t Root(uint32_t v);
    bool Swapped(uint32_t v);

    // One vertex's place in its set, in one record so that a look-up
    // touches one place in memory.
    struct Node {
        uint32_t parent;
        uint32_t size : 31;   // vertices in the set (meaningful at its root)
        uint32_t flip : 1;    // xor along the path to the root, the root's own included
    };

    GFCLIPVERTEX* m_v = nullptr;
    uint32_t m_count = 0;
    std::vector<Node> m_node;
};
