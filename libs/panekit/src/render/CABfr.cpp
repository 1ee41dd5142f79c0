#include "render/CABfr.h"

#include <algorithm>
#include <cmath>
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

// The smallest pen radius for which settling columns before the walk is
// worth its cost (measured: radius 5 gains nothing, 7 gains about a tenth).
constexpr int32_t kSettleMinRadius = 7;

// An empty span: its first column lies beyond and its end before any
// buffer column, so it widens no union. A stamp's left column lies within
// kLaneLimit of the buffer whenever the group test is used, so the sums of
// the two stay far inside 32 bits.
constexpr int32_t kNoSpanFirst = int32_t(1) << 29;
constexpr int32_t kNoSpanEnd = -kNoSpanFirst;
constexpr int64_t kLaneLimit = int64_t(1) << 28;

// Four rows' column numbers, worked in one vector register; a group of
// kRowGroup rows is two of them.
using RowLanes = int32_t __attribute__((vector_size(16)));
constexpr size_t kLanes = sizeof(RowLanes) / sizeof(int32_t);

// A settled span that reaches an edge of the buffer is kept as reaching far
// past it: no column beyond the buffer is ever worked, and the group test
// then needs no clamping to the buffer.
constexpr int32_t kFarLeft = -(int32_t(1) << 30);
constexpr int32_t kFarRight = int32_t(1) << 30;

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
    // The spans again as two columns, with empty rows before and after.
    const size_t spanRows = size_t(std::max(m_penSize, 0)) + 1 + kRowGroup;
    m_spanFirst.assign(spanRows, kNoSpanFirst);
    m_spanEnd.assign(spanRows, kNoSpanEnd);
    for (int32_t j = 0; j < m_penSize; ++j) {
        m_spanFirst[size_t(j) + 1] = m_penSpans[size_t(j)].first;
        m_spanEnd[size_t(j) + 1] = m_penSpans[size_t(j)].second;
    }
    m_penBinary = std::all_of(m_penPadded.begin(), m_penPadded.end(), [](uint8_t p) { return p == 0 || p == 255; });
    // The band of settled columns takes the pen for a disc: full coverage
    // exactly where dx^2 + dy^2 < (r + 1)^2.
    m_penDisc = m_penBinary;
    for (int32_t j = 0; m_penDisc && j < m_penSize; ++j)
        for (int32_t i = 0; i < m_penSize; ++i) {
            const int64_t dx = i - m_penOffset, dy = j - m_penOffset, outer = m_penOffset + 1;
            if ((m_penBits[size_t(j) * size_t(m_penSize) + size_t(i)] != 0) != (dx * dx + dy * dy < outer * outer)) {
                m_penDisc = false;
                break;
            }
        }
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
    if (m_decidedFirst.empty() && StampShortPen(left1, top1, a, left2, top2, b))
        return;
    const int64_t rowFirst = std::max<int64_t>(0, std::min(a ? top1 : top2, b ? top2 : top1));
    const int64_t rowEnd = std::min<int64_t>(m_height, std::max(a ? top1 : top2, b ? top2 : top1) + m_penSize);
    // While settled columns are kept, most rows of a pair lie wholly inside
    // them: the rows are tested kRowGroup at once on the pen's spans and
    // only the others are worked. A stamp of opacity 0 stands for nothing,
    // so the other one is tested in its place. The pair's rows lie one
    // apart at most, so each stamp's row is within one of its pen's (the
    // spans have empty rows on either side). The members the loop reads are
    // held in locals: the byte stores could otherwise change them, as far as
    // the compiler knows.
    const bool settled = !m_decidedFirst.empty();
    const int64_t testTop1 = a ? top1 : top2, testLeft1 = a ? left1 : left2;
    const int64_t testTop2 = b ? top2 : top1, testLeft2 = b ? left2 : left1;
    const bool grouped = settled && std::llabs(testTop1 - testTop2) <= 1 && std::llabs(testLeft1) < kLaneLimit &&
                         std::llabs(testLeft2) < kLaneLimit;
    const int32_t* decidedFirst = m_decidedFirst.data();
    const int32_t* decidedEnd = m_decidedEnd.data();
    const int64_t width = m_width, penSize = m_penSize;
    const size_t penStride = size_t(m_penStride), pitch = m_pitch;
    const uint8_t* padded = m_penPadded.data() + kPenMargin;
    // A row the stamp does not reach is the all-zero row.
    const uint8_t* zero = padded + size_t(penSize) * penStride;
    uint8_t* buffer = m_buffer;
    const pixelops::PixelKernels& ops = *m_ops;
    const bool binary = m_penBinary;
    auto work = [&](int64_t r) {
        const int64_t j1 = r - top1, j2 = r - top2;
        const bool in1 = a != 0 && j1 >= 0 && j1 < penSize;
        const bool in2 = b != 0 && j2 >= 0 && j2 < penSize;
        int64_t first = width, end = 0;
        if (in1) {
            first = std::min(first, left1 + m_penSpans[size_t(j1)].first);
            end = std::max(end, left1 + m_penSpans[size_t(j1)].second);
        }
        if (in2) {
            first = std::min(first, left2 + m_penSpans[size_t(j2)].first);
            end = std::max(end, left2 + m_penSpans[size_t(j2)].second);
        }
        first = std::max<int64_t>(first, 0);
        end = std::min<int64_t>(end, width);
        if (settled) {
            // Columns already at full coverage take nothing more: a row
            // wholly inside them is passed over, and a run is cut where it
            // starts or ends inside them. The kernel may still work the cut
            // end's bytes, which stay full.
            const int64_t dFirst = decidedFirst[r], dEnd = decidedEnd[r];
            if (first >= dFirst && end <= dEnd)
                return;
            if (first >= dFirst && first < dEnd)
                first = dEnd;
            if (end > dFirst && end <= dEnd)
                end = dFirst;
        }
        if (first >= end)
            return;
        // Pen bytes by buffer column c: pen1[c - left1] and pen2[c - left2].
        const uint8_t* pen1 = in1 ? padded + size_t(j1) * penStride : zero;
        const uint8_t* pen2 = in2 ? padded + size_t(j2) * penStride : zero;
        uint8_t* row = buffer + size_t(r) * pitch;
        if (end - first <= int64_t(sizeof(pixelops::CoverBytes8))) {
            // The short runs the settled columns leave (a stroke's edge) are
            // added here, eight bytes at once as every kernel adds them, not
            // through a call; a row is followed by scratch room for them.
            AddShortRun(row + first, pen1 + (first - left1), pen2 + (first - left2), uint16_t(a), uint16_t(b), binary);
            return;
        }
        ops.addCoverage(pixelops::CoverRow{row + first, size_t(end - first), pitch - size_t(first),
                                           pen1 + (first - left1), pen2 + (first - left2), uint16_t(a), uint16_t(b),
                                           binary});
    };
    if (!grouped) {
        for (int64_t r = rowFirst; r < rowEnd; ++r)
            work(r);
        return;
    }
    for (int64_t g = rowFirst; g < rowEnd; g += kRowGroup) {
        uint32_t rows = RowsToWork(g, testTop1, testLeft1, testTop2, testLeft2);
        if (rowEnd - g < kRowGroup)
            rows &= (uint32_t(1) << (rowEnd - g)) - 1;
        for (; rows != 0; rows &= rows - 1)
            work(g + __builtin_ctz(rows));
    }
}

// A row is passed over when both stamps' pen rows lie inside its settled
// columns, which is when the full test in the row's work would pass it over
// too; the rows this test keeps may still be passed over there.
uint32_t CABfr::RowsToWork(int64_t g, int64_t top1, int64_t left1, int64_t top2, int64_t left2) const
{
    // Pen row j of a stamp sits at index j + 1 of the span columns; rows
    // beyond the pen read the empty ones, which lie inside any span.
    const int32_t* first1 = m_spanFirst.data() + (g - top1 + 1);
    const int32_t* end1 = m_spanEnd.data() + (g - top1 + 1);
    const int32_t* first2 = m_spanFirst.data() + (g - top2 + 1);
    const int32_t* end2 = m_spanEnd.data() + (g - top2 + 1);
    const int32_t* dFirst = m_decidedFirst.data() + g;
    const int32_t* dEnd = m_decidedEnd.data() + g;
    constexpr RowLanes kLowBits = {1, 2, 4, 8};
    RowLanes rows = {};
    for (size_t h = 0; h < size_t(kRowGroup); h += kLanes) {
        // Loaded through copies, which need no alignment.
        RowLanes f1, e1, f2, e2, df, de;
        std::memcpy(&f1, first1 + h, sizeof f1);
        std::memcpy(&e1, end1 + h, sizeof e1);
        std::memcpy(&f2, first2 + h, sizeof f2);
        std::memcpy(&e2, end2 + h, sizeof e2);
        std::memcpy(&df, dFirst + h, sizeof df);
        std::memcpy(&de, dEnd + h, sizeof de);
        const RowLanes inside = (f1 + int32_t(left1) >= df) & (f2 + int32_t(left2) >= df) &
                                (e1 + int32_t(left1) <= de) & (e2 + int32_t(left2) <= de);
        rows |= ~inside & (kLowBits << int32_t(h));
    }
    return uint32_t(rows[0] | rows[1] | rows[2] | rows[3]);
}

void CABfr::AddShortRun(uint8_t* at, const uint8_t* pen1, const uint8_t* pen2, uint16_t a, uint16_t b, bool binary)
{
    using pixelops::CoverBytes8;
    using pixelops::CoverWords8;
    uint64_t chunk;
    std::memcpy(&chunk, at, sizeof chunk);
    if (chunk == ~uint64_t(0))
        return;
    CoverBytes8 db;
    std::memcpy(&db, at, sizeof db);
    CoverWords8 d = __builtin_convertvector(db, CoverWords8);
    d = pixelops::AddCoverage8(d, pen1, a, binary);
    d = pixelops::AddCoverage8(d, pen2, b, binary);
    db = __builtin_convertvector(d, CoverBytes8);
    std::memcpy(at, &db, sizeof db);
}

void CABfr::Stamp(int64_t px, int64_t py, uint32_t a)
{
    Stamp(px, py, a, px, py, 0);
}

// The pair's rows worked straight through, each one run of eight bytes from
// the pair's left column: the other bytes of the run meet zeros of the
// padded pen rows, which leave them as they are, so every byte of the
// buffer ends as the general walk over the rows leaves it. Most strokes are
// drawn with pens this small, and a stamp then costs a few instructions a
// row.
bool CABfr::StampShortPen(int64_t left1, int64_t top1, uint32_t a, int64_t left2, int64_t top2, uint32_t b)
{
    constexpr int64_t kRun = int64_t(sizeof(pixelops::CoverBytes8));
    const int64_t side = m_penSize;
    const int64_t left = std::min(left1, left2), top = std::min(top1, top2);
    const int64_t right = std::max(left1, left2) + side, bottom = std::max(top1, top2) + side;
    // A run may reach into the scratch bytes after its row, which are never
    // output: a pair's second stamp hangs a column past the segment's box
    // once the walk has stepped across.
    if (right - left > kRun || left < 0 || top < 0 || left + kRun > int64_t(m_pitch) || bottom > m_height)
        return false;
    // Held in locals: the byte stores could otherwise change the members,
    // as far as the compiler knows.
    const size_t pitch = m_pitch, penStride = size_t(m_penStride);
    const bool binary = m_penBinary;
    const uint8_t* padded = m_penPadded.data() + kPenMargin;
    // A row the stamp does not reach is the all-zero row.
    const uint8_t* zero = padded + size_t(side) * penStride;
    uint8_t* at = m_buffer + size_t(top) * pitch + size_t(left);
    for (int64_t r = top; r < bottom; ++r, at += pitch) {
        const int64_t j1 = r - top1, j2 = r - top2;
        const uint8_t* pen1 = a != 0 && j1 >= 0 && j1 < side ? padded + size_t(j1) * penStride : zero;
        const uint8_t* pen2 = b != 0 && j2 >= 0 && j2 < side ? padded + size_t(j2) * penStride : zero;
        AddShortRun(at, pen1 + (left - left1), pen2 + (left - left2), uint16_t(a), uint16_t(b), binary);
    }
    return true;
}

// Along a straight walk every step stamps the same pen at 255 one step on,
// so a byte all of whose nearby steps (those within the pen's radius of its
// own) belong to the walk holds what every byte at the same place beside
// the walk holds: the rows (or, for a horizontal walk, the columns) of the
// walk's middle are one pattern, worked out once and copied. Only the steps
// that reach a line near an end, within twice the radius of it, are
// stamped; the middle is written after them, over what they added to it.
void CABfr::StampStraight(const StraightWalk& w, StepRange k)
{
    auto stamp = [&](StepRange steps) {
        for (int64_t i = steps.first; i <= steps.last; ++i)
            Stamp(w.x0 + w.ux * i, w.y0 + w.uy * i, 255);
    };
    const int64_t reach = m_penOffset;
    if (!m_penBits || m_width == 0 || w.n < 4 * reach + 2) {
        stamp(k);
        return;
    }
    stamp(Intersect(k, {1, 2 * reach}));
    stamp(Intersect(k, {w.n - 2 * reach + 1, w.n}));
    const StepRange middle{1 + reach, w.n - reach};
    if (w.uy == 0) {
        // The middle columns, each row of the pen's height one byte.
        const StepRange t = Intersect(middle, Within(w.x0, w.ux, m_x, int64_t(m_x) + m_width - 1));
        if (t.first > t.last)
            return;
        const int64_t first = std::min(w.x0 + w.ux * t.first, w.x0 + w.ux * t.last) - m_x;
        for (int64_t dy = -reach; dy <= reach; ++dy) {
            const int64_t r = w.y0 + dy - m_y;
            if (r >= 0 && r < m_height)
                std::memset(m_buffer + size_t(r) * m_pitch + size_t(first), StraightByte(w, 0, dy),
                            size_t(t.last - t.first + 1));
        }
        return;
    }
    // The middle rows: the pattern spans the pen, and a diagonal walk's
    // steps on either side add the pen's radius to each side.
    const int64_t half = reach * (1 + std::abs(w.ux));
    m_pattern.assign(size_t(2 * half + 1), 0);
    for (int64_t dx = -half; dx <= half; ++dx)
        m_pattern[size_t(dx + half)] = StraightByte(w, dx, 0);
    // A short pattern is copied as one word with the zeros after it: the
    // bytes they land on are touched by no step (or are scratch).
    constexpr int64_t kWord = int64_t(sizeof(uint64_t));
    const int64_t length = 2 * half + 1;
    m_pattern.resize(size_t(std::max(length, kWord)), 0);
    uint64_t word;
    std::memcpy(&word, m_pattern.data(), sizeof word);
    const StepRange t = Intersect(middle, Within(w.y0, w.uy, m_y, int64_t(m_y) + m_height - 1));
    for (int64_t i = t.first; i <= t.last; ++i) {
        const int64_t start = w.x0 + w.ux * i - half - m_x;   // the buffer column of the pattern's first byte
        uint8_t* row = m_buffer + size_t(w.y0 + w.uy * i - m_y) * m_pitch;
        if (length <= kWord && start >= 0 && start + kWord <= int64_t(m_pitch)) {
            std::memcpy(row + start, &word, sizeof word);
            continue;
        }
        const int64_t c0 = std::max<int64_t>(start, 0), c1 = std::min<int64_t>(start + length, m_width);
        if (c0 < c1)
            std::memcpy(row + c0, m_pattern.data() + (c0 - start), size_t(c1 - c0));
    }
}

uint8_t CABfr::StraightByte(const StraightWalk& w, int64_t dx, int64_t dy) const
{
    // Step t - s of a byte of step t's line lies s steps back along the
    // walk; the walk makes them from s = reach down to s = -reach.
    const int64_t side = m_penSize, reach = m_penOffset;
    uint32_t d = 0;
    for (int64_t s = reach; s >= -reach; --s) {
        const int64_t col = dx + w.ux * s + reach, row = dy + w.uy * s + reach;
        if (col >= 0 && col < side && row >= 0 && row < side)
            d = pixelops::AddCoverage(d, m_penBits[size_t(row * side + col)], 255);
    }
    return uint8_t(d);
}

// Columns settled before the walk, with a pen of only 0 and 255 (a disc of
// radius r + 1, checked when the pen is set):
// - an end stamp at 255 leaves what it covers at 255 whenever it comes, so
//   both are written first, each row of the pen one run of 255s;
// - a pair of the walk at 255 - f and f that both cover a byte leaves at most
//   a quarter of what it lacked of 255 (64, 16, 4, 1, then 0 of 255 after one
//   to five pairs, over every f and every starting byte), and no stamp lowers
//   coverage, so kSettlingPairs such pairs settle a byte at 255. The pair's
//   midpoints lie within half a pixel of the walk's line, so a pixel nearer
//   than r to the line's points at kSettlingPairs consecutive steps is
//   covered by both stamps of each.
// Per row the longest run of settled columns is kept; the walk skips it.
namespace {

constexpr int32_t kSettlingPairs = 5;
// Steps on either side of a pixel's foot on the line that the settling
// pairs take: kSettlingPairs consecutive steps lie within this many steps.
constexpr double kSettlingReach = 3.0;
// Room left for rounding in the band's arithmetic; its coordinates are kept
// small enough that doubles carry them with far more precision than this.
constexpr double kBandSlack = 1e-6;
constexpr int64_t kBandCoordLimit = int64_t(1) << 24;

// The real x with lo < k * x < hi, as an open interval; empty when lo >= hi.
struct Open {
    double lo;
    double hi;
};

Open SolveBetween(double k, double lo, double hi)
{
    if (k > 0)
        return {lo / k, hi / k};
    if (k < 0)
        return {hi / k, lo / k};
    if (lo < 0 && hi > 0)
        return {-HUGE_VAL, HUGE_VAL};
    return {0, 0};
}

}  // namespace

void CABfr::DecideRows(const WalkLine& line)
{
    // Empty rows after the last, for the row groups that run past it.
    m_decidedFirst.assign(size_t(m_height) + kRowGroup, 0);
    m_decidedEnd.assign(size_t(m_height) + kRowGroup, 0);
    auto cover = [this](tagPOINT c, int32_t r) {
        const int64_t j = r - (int64_t(c.y) - m_y - m_penOffset);
        if (j < 0 || j >= m_penSize)
            return ColSpan{0, 0};
        const int64_t left = int64_t(c.x) - m_x - m_penOffset;
        const auto& cols = m_penSpans[size_t(j)];
        return ColSpan{int32_t(std::clamp<int64_t>(left + cols.first, 0, m_width)),
                       int32_t(std::clamp<int64_t>(left + cols.second, 0, m_width))};
    };
    // The band: |W x V| < reach |V| and 2 |V|^2 < W . V <= (major - 3) |V|^2
    // for W the pixel less the line's start, V its step.
    const double vv = line.vx * line.vx + line.vy * line.vy;
    const double r = double(m_penOffset);
    const double reach2 = r * r - kSettlingReach * kSettlingReach * vv;
    const bool band = m_penDisc && line.major > 2 * kSettlingPairs && reach2 > kBandSlack &&
                      std::max({std::llabs(line.from.x), std::llabs(line.from.y), std::llabs(line.to.x),
                                std::llabs(line.to.y)}) < kBandCoordLimit;
    const double across = band ? std::sqrt(reach2) * std::sqrt(vv) : 0;
    const double tLo = (kSettlingReach - 1) * vv, tHi = double(line.major - kSettlingReach) * vv;
    for (int32_t row = 0; row < m_height; ++row) {
        // An end stamp at 255 sets its pen's full bytes to 255: its runs are
        // written as they are.
        uint8_t* const bytes = m_buffer + size_t(row) * m_pitch;
        ColSpan runs[3] = {cover(line.from, row), cover(line.to, row), {0, 0}};
        for (int32_t e = 0; e < 2; ++e)
            if (runs[e].first < runs[e].end)
                std::memset(bytes + runs[e].first, 255, size_t(runs[e].end - runs[e].first));
        if (band) {
            const double y = double(m_y + row) - line.y0;
            const Open o1 = SolveBetween(line.vy, y * line.vx - across, y * line.vx + across);
            const Open o2 = SolveBetween(line.vx, tLo - y * line.vy, tHi - y * line.vy);
            const double lo = std::max(o1.lo, o2.lo) + line.x0 + kBandSlack;
            const double hi = std::min(o1.hi, o2.hi) + line.x0 - kBandSlack;
            if (lo < hi) {
                // Columns strictly inside (lo, hi), in buffer coordinates.
                const double first = std::max(std::floor(lo) + 1 - m_x, 0.0);
                const double end = std::min(std::ceil(hi) - m_x, double(m_width));
                if (first < end) {
                    runs[2] = {int32_t(first), int32_t(end)};
                    std::memset(bytes + size_t(first), 255, size_t(end - first));
                }
            }
        }
        // The three runs joined where they meet; the longest is kept.
        auto order = [](ColSpan& p, ColSpan& q) {
            if (q.first < p.first)
                std::swap(p, q);
        };
        order(runs[0], runs[1]);
        order(runs[1], runs[2]);
        order(runs[0], runs[1]);
        ColSpan best{0, 0}, cur{0, 0};
        for (const ColSpan& c : runs) {
            if (c.first >= c.end)
                continue;
            if (cur.first < cur.end && c.first <= cur.end)
                cur.end = std::max(cur.end, c.end);
            else
                cur = c;
            if (cur.end - cur.first > best.end - best.first)
                best = cur;
        }
        m_decidedFirst[size_t(row)] = best.first <= 0 ? kFarLeft : best.first;
        m_decidedEnd[size_t(row)] = best.end >= m_width ? kFarRight : best.end;
    }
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
        StampStraight({x0, y0, sx, 0, dx}, k);
    } else if (dy == dx) {
        const int64_t n = std::max<int64_t>(dx, 1);
        StepRange k = Intersect({1, n}, Within(x0, sx, xLo, xHi));
        k = Intersect(k, Within(y0, sy, yLo, yHi));
        StampStraight({x0, y0, sx, sy, n}, k);
    } else if (dx == 0) {
        const StepRange k = Intersect({1, dy}, Within(y0, sy, yLo, yHi));
        StampStraight({x0, y0, 0, sy, dy}, k);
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
        // With a pen that is a disc of 255s much of the segment is settled at
        // full coverage before the walk, which then skips it; below
        // kSettleMinRadius the settled part is too thin to pay for itself.
        const bool endsFirst = m_penDisc && m_penOffset >= kSettleMinRadius;
        if (endsFirst) {
            // The line the pairs' midpoints follow: mostly vertical walks
            // start half a step in.
            const double slope = double(step) / double(kOneStep);
            const double shift = double(start) / double(kOneStep);
            WalkLine line{from, to, major, double(x0), double(y0), double(sx), double(sy)};
            if (xMajor)
                line.vy *= slope;
            else {
                line.vx *= slope;
                line.x0 += sx * shift;
            }
            DecideRows(line);
        }
        else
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
        if (endsFirst) {
            m_decidedFirst.clear();
            m_decidedEnd.clear();
        } else {
            Stamp(to.x, to.y, 255);
        }
    }
}

// The target's pixels under a segment's stroke are asked for before the
// segment is stamped, so that the stamping hides the wait for them: the
// stroke's rows lie a whole image row apart, where the processor's own
// prefetching does not follow, and the output would otherwise wait on each
// row in turn. Per row, the columns asked for are those within the pen's
// reach of the segment's line (and of the buffer), a little widened.
void CABfr::PrefetchTarget(const IMGBITS& bits, tagPOINT from, tagPOINT to) const
{
    constexpr int64_t kLinePixels = 16;
    const int64_t stride = int64_t(bits.rowBytes / sizeof(uint32_t));
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    // |dx (y - y0) - dy (x - x0)| <= reach for the pixels near the line.
    const double reach = double(m_penOffset + 1) * std::hypot(dx, dy);
    // A buffer this narrow is asked for whole, row by row: narrowing it to
    // the line would cost more than it saves.
    const bool narrow = m_width <= kLinePixels;
    for (int32_t r = 0; r < m_height; ++r) {
        const int64_t y = int64_t(m_y) + r;
        int64_t first = m_x, last = int64_t(m_x) + m_width - 1;
        if (dy != 0 && !narrow) {
            const double along = dx * double(y - from.y);
            double lo = double(from.x) + (along - reach) / dy, hi = double(from.x) + (along + reach) / dy;
            if (lo > hi)
                std::swap(lo, hi);
            // Held to the buffer's columns before they are made whole
            // numbers: far points put them far beyond any integer.
            lo = std::clamp(lo, double(first), double(last));
            hi = std::clamp(hi, double(first), double(last));
            first = std::max(first, int64_t(std::floor(lo)) - 1);
            last = std::min(last, int64_t(std::ceil(hi)) + 1);
        }
        if (first > last)
            continue;
        const uint32_t* row = bits.pixels + (int64_t(bits.height) - 1 - y) * stride;
        for (int64_t x = first; x <= last; x += kLinePixels)
            __builtin_prefetch(row + x, 1);
        __builtin_prefetch(row + last, 1);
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
        PrefetchTarget(*bits, a, b);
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
