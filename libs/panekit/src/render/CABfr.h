#pragma once
// The renderer's coverage buffer: segments are stamped with a round pen,
// coverage accumulating up to 255, and the buffer is blended into the target
// as a mask in the target's line colour.

#include <cstdint>
#include <utility>
#include <vector>

#include <basekit.h>

#include "panekit/render/IABfr.h"
#include "panekit/render/IPenAA.h"
#include "render/PixelOps.h"
#include "render/StepRange.h"

class CABfr : public IMObject {
public:
    // The stamps are added through the renderer's kernels.
    explicit CABfr(const pixelops::PixelKernels& ops) : m_ops(&ops) {}
    ~CABfr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnSetRect(MSGP);
    void* OnSetPen(MSGP);
    void* OnStroke(MSGP);
    void* OnOutput(MSGP);

    bool SetRect(int32_t x, int32_t y, int64_t w, int64_t h);
    void SetPen(int32_t radius);
    void Stamp(int64_t px, int64_t py, uint32_t a);
    void Stamp(int64_t px, int64_t py, uint32_t a, int64_t qx, int64_t qy, uint32_t b);
    // Both stamps of a pair over a buffer they lie wholly inside, with a pen
    // narrow enough that each row of the pair is one short run: false, and
    // nothing stamped, otherwise.
    bool StampShortPen(int64_t left1, int64_t top1, uint32_t a, int64_t left2, int64_t top2, uint32_t b);
    // A straight walk: steps 1 .. n, step i stamped at 255 centred on
    // (x0 + ux i, y0 + uy i), ux and uy each -1, 0 or +1 and not both 0.
    struct StraightWalk {
        int64_t x0, y0;
        int32_t ux, uy;
        int64_t n;
    };
    // Stamps the walk's steps k (those whose pen can reach the buffer).
    void StampStraight(const StraightWalk& walk, steprange::StepRange k);
    // What the steps near a byte leave in it, the byte (dx, dy) from the
    // centre of its own step (the step of its row, or of its column when the
    // walk is horizontal), every step within the pen's reach of it made.
    uint8_t StraightByte(const StraightWalk& walk, int64_t dx, int64_t dy) const;
    void StampSegment(tagPOINT from, tagPOINT to);
    void PrefetchTarget(const IMGBITS& bits, tagPOINT from, tagPOINT to) const;
    static void AddShortRun(uint8_t* at, const uint8_t* pen1, const uint8_t* pen2, uint16_t a, uint16_t b, bool binary);
    // A segment's walk for the columns settled before it: from its first
    // to its last point in `major` steps; the pairs' midpoints follow the
    // line (x0, y0) + t (vx, vy) at step t.
    struct WalkLine {
        tagPOINT from, to;
        int64_t major;
        double x0, y0, vx, vy;
    };
    void DecideRows(const WalkLine& line);
    // Of the rows g .. g + kRowGroup - 1, those a pair of stamps of one pen
    // must work (bit k for row g + k): each stamp's pen row by its top and
    // left column; the others lie wholly inside the settled columns.
    uint32_t RowsToWork(int64_t g, int64_t top1, int64_t left1, int64_t top2, int64_t left2) const;

    // Columns [first, end) of a buffer row; empty when first >= end.
    struct ColSpan {
        int32_t first;
        int32_t end;
    };

    const pixelops::PixelKernels* m_ops;
    ObjRef<IPenAA> m_pen;
    int32_t m_penSize = 0;
    int32_t m_penOffset = 0;
    const uint8_t* m_penBits = nullptr;
    std::vector<std::pair<int32_t, int32_t>> m_penSpans;   // covered columns of each pen row
    // Rows tested at once for work left by the settled columns.
    static constexpr int32_t kRowGroup = 8;
    // The same spans as two columns of numbers, with an empty row before
    // them and kRowGroup after, so that a group of rows is read at once.
    std::vector<int32_t> m_spanFirst;
    std::vector<int32_t> m_spanEnd;
    std::vector<uint8_t> m_penPadded;                       // the pen rows between zeros, then a zero row
    int32_t m_penStride = 0;
    bool m_penBinary = false;   // every pen byte is 0 or 255
    bool m_penDisc = false;     // and the 255s are the disc of radius r + 1
    // Per buffer row, the columns the segment's end stamps cover, already at
    // full coverage and left alone by the steps (empty while not in use),
    // as two columns of numbers followed by kRowGroup empty rows.
    std::vector<int32_t> m_decidedFirst;
    std::vector<int32_t> m_decidedEnd;
    std::vector<uint8_t> m_pattern;   // a straight walk's middle row
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    size_t m_pitch = 0;   // bytes from one buffer row to the next
    uint8_t* m_buffer = nullptr;
    size_t m_capacity = 0;
};
