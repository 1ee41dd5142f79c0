/*
 * Keeps a one-bit-per-pixel mask over an inclusive device rectangle, stored row after row. The
 * pixel (x, y) is bit (y - top) * width + (x - left), held in byte index >> 3 at bit index & 7,
 * starting from the lowest bit. Messages set or clear rectangles and polygons, fill the whole
 * mask, AND it with another stencil and test single points, all through Msg. Polygons go through
 * the scan-line walker in m_scan, either as whole rows of bits or as spans. SetRuns reads the set
 * pixels of a row back as inclusive runs in device x.
 */
#include "render/CStencil.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Loading eight mask bytes into a uint64_t puts byte k in bits 8k to 8k + 7 only on a
// little-endian machine, and both word paths below count on that.
static_assert(std::endian::native == std::endian::little, "bit runs read the mask a word at a time");

// Sets or clears bits b0..b1 (both included), whole bytes at a time where
// the stretch covers them.
void SetBits(uint8_t* bits, uint64_t b0, uint64_t b1, bool set)
{
    // For b0 = 3 and b1 = 17: first is 0, last is 2, head is 0xF8 (bits 3 to 7), tail is 0x03
    // (bits 16 and 17), and byte 1 is filled whole.
    const uint64_t first = b0 >> 3;
    const uint64_t last = b1 >> 3;
    uint8_t head = uint8_t(0xFFu << (b0 & 7));
    const uint8_t tail = uint8_t(0xFFu >> (7 - (b1 & 7)));
    auto apply = [&](uint64_t at, uint8_t mask) {
        if (set)
            bits[at] |= mask;
        else
            bits[at] &= uint8_t(~mask);
    };
    // Both ends fall in one byte, so only the overlap of head and tail is touched. For b0 = 2 and
    // b1 = 5 that is 0x3C.
    if (first == last) {
        apply(first, uint8_t(head & tail));
        return;
    }
    apply(first, head);
    // When first and last are neighbours the length is zero and nothing is written here.
    std::memset(bits + first + 1, set ? 0xFF : 0, size_t(last - first - 1));
    apply(last, tail);
}

// Sets (set) or clears the bits from bit index pos on where src has its bits
// 0 .. count - 1 set (none set past them), eight bytes at a time.
void ApplyBitRow(uint8_t* bits, uint64_t pos, const uint64_t* src, int32_t count, bool set)
{
    // Each source word is shifted up by pos & 7, and the top bits of the previous word are carried
    // in. For pos 13 and count 70, bytes is 10 and srcWords is 2. Word 0 is written as eight
    // bytes, and word 1 (with src[0] >> 59 carried in) as the last two bytes.
    uint8_t* at = bits + (pos >> 3);
    const unsigned shift = unsigned(pos & 7);
    const size_t bytes = (size_t(shift) + size_t(count) + 7) / 8;
    const size_t srcWords = (size_t(count) + 63) / 64;
    uint64_t before = 0;
    for (size_t k = 0; k * 8 < bytes; ++k) {
        const uint64_t cur = k < srcWords ? src[k] : 0;
        // Handled apart because before >> 64 would be undefined.
        const uint64_t v = shift == 0 ? cur : cur << shift | before >> (64 - shift);
        before = cur;
        // An all-zero word neither sets nor clears any bit, so it is skipped.
        if (v == 0)
            continue;
        uint8_t* p = at + k * 8;
        // All eight bytes lie inside the stretch, so they are combined as one word; memcpy allows
        // unaligned addresses.
        if (bytes - k * 8 >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            word = set ? word | v : word & ~v;
            std::memcpy(p, &word, 8);
            continue;
        }
        // The last bytes of the stencil may follow: no word past them.
        for (size_t b = 0; k * 8 + b < bytes; ++b) {
            const uint8_t part = uint8_t(v >> (8 * b));
            p[b] = set ? uint8_t(p[b] | part) : uint8_t(p[b] & ~part);
        }
    }
}

// The first bit index in p..end whose bit equals value, or end + 1.
uint64_t NextBit(const uint8_t* bits, uint64_t p, uint64_t end, bool value)
{
    // The value of a whole byte that holds no bit equal to value, so it can be passed over.
    const uint8_t skip = value ? 0x00 : 0xFF;
    while (p <= end) {
        if ((p & 7) == 0 && p + 7 <= end) {
            // Sixty-four bits are checked at once. Inverting when searching for 0 turns the search
            // into one for the lowest set bit, whose index countr_zero gives directly.
            if (p + 63 <= end) {
                uint64_t word;
                std::memcpy(&word, bits + (p >> 3), sizeof word);
                if (!value)
                    word = ~word;
                if (word == 0) {
                    p += 64;
                    continue;
                }
                return p + uint64_t(std::countr_zero(word));
            }
            if (bits[p >> 3] == skip) {
                p += 8;
                continue;
            }
        }
        // Bit-by-bit fallback for unaligned positions and the last few bits before end.
        if (bool((bits[p >> 3] >> (p & 7)) & 1) == value)
            return p;
        ++p;
    }
    return end + 1;
}

}  // namespace

CStencil* CStencil::Make(const RECT* rect)
{
    if (!rect || !KvSystem())
        return nullptr;
    // Both bounds are inclusive, so left 0 and right 9 give width 10; int64_t keeps the difference
    // from overflowing.
    const int64_t w = int64_t(rect->right) - rect->left + 1;
    const int64_t h = int64_t(rect->bottom) - rect->top + 1;
    if (w <= 0 || h <= 0 || !ImgSizeOk(uint64_t(w), uint64_t(h)))
        return nullptr;
    // Rounded up to whole bytes: 10 by 3 pixels is 30 bits, so 4 bytes. The mask starts with no
    // pixel set.
    const uint64_t bytes = (uint64_t(w) * uint64_t(h) + 7) / 8;
    auto* bits = static_cast<uint8_t*>(KvSystem()->SysAlloc(bytes));
    if (!bits)
        return nullptr;
    std::memset(bits, 0, bytes);
    auto* s = new CStencil();
    s->m_rect = *rect;
    s->m_width = int32_t(w);
    s->m_height = int32_t(h);
    s->m_bits = bits;
    s->m_bytes = uint32_t(bytes);
    return s;
}

CStencil::~CStencil()
{
    if (m_bits && KvSystem())
        KvSystem()->SysFree(m_bits);
}

void* CStencil::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DrawClipTestPoint: return OnTestPoint(MPPTR);
    // The plain messages set pixels and the Exclude ones clear them.
    case MSG_DrawClipRect: return OnRect(MPPTR, true);
    case MSG_DrawClipExcludeRect: return OnRect(MPPTR, false);
    case MSG_DrawClipPolygon: return OnPolygon(MPPTR, true);
    case MSG_DrawClipExcludePolygon: return OnPolygon(MPPTR, false);
    case MSG_DrawClipPolyPolygon: return OnPolyPolygon(MPPTR, true);
    case MSG_DrawClipExcludePolyPolygon: return OnPolyPolygon(MPPTR, false);
    // Returns a pointer to the stencil's own rectangle.
    case MSG_DrawClipGetBounds: return &m_rect;
    case MSG_StencilFill: return OnFill(MPPTR);
    case MSG_StencilAnd: return OnAnd(MPPTR, false);
    case MSG_StencilAndNot: return OnAnd(MPPTR, true);
    }
    return IM_RTN_IGNORED;
}

void* CStencil::OnTestPoint(MSGP)
{
    MPARMPTR(const tagPOINT*, p);
    if (!p)
        return IM_RTN_FALSE;
    return MRTNVAL(TestPoint(p->x, p->y) ? 1 : 0);
}

// row is offset by -left, so column x is bit row + x and p - row gives x back. Unsigned wraparound
// keeps this exact. For left 10 and width 20, one row down row is 10, and x = 12 is bit 22. Runs
// are appended to the caller's vector with both ends inclusive.
void CStencil::SetRuns(int32_t y, int32_t x0, int32_t x1, std::vector<StencilRun>& runs) const
{
    x0 = std::max(x0, m_rect.left);
    x1 = std::min(x1, m_rect.right);
    if (y < m_rect.top || y > m_rect.bottom || x0 > x1)
        return;
    const uint64_t row = uint64_t(y - m_rect.top) * uint64_t(m_width) - uint64_t(m_rect.left);
    const uint64_t end = row + uint64_t(x1);
    uint64_t p = row + uint64_t(x0);
    while (p <= end) {
        p = NextBit(m_bits, p, end, true);
        if (p > end)
            break;
        // The first clear bit after the run, so q - 1 is the run's last set pixel.
        const uint64_t q = NextBit(m_bits, p, end, false);
        runs.push_back(StencilRun{int32_t(p - row), int32_t(q - 1 - row)});
        p = q;
    }
}

// Sets or clears columns x0..x1 of device row y, clipped to the stencil.
void CStencil::SetSpan(int32_t y, int32_t x0, int32_t x1, bool set)
{
    if (y < m_rect.top || y > m_rect.bottom || x1 < m_rect.left || x0 > m_rect.right || x0 > x1)
        return;
    const uint64_t row = uint64_t(y - m_rect.top) * uint64_t(m_width);
    const uint64_t from = uint64_t(std::max(x0, m_rect.left) - m_rect.left);
    const uint64_t to = uint64_t(std::min(x1, m_rect.right) - m_rect.left);
    SetBits(m_bits, row + from, row + to, set);
}

void* CStencil::OnRect(MSGP, bool set)
{
    MPARMPTR(const RECT*, r);
    if (!r)
        return IM_RTN_NOTHING;
    // Only rows inside both rectangles are visited; SetSpan clips the columns.
    const int32_t top = std::max(r->top, m_rect.top);
    const int32_t bottom = std::min(r->bottom, m_rect.bottom);
    for (int32_t y = top; y <= bottom; ++y)
        SetSpan(y, r->left, r->right, set);
    return IM_RTN_NOTHING;
}

void* CStencil::OnPolygon(MSGP, bool set)
{
    MPARMPTR(const MSGS_DrawClipPolygon*, m);
    if (!m || !m->pts || m->n <= 0)
        return IM_RTN_NOTHING;
    // A single polygon is one ring whose count is n.
    const uint32_t count = uint32_t(m->n);
    FillRings(m->pts, &count, 1, set);
    return IM_RTN_NOTHING;
}

void* CStencil::OnPolyPolygon(MSGP, bool set)
{
    MPARMPTR(const MSGS_DrawClipPolyPolygon*, m);
    if (!m || !m->pts || !m->counts || m->n <= 0)
        return IM_RTN_NOTHING;
    FillRings(m->pts, m->counts, uint32_t(m->n), set);
    return IM_RTN_NOTHING;
}

void* CStencil::OnFill(MSGP)
{
    // A non-null parameter sets every bit, a null one clears them all, including the spare bits
    // past the last pixel.
    std::memset(m_bits, MPPTR ? 0xFF : 0, m_bytes);
    return IM_RTN_NOTHING;
}

void* CStencil::OnAnd(MSGP, bool complement)
{
    // Only width and height must match. The two rectangles' positions are not compared, so bits
    // are paired by index.
    auto* other = dynamic_cast<CStencil*>(static_cast<IMObject*>(MPPTR));
    if (!other || other->m_width != m_width || other->m_height != m_height)
        return IM_RTN_NOTHING;
    for (uint32_t i = 0; i < m_bytes; ++i)
        m_bits[i] &= complement ? uint8_t(~other->m_bits[i]) : other->m_bits[i];
    return IM_RTN_NOTHING;
}

// Sets or clears the rings' pixels by the even-odd rule through the scan-line
// walker, with the stencil's rule (ScanWalker.h): an unpaired last crossing
// of a row sets nothing.
// Rows come as whole rows of bits where the walker can give them (closed
// rings), else as spans.
void CStencil::FillRings(const tagPOINT* pts, const uint32_t* counts, uint32_t rings, bool set)
{
    // The walker takes the ring count as int32_t, so larger counts are refused.
    if (rings > uint32_t(INT32_MAX))
        return;
    const ScanWindow window{m_rect.left, m_rect.top, m_rect.right, m_rect.bottom};
    const auto row = [&](int32_t y, const uint64_t* bits, int32_t from, int32_t count) {
        // The bit index of pixel (from, y), where the walker's row of count bits begins.
        const uint64_t at = uint64_t(y - m_rect.top) * uint64_t(m_width) + uint64_t(from - m_rect.left);
        ApplyBitRow(m_bits, at, bits, count, set);
    };
    // A true result means the rows were already written as bits.
    if (m_scan.WalkBits<StencilRule>(pts, counts, int32_t(rings), window, row))
        return;
    m_scan.Walk<StencilRule>(pts, counts, int32_t(rings), window,
                             [&](int32_t y, int32_t x0, int32_t x1) { SetSpan(y, x0, x1, set); });
}

// Null pts or counts yield an empty stencil; null comes back only when Make fails.
IStencil* MakeStencilPolyPoly(const RECT* rect, const tagPOINT* pts, const uint32_t* counts, uint32_t rings)
{
    CStencil* s = CStencil::Make(rect);
    if (s && pts && counts)
        s->FillRings(pts, counts, rings, true);
    return s;
}

IStencil* MakeStencilPoly(const RECT* rect, const tagPOINT* pts, uint32_t n)
{
    // The address of n serves as a one-entry count array, valid for the call.
    return MakeStencilPolyPoly(rect, pts, &n, 1);
}
