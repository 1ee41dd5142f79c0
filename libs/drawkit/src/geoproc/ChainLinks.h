#pragma once
// The fill clipper's links while relinking joins its open chains. Turning a
// chain round would swap the two links of every vertex in it, and a chain
// that keeps growing would be walked again and again; here a turn only flips
// one bit of the chain's set (a union-find whose path parities say which
// ends read their links swapped), and the records get their true links once,
// at the end. Reads and writes through Next / Prev give exactly what the
// walked reversal would have left in the records.
//
// Joins only ever read and write the links of free ends, so only those are
// kept here, beside the union-find, named as the grid of free ends names
// them; a link to a vertex inside a chain is kept as that vertex with
// kInner set. The vertexes inside a chain are turned with their chain's
// start when the records are written.
//
// Every hang of one end under another is logged with the two ends' relative
// turn at that moment, which nothing afterwards changes (a turn flips a whole
// set, a shortened path keeps every end's reading). Read back from the last
// hang to the first, the log gives each end its final turn from that of an
// end whose turn is already known, so the finish reads a small array of
// turns instead of walking up the sets from nodes anywhere in memory.

#include <cstdint>
#include <vector>

#include "drawkit/geoproc/IGFClip3.h"
#include "geoproc/FreeEndGrid.h"

class ChainLinks {
public:
    static constexpr uint32_t kInner = 0x80000000u;

    // Every open chain of the block becomes one set of its two ends (one end
    // for a chain of one vertex), unturned. The storage of the last block is
    // reused, so that relinking again and again allocates nothing once it
    // has seen its largest block.
    void Start(uint32_t count, const FreeEndGrid& ends);

    uint32_t Next(uint32_t e) { return Swapped(e) ? m_node[e].prev : m_node[e].next; }
    uint32_t Prev(uint32_t e) { return Swapped(e) ? m_node[e].next : m_node[e].prev; }
    void SetNext(uint32_t e, uint32_t w) { (Swapped(e) ? m_node[e].prev : m_node[e].next) = w; }
    void SetPrev(uint32_t e, uint32_t w) { (Swapped(e) ? m_node[e].next : m_node[e].prev) = w; }

    // Turns round the chain that holds the free end e (its links only: its
    // ends' start and end marks are the caller's).
    void Turn(uint32_t e);
    // The chains of a and b, linked into one, become one set.
    void Merge(uint32_t a, uint32_t b);
    // Asks the memory for end e's node. Only a hint: nothing is changed.
    void PrefetchNode(uint32_t e) const { __builtin_prefetch(&m_node[e]); }
    // The two ends e's node links to, turned or not (kInner set for a vertex
    // inside a chain): a join of e reads them.
    uint32_t LinkA(uint32_t e) const { return m_node[e].next; }
    uint32_t LinkB(uint32_t e) const { return m_node[e].prev; }
    // Writes every link as it reads, and the ends' flags, into the records.
    void Finish(GFCLIPVERTEX* v, const FreeEndGrid& ends);

private:
    uint32_t Root(uint32_t e);
    bool Swapped(uint32_t e);
    uint32_t Encode(uint32_t vertex, const FreeEndGrid& ends) const;

    // One end's links and its place in its set, in one record so that a
    // join touches one place in memory per end.
    struct Node {
        uint32_t next, prev;
        uint32_t parent;
        uint32_t size : 31;   // ends in the set (meaningful at its root)
        uint32_t flip : 1;    // xor along the path to the root, the root's own included
    };
    // A chain with vertexes inside: its start's end, and the vertexes after
    // the start and at the chain's end.
    struct Inside {
        uint32_t start, first, last;
    };
    // End lo hung under end hi, then a root; the top bit of hiTurn is 1 when
    // lo reads its links the other way round from hi.
    struct Hang {
        uint32_t lo, hiTurn;
    };
    static constexpr uint8_t kTurnUnknown = 2;

    uint32_t m_count = 0;   // vertexes in the block
    std::vector<Node> m_node;
    std::vector<Inside> m_inside;
    std::vector<Hang> m_hangs;      // in the order they were made
    std::vector<uint8_t> m_turned;  // scratch of the finish: each end's final turn
};
