#include "render/CABfr.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "panekit/render/IDraw.h"
#include "render/PixelOps.h"
#include "render/StepRange.h"

using namespace steprange;

namespace {

// The 16.16 accumulator of the segment walk.
constexpr int64_t kOneStep = 0x10000;
constexpr int64_t kHalfStep = 0x7FFF;

// Zeros before and after each kept pen row: the coverage kernels read a
// row's pen bytes one before its covered columns and up to their reach
// past them.
constexpr int32_t kPenMargin = 2 * int32_t(pixelops::kCoverReach);

}  // namespace

CABfr::~CABfr()
{
    if (m_buffer && KvSystem())
        KvSystem()->SysFree(m_buffer);
}

void* CABfr::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ABfrSetRect: return OnSetRect(MPPTR);
    case MSG_ABfrSetPen: return OnSetPen(MPPTR);
    case MSG_ABfrStroke: return OnStroke(MPPTR);
    case MSG_ABfrOutput: return OnOutput(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// A rectangle larger than the largest image is refused: the buffer is left
// empty and nothing is stamped.
bool CABfr::SetRect(int32_t x, int32_t y, int64_t w, int64_t h)
{
    m_x = x;
    m_y = y;
    m_width = 0;
    m_height = 0;
    m_pitch = 0;
    if (w <= 0 || h <= 0 || !ImgSizeOk(uint64_t(w), uint64_t(h)) || !KvSystem())
        return false;
    // Each row is followed by scratch bytes the kernels' wide groups may run
    // into, so a row's last columns need no narrower steps; they are never
    // output.
    const size_t pitch = size_t(w) + pixelops::kCoverReach;
    const size_t need = pitch * size_t(h);
    if (m_capacity < need) {
        MSGS_SysRealloc m{m_buffer, need};
        auto* grown = static_cast<uint8_t*>(m_buffer ? KvSystem()->Msg(MSG_SysRealloc, &m) : KvSystem()->SysAlloc(need));
        if (!grown)
            return false;
        m_buffer = grown;
        m_capacity = need;
    }
    // Only the bytes the rectangle uses are read, so only they are cleared:
    // one long segment must not make every later one clear its buffer.
    std::memset(m_buffer, 0, need);
    m_width = int32_t(w);
    m_height = int32_t(h);
    m_pitch = pitch;
    return true;
}

void* CABfr::OnSetRect(MSGP)
{
    MPARMPTR(const MSGS_ABfrSetRect*, m);
    if (m)
        SetRect(m->x, m->y, m->w, m->h);
    return IM_RTN_NOTHING;
}

// The pen is kept while the radius asked for is the radius it has.
void CABfr::SetPen(int32_t radius)
{
    if (m_pen && m_pen->PenRadius() == std::clamp(radius, 0, kPenMaxRadius))
        return;
    m_pen.Reset(GetPenAA(radius));
    m_penSize = m_pen ? m_pen->PenSize() : 0;
    m_penOffset = m_pen ? m_pen->PenRadius() : 0;
    m_penBits = m_pen ? m_pen->PenBits() : nullptr;
    // The covered columns of each pen row, [first, second), and the rows
    // again with zeros around each, so that a chunk may run over a row's
    // edges without adding anything.
    m_penSpans.assign(size_t(std::max(m_penSize, 0)), {0, 0});
    // The last row of the copy stays all zeros: it stands for the rows a
    // pair's other stamp does not reach.
    m_penStride = m_penSize + 2 * kPenMargin;
    m_penPadded.assign(size_t(std::max(m_penSize, 0) + 1) * size_t(m_penStride), 0);
    for (int32_t j = 0; m_penBits && j < m_penSize; ++j) {
        const uint8_t* row = m_penBits + size_t(j) * size_t(m_penSize);
        std::copy(row, row + m_penSize, m_penPadded.begin() + ptrdiff_t(j) * m_penStride + kPenMargin);
        int32_t first = 0, last = m_penSize;
        while (first < last && row[first] == 0)
            ++first;
        while (last > first && row[last - 1] == 0)
            --last;
        m_penSpans[size_t(j)] = {first, last};
    }
    m_penBinary = std::all_of(m_penPadded.begin(), m_penPadded.end(), [](uint8_t p) { return p == 0 || p == 255; });
}

void* CABfr::OnSetPen(MSGP)
{
    SetPen(MsgI32(MPPTR));
    return IM_RTN_NOTHING;
}

// Stamps the pen at (px, py) with opacity a and then at (qx, qy) with
// opacity b, the two centres at most one step apart, in one pass over the
// rows: every buffer byte takes the first stamp before the second, as two
// stamps in turn would give it. A stamp of opacity 0 adds nothing; each
// row is walked only over its covered columns.
void CABfr::Stamp(int64_t px, int64_t py, uint32_t a, int64_t qx, int64_t qy, uint32_t b)
{
    if (!m_penBits || m_width == 0 || (a == 0 && b == 0))
        return;
    const int64_t left1 = px - m_x - m_penOffset, top1 = py - m_y - m_penOffset;
    const int64_t left2 = qx - m_x - m_penOffset, top2 = qy - m_y - m_penOffset;
    const int64_t rowFirst = std::max<int64_t>(0, std::min(a ? top1 : top2, b ? top2 : top1));
    const int64_t rowEnd = std::min<int64_t>(m_height, std::max(a ? top1 : top2, b ? top2 : top1) + m_penSize);
    for (int64_t r = rowFirst; r < rowEnd; ++r) {
        const int64_t j1 = r - top1, j2 = r - top2;
        const bool in1 = a != 0 && j1 >= 0 && j1 < m_penSize;
        const bool in2 = b != 0 && j2 >= 0 && j2 < m_penSize;
        int64_t first = m_width, end = 0;
        if (in1) {
            first = std::min(first, left1 + m_penSpans[size_t(j1)].first);
            end = std::max(end, left1 + m_penSpans[size_t(j1)].second);
        }
        if (in2) {
            first = std::min(first, left2 + m_penSpans[size_t(j2)].first);
            end = std::max(end, left2 + m_penSpans[size_t(j2)].second);
        }
        first = std::max<int64_t>(first, 0);
        end = std::min<int64_t>(end, m_width);
        if (first >= end)
            continue;
        // Pen bytes by buffer column c: pen1[c - left1] and pen2[c - left2];
        // a row the stamp does not reach is the all-zero row.
        const uint8_t* zero = m_penPadded.data() + size_t(m_penSize) * size_t(m_penStride) + kPenMargin;
        const uint8_t* pen1 = in1 ? m_penPadded.data() + size_t(j1) * size_t(m_penStride) + kPenMargin : zero;
        const uint8_t* pen2 = in2 ? m_penPadded.data() + size_t(j2) * size_t(m_penStride) + kPenMargin : zero;
        uint8_t* row = m_buffer + size_t(r) * m_pitch;
        m_ops->addCoverage(pixelops::CoverRow{row + first, size_t(end - first), m_pitch - size_t(first),
                                              pen1 + (first - left1), pen2 + (first - left2), uint16_t(a),
                                              uint16_t(b), m_penBinary});
    }
}

void CABfr::Stamp(int64_t px, int64_t py, uint32_t a)
{
    Stamp(px, py, a, px, py, 0);
}

// The walk of a segment, stamping only where the pen can reach the buffer:
// the steps outside are skipped by their closed forms, so a segment between
// far points costs what its part near the buffer costs.
void CABfr::StampSegment(tagPOINT from, tagPOINT to)
{
    const int64_t dx = std::llabs(int64_t(to.x) - from.x);
    const int64_t dy = std::llabs(int64_t(to.y) - from.y);
    const int32_t sx = to.x >= from.x ? 1 : -1;
    const int32_t sy = to.y >= from.y ? 1 : -1;
    const int64_t x0 = from.x;
    const int64_t y0 = from.y;
    // Where a stamp's centre must lie for its pen to touch the buffer.
    const int64_t xLo = int64_t(m_x) - m_penOffset;
    const int64_t xHi = int64_t(m_x) + m_width - 1 + m_penOffset;
    const int64_t yLo = int64_t(m_y) - m_penOffset;
    const int64_t yHi = int64_t(m_y) + m_height - 1 + m_penOffset;
    if (dy < dx && dy == 0) {
        const StepRange k = Intersect({1, dx}, Within(x0, sx, xLo, xHi));
        for (int64_t i = k.first; i <= k.last; ++i)
            Stamp(x0 + sx * i, y0, 255);
    } else if (dy == dx) {
        StepRange k = Intersect({1, std::max<int64_t>(dx, 1)}, Within(x0, sx, xLo, xHi));
        k = Intersect(k, Within(y0, sy, yLo, yHi));
        for (int64_t i = k.first; i <= k.last; ++i)
            Stamp(x0 + sx * i, y0 + sy * i, 255);
    } else if (dx == 0) {
        const StepRange k = Intersect({1, dy}, Within(y0, sy, yLo, yHi));
        for (int64_t i = k.first; i <= k.last; ++i)
            Stamp(x0, y0 + sy * i, 255);
    } else {
        // The 16.16 walk: each step stamps a pair split by the fraction, the
        // second one minor step further. Mostly vertical segments start the
        // accumulator half a step in.
        const bool xMajor = dy < dx;
        const int64_t major = xMajor ? dx : dy;
        const int64_t minor = xMajor ? dy : dx;
        const int64_t step = (minor << 16) / major;
        const int64_t start = xMajor ? 0 : kHalfStep;
        const int64_t u0 = xMajor ? x0 : y0, v0 = xMajor ? y0 : x0;
        const int32_t us = xMajor ? sx : sy, vs = xMajor ? sy : sx;
        StepRange k = Intersect({1, major - 1}, Within(u0, us, xMajor ? xLo : yLo, xMajor ? xHi : yHi));
        k = Intersect(k, MinorWithin(v0, vs, (xMajor ? yLo : xLo) - 1, (xMajor ? yHi : xHi) + 1, start, step,
                                     kOneStep));
        Stamp(x0, y0, 255);
        for (int64_t i = k.first; i <= k.last; ++i) {
            const int64_t acc = start + i * step;
            const int64_t u = u0 + us * i;
            const int64_t v = v0 + vs * (acc >> 16);
            const uint32_t f = uint32_t((acc >> 8) & 255);
            if (xMajor)
                Stamp(u, v, 255 - f, u, v + vs, f);
            else
                Stamp(v, u, 255 - f, v + vs, u, f);
        }
        Stamp(to.x, to.y, 255);
    }
}

// Each segment's buffer is its bounding box grown by the pen, cut to the
// target image: pixels beyond the image are never written, so the cut
// changes nothing that can be seen, and no segment needs a buffer larger
// than the image.
void* CABfr::OnStroke(MSGP)
{
    MPARMPTR(const MSGS_ABfrStroke*, m);
    if (!m || !m->target || !m->points || m->n < 2)
        return IM_RTN_NOTHING;
    const IMGBITS* bits = m->target->DrawGetBits();
    if (!bits)
        return IM_RTN_NOTHING;
    SetPen(m->radius);
    const int64_t grow = m_penOffset;
    for (int32_t i = 0; i + 1 < m->n; ++i) {
        const tagPOINT a = m->points[i];
        const tagPOINT b = m->points[i + 1];
        const int64_t left = std::max<int64_t>(int64_t(std::min(a.x, b.x)) - grow, 0);
        const int64_t top = std::max<int64_t>(int64_t(std::min(a.y, b.y)) - grow, 0);
        const int64_t right = std::min<int64_t>(int64_t(std::max(a.x, b.x)) + grow, int64_t(bits->width) - 1);
        const int64_t bottom = std::min<int64_t>(int64_t(std::max(a.y, b.y)) + grow, int64_t(bits->height) - 1);
        if (left > right || top > bottom || !SetRect(int32_t(left), int32_t(top), right - left + 1, bottom - top + 1))
            continue;
        StampSegment(a, b);
        OnOutput(m->target);
    }
    return IM_RTN_NOTHING;
}

void* CABfr::OnOutput(MSGP)
{
    auto* target = static_cast<IDraw*>(static_cast<IMObject*>(MPPTR));
    if (!target || m_width == 0)
        return IM_RTN_NOTHING;
    const uint32_t text = target->DrawGetTextColor();
    target->DrawSetTextColor(target->DrawGetLineColor());
    target->DrawMask(MSGS_DrawMask{m_x, m_y, m_height, m_width, int32_t(m_pitch), m_buffer});
    target->DrawSetTextColor(text);
    return IM_RTN_NOTHING;
}
