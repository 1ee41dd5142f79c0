// Images and the renderer's own pixel buffer: image pixels placed, centred,
// letter-boxed, scaled, turned, stretched by their middle row and column,
// tiled and recoloured, all through the pixel writer; the stock round images
// of buttons and tabs; colour replacement, saving and restoring pixels, which
// work on memory directly; and a second renderer on a new image.
#include "render/CDrawI.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "panekit/images/IBkImage.h"
#include "render/CClipRgn.h"

namespace {

constexpr uint32_t kModeBlendOver = 1;
constexpr int64_t kLinePixels = 16;   // pixels in one 64-byte cache line
constexpr uint32_t kModeAlphaMultiply = 4;
constexpr uint32_t kModeRestoreSaved = 5;
constexpr uint32_t kFitBackground = 0xFF000000;   // opaque black around a letter-boxed image

// Resource ids of the stock round images in the framework resource script.
constexpr int32_t kStockKindHollow = -10;
constexpr uint32_t kStockHollowBase = 70;   // hround1w.png .. hround6w.png at 71 .. 76
constexpr uint32_t kStockTab = 68;          // round1wt.png
constexpr uint32_t kStockRimBase = 60;      // round1ws.png .. round4ws.png at 61 .. 64
constexpr uint32_t kStockPlainBase = 50;    // round1w.png .. round6w.png at 51 .. 56

// Which stock image a kind and an index name.
uint32_t StockRoundId(int32_t kind, int32_t index)
{
    const bool sixth = index >= 1 && index <= 6;
    if (kind == kStockKindHollow)
        return kStockHollowBase + uint32_t(sixth ? index : 1);
    if (kind >= 0 && kind <= 3)
        return kStockTab;
    if (kind >= 4 && kind <= 6)
        return kStockRimBase + uint32_t(index >= 1 && index <= 4 ? index : 1);
    return kStockPlainBase + uint32_t(sixth ? index : 1);
}

IImage* StockRoundImage(int32_t kind, int32_t index)
{
    auto* rsc = GPObj<IRscMgr>(hRscMgr);
    return rsc ? static_cast<IImage*>(rsc->RscPtr(StockRoundId(kind, index))) : nullptr;
}

// The pixel record of an image that can be drawn from, or null.
const IMGBITS* SourceBits(IImage* image)
{
    if (!image)
        return nullptr;
    const IMGBITS* b = image->ImgGetBits();
    return b && b->pixels && b->width && b->height ? b : nullptr;
}

// Pixel (col, row) of a source image, the row counted from the top.
inline const uint32_t* SourcePixel(const IMGBITS& b, int64_t col, int64_t row)
{
    return b.pixels + (size_t(b.height - 1 - uint32_t(row)) * b.width + size_t(col));
}

// Index t of a run of size steps scaled to a run of n, limited to 0 .. n - 1.
// Limiting t to 0 .. size first changes no answer and keeps t x n in range.
inline int64_t ScaleIndex(int64_t t, int64_t size, int64_t n)
{
    t = std::clamp<int64_t>(t, 0, size);
    return std::min(n == size ? t : t * n / size, n - 1);
}

// Maps an offset t along one side of a turned blit's box (0 .. size) to a
// source column, or to the memory offset of a source row (stride non-zero);
// -1 where the source rectangle leaves the image. Sides up to kAxisTable
// are looked up in a table made once per blit.
constexpr int64_t kAxisTable = int64_t(1) << 16;

struct AxisMap {
    const int32_t* table;
    int64_t size;     // the box's side
    int64_t n;        // the source rectangle's side
    int64_t base;     // its first column or row
    int64_t limit;    // the image's width or height
    int64_t stride;   // 0 for columns, the image's width for rows

    int32_t Value(int64_t t) const
    {
        const int64_t i = base + ScaleIndex(t, size, n);
        if (i < 0 || i >= limit)
            return -1;
        return int32_t(stride ? (limit - 1 - i) * stride : i);
    }

    void Build(std::vector<int32_t>& store)
    {
        if (size > kAxisTable)
            return;
        store.resize(size_t(size) + 1);
        for (int64_t t = 0; t <= size; ++t)
            store[size_t(t)] = Value(t);
        table = store.data();
    }

    int32_t operator()(int64_t t) const { return table ? table[std::clamp<int64_t>(t, 0, size)] : Value(t); }
};

// The first of start, start + step, ... that is at least least.
int64_t FirstReaching(int64_t start, int64_t least, int64_t step)
{
    if (start >= least)
        return start;
    return start + (least - start + step - 1) / step * step;
}

// Gathers the source pixels row[cols[i]] of n destination columns into out.
// Where the image shrinks by a whole number (step, 0 otherwise) the columns
// lie step apart, and the halving and the copy that are met most read them
// by a fixed stride, which the compiler turns into vector loads, instead of
// through the column table.
void GatherColumns(const uint32_t* row, const int32_t* cols, size_t n, int64_t step, uint32_t* out)
{
    const uint32_t* from = row + cols[0];
    if (step == 1) {
        std::copy(from, from + n, out);
    } else if (step == 2) {
        for (size_t i = 0; i < n; ++i)
            out[i] = from[2 * i];
    } else {
        for (size_t i = 0; i < n; ++i)
            out[i] = row[cols[i]];
    }
}

// Where the image grows, neighbouring destination columns repeat one
// source column: the columns are kept as runs, (column, length) pairs, and
// a source row is gathered by storing each pixel over its run, a block at a
// time, instead of reading the column table once per destination column.
void ColumnRuns(const int32_t* cols, size_t n, std::vector<int32_t>& runs)
{
    runs.clear();
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && cols[j] == cols[i])
            ++j;
        runs.push_back(cols[i]);
        runs.push_back(int32_t(j - i));
        i = j;
    }
}

void GatherRuns(const uint32_t* row, const std::vector<int32_t>& runs, uint32_t* out)
{
    for (size_t k = 0; k < runs.size(); k += 2) {
        const size_t n = size_t(runs[k + 1]);
        const uint32_t v = row[runs[k]];
        if (n < pixelops::kWideFill)
            pixelops::FillShort(out, n, v);
        else
            std::fill_n(out, n, v);
        out += n;
    }
}

// How many rows ahead a turned blit asks for the source pixels the rows
// below will pick.
constexpr double kTurnAhead = 4;
constexpr double kTurnAheadMost = 4096;   // pixels or rows: farther picks are not worth asking for

}  // namespace

// An inclusive rectangle in 64 bits, so that offsets and sizes made from
// 32-bit rectangles and image origins cannot overflow.
struct CDrawI::BlitRect {
    int64_t left, top, right, bottom;
};

// One blit's way of writing pixels. Without anything that needs the full
// pixel writer (dotted lines, recolouring, the saved copy, modes 4 and 5, a
// clip with stencils or exclusions) the writer's steps are done here over
// spans already limited to the clip, four pixels at a time; otherwise every
// pixel goes through the writer.
struct CDrawI::BlitWriter {
    CDrawI& draw;
    RECT bounds;          // the pixels a write may reach
    bool direct = false;    // spans are written here, not pixel by pixel through the writer
    bool multiply = false;  // direct spans multiply alphas (mode 4 with recolouring)
    bool restore = false;   // direct spans restore from the saved copy (mode 5)
    bool dim = false;

    uint32_t* Row(int64_t y) const { return draw.RowStart(y); }

    // Limits the half-open span [x0, x1) of row y to the bounds; false when
    // nothing of it remains.
    bool Limit(int64_t y, int64_t& x0, int64_t& x1) const
    {
        if (y < bounds.top || y > bounds.bottom)
            return false;
        x0 = std::max<int64_t>(x0, bounds.left);
        x1 = std::min<int64_t>(x1, int64_t(bounds.right) + 1);
        return x0 < x1;
    }

    // Writes row y from x0 up to x1 (limited already); fetch(x) answers the
    // source pixel of column x, or null to leave that pixel alone. Direct
    // spans gather their source pixels in short runs and blend the runs.
    template <class Fetch>
    void Span(int64_t y, int64_t x0, int64_t x1, Fetch&& fetch)
    {
        uint32_t* row = Row(y);
        if (direct) {
            constexpr int64_t kRun = 64;
            uint32_t run[kRun];
            for (int64_t x = x0; x < x1; x += kRun) {
                const int64_t n = std::min(kRun, x1 - x);
                int64_t k = 0;
                for (const uint32_t* p; k < n && (p = fetch(x + k)) != nullptr; ++k)
                    run[k] = *p;
                Direct(row + x, run, size_t(k));
                for (; k < n; ++k)
                    if (const uint32_t* p = fetch(x + k))
                        One(row + x + k, *p);
            }
            return;
        }
        uint32_t source = 0;
        const SourceScope scope(draw, &source);
        draw.m_curY = int32_t(y);
        for (int64_t x = x0; x < x1; ++x) {
            const uint32_t* p = fetch(x);
            if (!p)
                continue;
            source = dim ? pixelops::Dim(*p) : *p;
            draw.m_curX = int32_t(x);
            draw.m_curPixel = row + x;
            draw.WritePixel();
        }
    }

    // Writes row y from x0 up to x1 (limited already) from source pixels
    // that lie side by side.
    void Run(int64_t y, int64_t x0, int64_t x1, const uint32_t* src)
    {
        if (!direct) {
            Span(y, x0, x1, [&](int64_t x) { return src + (x - x0); });
            return;
        }
        Direct(Row(y) + x0, src, size_t(x1 - x0));
    }

    // The writer's steps for n pixels side by side, through its per-pixel
    // source entry.
    void Direct(uint32_t* d, const uint32_t* src, size_t n)
    {
        if (restore)
            draw.RestoreSpanPixels(d, src, n, dim);
        else if (multiply)
            draw.MultiplySpanPixels(d, src, n, dim);
        else
            draw.WriteSpanPixels(d, src, n, dim);
    }
    void One(uint32_t* d, uint32_t s) { Direct(d, &s, 1); }

    // Writes row y from x0 up to x1 (limited already) from the turned
    // pick of t, x0 at offset x from the turn's centre. The plain writer's
    // blend takes the picks straight from the image; restoring and
    // multiplying take them a run at a time, each run then picked pixel by
    // pixel where some pixel has no source.
    template <class Fetch>
    void Turned(int64_t y, int64_t x0, int64_t x1, int32_t x, const pixelops::TurnedRow& t, Fetch&& fetch)
    {
        assert(direct);
        if (!restore && !multiply) {
            draw.Storing(Row(y) + x0, size_t(x1 - x0));
            draw.m_ops->blendTurned(Row(y) + x0, x, size_t(x1 - x0), t,
                                    pixelops::PixelSource{draw.m_blendMode, dim, draw.m_copyMode != 0});
            return;
        }
        uint32_t run[pixelops::kTurnRun];
        for (int64_t at = x0; at < x1; at += int64_t(pixelops::kTurnRun)) {
            const int64_t end = std::min(x1, at + int64_t(pixelops::kTurnRun));
            if (pixelops::GatherTurned(t, x + int32_t(at - x0), size_t(end - at), run))
                Run(y, at, end, run);
            else
                Span(y, at, end, fetch);
        }
    }
};

CDrawI::BlitWriter CDrawI::StartBlit(bool dimmable)
{
    BlitWriter out{*this, RECT{0, 0, int32_t(m_bits.width) - 1, int32_t(m_bits.height) - 1}};
    if (!m_bits.pixels)
        out.bounds = RECT{0, 0, -1, -1};
    RECT clip{};
    const bool plainModes = !m_recolor && m_blendMode != kModeAlphaMultiply && m_blendMode != kModeRestoreSaved;
    out.multiply = m_recolor && m_blendMode == kModeAlphaMultiply;
    // The restore mode reads only the source's alpha and the saved copy:
    // recolouring and revealing leave it alone.
    out.restore = m_blendMode == kModeRestoreSaved;
    out.direct = m_dashPeriod == 0 && (out.restore || (!m_revealSaved && (plainModes || out.multiply))) &&
                 m_clip->RectOnly(&clip);
    if (out.direct)
        out.bounds = RECT{std::max(out.bounds.left, clip.left), std::max(out.bounds.top, clip.top),
                          std::min(out.bounds.right, clip.right), std::min(out.bounds.bottom, clip.bottom)};
    auto* pal = GPObj<IPaletteMgr>(hPaletteMgr);
    out.dim = dimmable && pal && pal->PalIsDim();
    return out;
}

// Nearest-neighbour scaling with the top-left pixels aligned: destination
// pixel (x, y) takes source column sx + ((x - L) x sw) / dw and row
// sy + ((y - T) x sh) / dh, the scale fixed by the whole destination even
// where it is cut. Source pixels outside the image are not drawn.
void CDrawI::ScaledBlit(IImage* image, const BlitRect& dest, const BlitRect* src)
{
    const IMGBITS* ib = SourceBits(image);
    if (!ib)
        return;
    const int64_t dw = dest.right - dest.left + 1;
    const int64_t dh = dest.bottom - dest.top + 1;
    const BlitRect whole{0, 0, int64_t(ib->width) - 1, int64_t(ib->height) - 1};
    const BlitRect& s = src ? *src : whole;
    const int64_t sw = s.right - s.left + 1;
    const int64_t sh = s.bottom - s.top + 1;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    BlitWriter out = StartBlit(true);
    int64_t x0 = std::max<int64_t>(dest.left, out.bounds.left);
    int64_t x1 = std::min<int64_t>(dest.right, out.bounds.right) + 1;
    const int64_t top = std::max<int64_t>(dest.top, out.bounds.top);
    const int64_t bottom = std::min<int64_t>(dest.bottom, out.bounds.bottom);
    if (x0 >= x1 || top > bottom)
        return;

    // The source column of every destination column, stepped once for all
    // rows. Columns only grow along the row, so those whose source lies
    // outside the image are cut off at either end. Offsets times sizes reach
    // 2^64 for extreme rectangles.
    const int64_t iw = ib->width;
    const __int128 start = __int128(x0 - dest.left) * sw;
    int64_t col = s.left + int64_t(start / dw);
    int64_t rem = int64_t(start % dw);
    m_blitColumns.clear();
    int64_t first = x0;
    for (int64_t x = x0; x < x1; ++x) {
        if (col < 0) {
            first = x + 1;
        } else if (col >= iw) {
            x1 = x;
            break;
        } else {
            m_blitColumns.push_back(int32_t(col));
        }
        col += sw / dw;
        rem += sw % dw;
        if (rem >= dw) {
            rem -= dw;
            ++col;
        }
    }
    if (first >= x1)
        return;

    // A source row is gathered once and drawn on every destination row
    // that shows it.
    const size_t n = m_blitColumns.size();
    const int64_t step = sw % dw == 0 ? sw / dw : 0;
    m_blitRow.resize(std::max(m_blitRow.size(), n));
    const int32_t* cols = m_blitColumns.data();
    // The turned blit's row table is free here and holds the runs.
    const bool grows = sw < dw;
    if (grows)
        ColumnRuns(cols, n, m_blitRows);
    int64_t gathered = -1;
    for (int64_t y = top; y <= bottom; ++y) {
        const int64_t row = s.top + int64_t(__int128(y - dest.top) * sh / dh);
        if (row < 0 || row >= int64_t(ib->height))
            continue;
        const uint32_t* srcRow = SourcePixel(*ib, 0, row);
        if (row != gathered) {
            // The next source row's pixels are asked for ahead: rows are met
            // downwards in memory, which the processor does not foresee.
            // Where the image grows, the next destination row shows this
            // source row again and the one after it comes next.
            int64_t next = s.top + int64_t(__int128(y + 1 - dest.top) * sh / dh);
            if (next == row)
                ++next;
            if (next != row && next >= 0 && next < int64_t(ib->height)) {
                const uint32_t* nextRow = SourcePixel(*ib, 0, next);
                for (int64_t c = cols[0]; c <= cols[n - 1]; c += kLinePixels)
                    __builtin_prefetch(nextRow + c);
            }
            if (grows)
                GatherRuns(srcRow, m_blitRows, m_blitRow.data());
            else
                GatherColumns(srcRow, cols, n, step, m_blitRow.data());
            gathered = row;
        }
        // The row below is asked for ahead, to be read and written: rows
        // lie downwards in memory, which the processor does not foresee.
        if (y < bottom) {
            const uint32_t* below = RowStart(y + 1);
            for (int64_t x = first; x < x1; x += kLinePixels)
                __builtin_prefetch(below + x, 1);
        }
        out.Run(y, first, x1, m_blitRow.data());
    }
}

void CDrawI::DrawImageAt(IImage* image, int64_t x, int64_t y)
{
    const IMGBITS* ib = SourceBits(image);
    if (!ib)
        return;
    const int64_t left = x - ib->extra1;
    const int64_t top = y - ib->extra2;
    ScaledBlit(image, BlitRect{left, top, left + ib->width - 1, top + ib->height - 1}, nullptr);
}

void* CDrawI::OnDrawImage(MSGP)
{
    MPARMPTR(const MSGS_DrawImage*, m);
    if (m)
        DrawImageAt(m->image, m->x, m->y);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnImageCentered(MSGP)
{
    MPARMPTR(const MSGS_DrawImageRect*, m);
    const IMGBITS* ib = m && m->rect ? SourceBits(m->image) : nullptr;
    if (!ib)
        return IM_RTN_NOTHING;
    const RECT& r = *m->rect;
    const int64_t left = r.left + ((int64_t(r.right) - r.left) - ib->width + 1) / 2;
    const int64_t top = r.top + ((int64_t(r.bottom) - r.top) - ib->height + 1) / 2;
    ScaledBlit(m->image, BlitRect{left, top, left + ib->width - 1, top + ib->height - 1}, nullptr);
    return IM_RTN_NOTHING;
}

// Letter-box: a black rectangle with the whole image scaled into it, its
// aspect kept and the spare room shared equally on both sides.
void* CDrawI::OnImageFit(MSGP)
{
    MPARMPTR(const MSGS_DrawImageRect*, m);
    const IMGBITS* ib = m && m->rect ? SourceBits(m->image) : nullptr;
    if (!ib)
        return IM_RTN_NOTHING;
    const RECT& r = *m->rect;
    const uint32_t fill = MsgU32(Msg(MSG_DrawSetFillColor, MsgParm(kFitBackground)));
    Msg(MSG_DrawFillRect, const_cast<RECT*>(&r));
    Msg(MSG_DrawSetFillColor, MsgParm(fill));
    const int64_t rw = int64_t(r.right) - r.left + 1;
    const int64_t rh = int64_t(r.bottom) - r.top + 1;
    if (rw <= 0 || rh <= 0)
        return IM_RTN_NOTHING;
    const int64_t iw = ib->width;
    const int64_t ih = ib->height;
    BlitRect dest{r.left, r.top, r.right, r.bottom};
    if (double(rw) / double(rh) >= double(iw) / double(ih)) {
        const int64_t sw = iw * rh / ih;
        dest.left = r.left + (rw - sw) / 2;
        dest.right = std::min<int64_t>(dest.left + sw, r.right);
    } else {
        const int64_t sh = ih * rw / iw;
        dest.top = r.top + (rh - sh) / 2;
        dest.bottom = std::min<int64_t>(dest.top + sh, r.bottom);
    }
    ScaledBlit(m->image, dest, nullptr);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnImageBlend(MSGP)
{
    MPARMPTR(const MSGS_DrawImageBlend*, m);
    if (!m)
        return IM_RTN_NOTHING;
    const BlitRect dest = m->dest ? BlitRect{m->dest->left, m->dest->top, m->dest->right, m->dest->bottom}
                                  : BlitRect{0, 0, int64_t(m_bits.width) - 1, int64_t(m_bits.height) - 1};
    if (m->src) {
        const BlitRect src{m->src->left, m->src->top, m->src->right, m->src->bottom};
        ScaledBlit(m->image, dest, &src);
    } else {
        ScaledBlit(m->image, dest, nullptr);
    }
    return IM_RTN_NOTHING;
}

// The image scaled to w x h and turned by the angle about (cx, cy): the
// turned corners bound the rows, each row is cut by the four edges, and each
// pixel of a row is turned back into the image. A source rectangle maps the
// same way as the whole image does.
void* CDrawI::OnImageRotated(MSGP)
{
    MPARMPTR(const MSGS_DrawImageRotated*, m);
    const IMGBITS* ib = m ? SourceBits(m->image) : nullptr;
    if (!ib || m->w <= 0 || m->h <= 0 || !std::isfinite(m->angle))
        return IM_RTN_NOTHING;
    const int64_t w = m->w;
    const int64_t h = m->h;
    const int64_t hw = w >> 1;
    const int64_t hh = h >> 1;
    const BlitRect s = m->src ? BlitRect{m->src->left, m->src->top, m->src->right, m->src->bottom}
                              : BlitRect{0, 0, int64_t(ib->width) - 1, int64_t(ib->height) - 1};
    const int64_t sw = s.right - s.left + 1;
    const int64_t sh = s.bottom - s.top + 1;
    if (sw <= 0 || sh <= 0)
        return IM_RTN_NOTHING;

    const double sinA = std::sin(m->angle);
    const double cosA = std::cos(m->angle);
    const double corners[4][2] = {{double(-hw), double(-hh)}, {double(hw), double(-hh)},
                                  {double(hw), double(hh)}, {double(-hw), double(hh)}};
    int64_t px[4];
    int64_t py[4];
    for (int i = 0; i < 4; ++i) {
        double x = corners[i][0];
        double y = corners[i][1];
        SinCosRotate(sinA, cosA, &x, &y);
        px[i] = m->cx + int64_t(std::trunc(x));
        py[i] = m->cy - int64_t(std::trunc(y));
    }
    const int64_t boxLeft = std::max<int64_t>(*std::min_element(px, px + 4), 0);
    const int64_t boxRight = std::min<int64_t>(*std::max_element(px, px + 4), int64_t(m_bits.width) - 1);
    const int64_t boxTop = std::max<int64_t>(*std::min_element(py, py + 4), 0);
    const int64_t boxBottom = std::min<int64_t>(*std::max_element(py, py + 4), int64_t(m_bits.height) - 1);

    // Source columns and rows of the box's offsets, and the offset of each
    // source row in memory.
    AxisMap cols{nullptr, w, sw, s.left, ib->width, 0};
    AxisMap rows{nullptr, h, sh, s.top, ib->height, ib->width};
    cols.Build(m_blitColumns);
    rows.Build(m_blitRows);

    BlitWriter out = StartBlit(true);
    // Turning back by minus the angle, as SinCosRotate would with
    // sin(-angle) and cos(-angle), written out for the per-pixel loop with
    // the row's products taken once.
    const double sinB = std::sin(-m->angle);
    const double cosB = std::cos(-m->angle);
    // Spans written directly from tables near the centre take the source
    // pixels a run at a time.
    const auto near = [&](int64_t a, int64_t b, int64_t c) {
        return std::max(std::abs(a - c), std::abs(b - c)) <= pixelops::kTurnReach;
    };
    const bool runs = out.direct && cols.table && rows.table && near(boxLeft, boxRight, m->cx) &&
                      near(boxTop, boxBottom, m->cy);
    pixelops::TurnedRow pick{ib->pixels, cols.table, rows.table, int32_t(w), int32_t(h), int32_t(hw), int32_t(hh),
                             sinB, cosB, 0, 0, 0};
    // A turned row crosses many source rows, a few pixels of each, and the
    // pixels the rows below will need are asked for ahead: the processor
    // foresees no such walk.
    const auto aheadBy = [](double steps) {
        return intptr_t(std::lround(std::clamp(steps, -kTurnAheadMost, kTurnAheadMost)));
    };
    const intptr_t colsAhead = aheadBy(kTurnAhead * sinB * double(sw) / double(w));
    const intptr_t rowsAhead = aheadBy(kTurnAhead * cosB * double(sh) / double(h));
    pick.ahead = intptr_t(sizeof(uint32_t)) * (colsAhead - rowsAhead * intptr_t(ib->width));
    for (int64_t y = boxTop; y < boxBottom; ++y) {
        bool found = false;
        int64_t a = 0;
        int64_t b = 0;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            const int64_t y1 = py[i];
            const int64_t y2 = py[j];
            if (y1 == y2 || !((y1 <= y && y < y2) || (y2 < y && y <= y1)))
                continue;
            const double t = double(y - y1) / double(y2 - y1);
            b = int64_t(std::trunc(double(px[i]) + t * double(px[j] - px[i])));
            if (!found)
                a = b;
            found = true;
        }
        int64_t x0 = std::max(boxLeft, std::min(a, b));
        int64_t x1 = std::min(boxRight, std::max(a, b));
        if (!found || !out.Limit(y, x0, x1))
            continue;
        const double dy = double(m->cy - y);
        const double dySin = dy * sinB;
        const double dyCos = dy * cosB;
        const auto fetch = [&](int64_t x) -> const uint32_t* {
            const double dx = double(x - m->cx);
            const int64_t col = cols(int64_t(dx * cosB - dySin) + hw);
            const int64_t row = rows(hh - int64_t(dx * sinB + dyCos));
            return col >= 0 && row >= 0 ? ib->pixels + row + col : nullptr;
        };
        if (!runs) {
            out.Span(y, x0, x1, fetch);
            continue;
        }
        pick.dySin = dySin;
        pick.dyCos = dyCos;
        // The row below, whose span lies about under this one, is asked
        // for ahead, to be read and written: rows lie downwards in memory,
        // which the processor does not foresee.
        if (y + 1 < boxBottom && y + 1 <= out.bounds.bottom) {
            const uint32_t* below = out.Row(y + 1);
            const int64_t from = std::max<int64_t>(x0 - kLinePixels, out.bounds.left);
            const int64_t to = std::min<int64_t>(x1 + kLinePixels, int64_t(out.bounds.right) + 1);
            for (int64_t x = from; x < to; x += kLinePixels)
                __builtin_prefetch(below + x, 1);
        }
        out.Turned(y, x0, x1, int32_t(x0 - m->cx), pick, fetch);
    }
    return IM_RTN_NOTHING;
}

// Stretching by the middle row and column: the first part's columns are
// taken one by one, the first column of the second part is repeated for the
// extra width, then the second part follows; rows likewise. A rectangle
// smaller than the image shows the image's first columns (rows).
void CDrawI::StretchedBlit(IImage* image, const RECT& r)
{
    const IMGBITS* ib = SourceBits(image);
    if (!ib || r.right < r.left || r.bottom < r.top)
        return;
    const int64_t iw = ib->width;
    const int64_t ih = ib->height;
    const int64_t extraX = (int64_t(r.right) - r.left + 1) - iw;
    const int64_t extraY = (int64_t(r.bottom) - r.top + 1) - ih;
    const int64_t firstX = iw - iw / 2;
    const int64_t firstY = ih - ih / 2;
    // Source index of destination index i along one axis; an image one pixel
    // wide has no second part, so its one column is the repeated one.
    auto source = [](int64_t i, int64_t first, int64_t extra, int64_t size) {
        int64_t k = i;
        if (extra >= 0 && i >= first)
            k = i <= first + extra ? first : i - extra;
        return std::min(k, size - 1);
    };
    BlitWriter out = StartBlit(false);
    const int64_t top = std::max<int64_t>(r.top, out.bounds.top);
    const int64_t bottom = std::min<int64_t>(r.bottom, out.bounds.bottom);
    if (out.direct) {
        // Every row spans the same columns: their source columns are found
        // once, and a source row is gathered once for all the rows that
        // repeat it.
        int64_t x0 = r.left;
        int64_t x1 = int64_t(r.right) + 1;
        if (top > bottom || !out.Limit(top, x0, x1))
            return;
        m_blitColumns.clear();
        for (int64_t x = x0; x < x1; ++x)
            m_blitColumns.push_back(int32_t(source(x - r.left, firstX, extraX, iw)));
        const size_t n = m_blitColumns.size();
        m_blitRow.resize(std::max(m_blitRow.size(), n));
        int64_t gathered = -1;
        for (int64_t y = top; y <= bottom; ++y) {
            const int64_t row = source(y - r.top, firstY, extraY, ih);
            if (row != gathered) {
                GatherColumns(SourcePixel(*ib, 0, row), m_blitColumns.data(), n, 0, m_blitRow.data());
                // Restoring reads only the alphas: their runs are found once
                // for all the rows that repeat this source row.
                if (out.restore)
                    RestoreRunsOf(m_blitRow.data(), n, out.dim, m_restoreRuns);
                gathered = row;
            }
            if (out.restore)
                RestoreSpanRuns(out.Row(y) + x0, m_blitRow.data(), m_restoreRuns, out.dim);
            else
                out.Run(y, x0, x1, m_blitRow.data());
        }
        return;
    }
    for (int64_t y = top; y <= bottom; ++y) {
        int64_t x0 = r.left;
        int64_t x1 = int64_t(r.right) + 1;
        if (!out.Limit(y, x0, x1))
            continue;
        const uint32_t* srcRow = SourcePixel(*ib, 0, source(y - r.top, firstY, extraY, ih));
        out.Span(y, x0, x1, [&](int64_t x) { return srcRow + source(x - r.left, firstX, extraX, iw); });
    }
}

void* CDrawI::OnImageStretched(MSGP)
{
    MPARMPTR(const MSGS_DrawImageRect*, m);
    if (m && m->rect)
        StretchedBlit(m->image, *m->rect);
    return IM_RTN_NOTHING;
}

// A stretched blit in the given blend mode, with recolouring on for its time
// when asked; the blend mode is put back and recolouring turned off after.
void CDrawI::BlitWithMode(IImage* image, const RECT& r, uint32_t mode, bool recolor)
{
    if (!SourceBits(image))
        return;
    const uint32_t previous = m_blendMode;
    m_blendMode = mode;
    if (recolor)
        m_recolor = 1;
    StretchedBlit(image, r);
    m_blendMode = previous;
    if (recolor)
        m_recolor = 0;
}

// A grey image in two colours: black becomes colour1, white colour2. In the
// restore mode the recoloured image still restores through its alpha.
void CDrawI::TwoColorBlit(IImage* image, const RECT& r, uint32_t color1, uint32_t color2)
{
    if (!SourceBits(image))
        return;
    MSGS_DrawSetImageColors colors{color1, color2};
    OnSetImageColors(&colors);
    BlitWithMode(image, r, m_blendMode == kModeRestoreSaved ? kModeRestoreSaved : kModeBlendOver, true);
}

void* CDrawI::OnImageTwoColor(MSGP)
{
    MPARMPTR(const MSGS_DrawImageTwoColor*, m);
    if (m && m->rect)
        TwoColorBlit(m->image, *m->rect, m->color1, m->color2);
    return IM_RTN_NOTHING;
}

// Whole tiles from the rectangle's top-left corner while their corner lies
// inside it. Tiles that cannot reach the image are skipped: the clip would
// refuse all their pixels, and a small image over a vast rectangle must not
// take vast time.
void* CDrawI::OnImageTiled(MSGP)
{
    MPARMPTR(const MSGS_DrawImageRect*, m);
    const IMGBITS* ib = m && m->rect ? SourceBits(m->image) : nullptr;
    if (!ib)
        return IM_RTN_NOTHING;
    const RECT& r = *m->rect;
    const int64_t iw = ib->width;
    const int64_t ih = ib->height;
    // A tile drawn at (x, y) covers columns x - extra1 .. x - extra1 + iw - 1.
    const int64_t firstY = FirstReaching(r.top, int64_t(ib->extra2) - ih + 1, ih);
    const int64_t firstX = FirstReaching(r.left, int64_t(ib->extra1) - iw + 1, iw);
    const int64_t lastY = std::min<int64_t>(r.bottom - 1, int64_t(m_bits.height) - 1 + ib->extra2);
    const int64_t lastX = std::min<int64_t>(r.right - 1, int64_t(m_bits.width) - 1 + ib->extra1);
    for (int64_t y = firstY; y <= lastY; y += ih)
        for (int64_t x = firstX; x <= lastX; x += iw)
            DrawImageAt(m->image, x, y);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnStockRound(MSGP)
{
    MPARMPTR(const MSGS_DrawStockRound*, m);
    if (m && m->rect)
        TwoColorBlit(StockRoundImage(m->kind, m->index), *m->rect, m->color1, m->color2);
    return IM_RTN_NOTHING;
}

// The pixels under the stock image keep their alpha only as far as the
// image's alpha reaches: recolouring is on so that even opaque image pixels
// go through the multiplication.
void* CDrawI::OnStockRoundMask(MSGP)
{
    MPARMPTR(const MSGS_DrawStockRoundMask*, m);
    if (m && m->rect)
        BlitWithMode(StockRoundImage(m->kind, m->index), *m->rect, kModeAlphaMultiply, true);
    return IM_RTN_NOTHING;
}

// Outside the stock image's opaque parts the pixels return to the saved copy.
void* CDrawI::OnStockRoundRestore(MSGP)
{
    MPARMPTR(const MSGS_DrawStockRoundMask*, m);
    if (m && m->rect)
        BlitWithMode(StockRoundImage(m->kind, m->index), *m->rect, kModeRestoreSaved, false);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnReplaceColor(MSGP)
{
    MPARMPTR(const MSGS_DrawReplaceColor*, m);
    if (!m || !m_bits.pixels)
        return IM_RTN_NOTHING;
    Storing(m_bits.pixels, PixelWords());
    std::replace(m_bits.pixels, m_bits.pixels + PixelWords(), ResolvePixel(m->from), ResolvePixel(m->to));
    return IM_RTN_NOTHING;
}

void* CDrawI::OnSetAllColor(MSGP)
{
    if (!m_bits.pixels)
        return IM_RTN_NOTHING;
    const uint32_t colour = ResolvePixel(MsgU32(MPPTR)) & 0xFFFFFFu;
    Storing(m_bits.pixels, PixelWords());
    for (uint32_t *p = m_bits.pixels, *end = m_bits.pixels + PixelWords(); p != end; ++p)
        *p = (*p & 0xFF000000u) | colour;
    return IM_RTN_NOTHING;
}

// A new renderer on a new window image of this renderer's device. The new
// renderer owns its image: nobody else holds it, and it goes with the
// renderer.
void* CDrawI::OnMakeCopy()
{
    ObjRef<IBkImage> image(MakeBkImage(&m_device));
    if (!image)
        return IM_RTN_NULL;
    auto* copy = new CDrawI(image.Get());
    image->ImgSetOwner(copy);
    image->ImgResize(&m_device.rect);
    copy->m_ownImage.Reset(image.Detach());
    return static_cast<IDraw*>(copy);
}

// The rectangle, grown by the margin, limited to the device rectangle and to
// the pixels; false when nothing remains.
bool CDrawI::LimitToSaved(const RECT* r, int32_t margin, RECT& out) const
{
    if (!r || !m_bits.pixels)
        return false;
    const RECT& dev = m_device.rect;
    const int64_t left = std::max<int64_t>({int64_t(r->left) - margin, dev.left, 0});
    const int64_t top = std::max<int64_t>({int64_t(r->top) - margin, dev.top, 0});
    const int64_t right = std::min<int64_t>({int64_t(r->right) + margin, dev.right, int64_t(m_bits.width) - 1});
    const int64_t bottom = std::min<int64_t>({int64_t(r->bottom) + margin, dev.bottom, int64_t(m_bits.height) - 1});
    if (right < left || bottom < top)
        return false;
    out = RECT{int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
    return true;
}

// Copies the rectangle's rows between two buffers laid out as the pixels.
void CDrawI::CopyRect(const RECT& r, uint32_t* to, const uint32_t* from) const
{
    const size_t bytes = size_t(r.right - r.left + 1) * sizeof(uint32_t);
    for (int32_t y = r.top; y <= r.bottom; ++y) {
        const size_t at = size_t(m_bits.height - 1 - uint32_t(y)) * size_t(m_stride) + size_t(r.left);
        std::memcpy(to + at, from + at, bytes);
    }
}

void* CDrawI::OnSaveRect(MSGP, int32_t margin)
{
    MPARMPTR(const RECT*, r);
    RECT limited{};
    if (LimitToSaved(r, margin, limited) && EnsureSaved())
        CopyRect(limited, m_saved, m_bits.pixels);
    return IM_RTN_NOTHING;
}

void* CDrawI::OnRestoreRect(MSGP, int32_t margin)
{
    MPARMPTR(const RECT*, r);
    RECT limited{};
    if (m_saved && LimitToSaved(r, margin, limited)) {
        for (int32_t y = limited.top; y <= limited.bottom; ++y)
            Storing(RowStart(y) + limited.left, size_t(limited.right - limited.left) + 1);
        CopyRect(limited, m_bits.pixels, m_saved);
    }
    return IM_RTN_NOTHING;
}
