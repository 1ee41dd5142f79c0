#pragma once
// The fill clipper: collects the loose pieces of one filled area (rings and
// open chains, in any order and direction) while the drawing engine has a
// primitive group open, joins the chains into rings by their nearest free
// ends, and gives the rings back to its output engine as a fill and as edge
// lines. Its ids reuse the geometry-processor block with meanings of their own.

#include <cstdint>

#include "basekit/protocol/GeoProcMsgs.h"
#include "drawkit/geoproc/IGeoProc.h"

// Vertex flags.
constexpr uint32_t FCV_VISIBLE = 0x20;
constexpr uint32_t FCV_RING = 0x80;
constexpr uint32_t FCV_START = 0x400;
constexpr uint32_t FCV_END = 0x800;

// One vertex; pieces are cyclic lists linked by index.
struct GFCLIPVERTEX {
    double x, y, z;
    uint32_t next;
    uint32_t prev;
    uint32_t flags;
};

// The vertices a clipper has room for from the start, and its growth step.
constexpr uint32_t kGFClipInitialVertices = 8092;
constexpr uint32_t kGFClipGrowVertices = 1024;

class KV_EXPORT IGFClip3 : public IMObject {
public:
    void AddRing2(const GPOINT2D* pts, uint32_t n) { Add(MSG_GPFClipAddRing2, pts, n); }
    void AddRing3(const GPOINT3D* pts, uint32_t n) { Add(MSG_GPFClipAddRing3, pts, n); }
    void AddChain2(const GPOINT2D* pts, uint32_t n) { Add(MSG_GPFClipAddChain2, pts, n); }
    void AddChain3(const GPOINT3D* pts, uint32_t n) { Add(MSG_GPFClipAddChain3, pts, n); }
    void Reset() { Msg(MSG_GPFClipReset, nullptr); }
    void Relink() { Msg(MSG_GPFClipRelink, nullptr); }
    void AfterRelink() { Msg(MSG_GPFClipAfterRelink, nullptr); }
    void Outline() { Msg(MSG_GPFClipOutline, nullptr); }
    void Fill() { Msg(MSG_GPFClipFill, nullptr); }
    bool FeedPoints(double box[4]) { return MsgBool(Msg(MSG_GPFClipFeedPoints, box)); }

private:
    void Add(uint32_t id, const void* pts, uint32_t n)
    {
        MSGS_GPFillRing m{const_cast<void*>(pts), n};
        Msg(id, &m);
    }
};

// A new fill clipper with one reference that gives its rings to output (not
// counted); null when memory runs out.
DRAWKIT_API IGFClip3* MakeGFClip3(IGeoProc* output);
