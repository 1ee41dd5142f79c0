#pragma once
// The fill clipper behind IGFClip3: one block of vertex records from the
// system object, pieces linked by index so that growing the block needs no
// fix-up, and the greedy relinking of open chains by nearest free ends
// (found through a grid over the ends, FreeEndGrid).

#include <cstddef>
#include <cstdint>

#include "basekit/core/MsgVocab.h"
#include "drawkit/geoproc/IGFClip3.h"
#include "geoproc/ChainLinks.h"
#include "geoproc/FreeEndGrid.h"

class CGFClip3 : public IGFClip3 {
public:
    explicit CGFClip3(IGeoProc* output);
    ~CGFClip3() override;

    bool IsUsable() const { return m_vertices != nullptr; }
    void* Msg(MSGDISPATCH) override;

private:
    void* OnAdd(MSGP, bool threeD, bool ring);
    void* OnReset();
    void* OnRelink();
    void* OnOutline();
    void* OnFill();
    void* OnFeedPoints(MSGP);

    bool Reserve(uint32_t n);
    void Join(uint32_t i, uint32_t j);

    GFCLIPVERTEX* m_vertices;
    size_t m_bytes = 0;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint8_t m_openChains = 0;
    IGeoProc* m_output;    // the owning engine: not counted
    // Relinking's index of free ends and its lazily turned links, kept
    // between relinks so that their storage is reused.
    FreeEndGrid m_grid;
    ChainLinks m_links;
};
