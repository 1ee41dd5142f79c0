#include "DclExplode.h"

#include "DclCodes.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace {

// The window is both the output block and the dictionary: back references
// reach at most this far back, and output leaves in blocks of this size.
constexpr size_t kWindow = 4096;
// A match copies in 8-byte steps and may write up to 7 bytes past its end.
constexpr size_t kCopyStep = 8;
// The buffer keeps the last full window (the dictionary) in front of the
// window being filled, and room behind it for one token that runs past the
// window's end; so every copy reads and writes one straight run with no
// wrap, and its bounds are checked once per token, not per byte.
constexpr size_t kBufferSize = 2 * kWindow + dcl::kMaxLength + kCopyStep;

// The fewest bits the refill leaves when input remains: more than the
// longest token (flag 1 + length 7 + extra 8 + distance 8 + low bits 6).
constexpr unsigned kTokenMaxBits = 30;
constexpr unsigned kRefillSlowTarget = 48;
static_assert(kRefillSlowTarget >= kTokenMaxBits);

inline uint64_t LoadLe64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

inline uint32_t Mask(unsigned bits) { return (1u << bits) - 1u; }

// Bits of the input, least significant first, held in one 64-bit register.
// Bits above `count` are either zero or the bits that follow in the input,
// so a look-up may peek past what it will use; what a token uses is checked
// against `count` once, after it is decoded.
class DclBitReader {
public:
    DclBitReader(DclInputFn in, void* ctx) : m_in(in), m_ctx(ctx) {}

    uint64_t Bits() const { return m_bits; }
    unsigned Count() const { return m_count; }

    void Drop(unsigned n)
    {
        assert(n <= m_count);
        m_bits >>= n;
        m_count -= n;
    }

    // Tops the register up to at least kTokenMaxBits bits, or to all the
    // input there is. Inside a block with 8 bytes left it loads 8 at once.
    void Refill()
    {
        if (m_end - m_next >= 8) {
            m_bits |= LoadLe64(m_next) << m_count;
            m_next += (63 - m_count) >> 3;
            m_count |= 56;
            return;
        }
        RefillSlow();
    }

private:
    void RefillSlow()
    {
        while (m_count <= kRefillSlowTarget) {
            if (m_next == m_end) {
                if (!NextBlock())
                    return;
                continue;
            }
            m_bits |= uint64_t(*m_next++) << m_count;
            m_count += 8;
        }
    }

    // Asks for the next input block; once the input said it has no more,
    // it is not asked again.
    bool NextBlock()
    {
        if (m_ended)
            return false;
        const uint8_t* bytes = nullptr;
        const size_t n = m_in(m_ctx, &bytes);
        if (n == 0 || !bytes) {
            m_ended = true;
            return false;
        }
        m_next = bytes;
        m_end = bytes + n;
        return true;
    }

    DclInputFn m_in;
    void* m_ctx;
    const uint8_t* m_next = nullptr;
    const uint8_t* m_end = nullptr;
    uint64_t m_bits = 0;
    unsigned m_count = 0;
    bool m_ended = false;
};

// Copies a back reference of `len` bytes from `dist` bytes back. The source
// may overlap the destination (a short distance repeats a pattern), so the
// copy runs forward; it may write up to kCopyStep - 1 bytes past the end.
inline void CopyMatch(uint8_t* dst, size_t dist, size_t len)
{
    const uint8_t* src = dst - dist;
    if (dist >= kCopyStep) {
        for (size_t i = 0; i < len; i += kCopyStep)
            std::memcpy(dst + i, src + i, kCopyStep);
        return;
    }
    if (dist == 1) {
        std::memset(dst, src[0], len);
        return;
    }
    // A pattern shorter than a step: lay down whole periods until they cover
    // a step, then copy from that many bytes back, which repeats the same
    // pattern without overlap inside one step.
    size_t step = dist;
    while (step < kCopyStep)
        step += dist;
    size_t i = 0;
    for (; i < len && i < step; ++i)
        dst[i] = src[i];
    for (; i < len; i += kCopyStep)
        std::memcpy(dst + i, dst + i - step, kCopyStep);
}

// The decoding loop, one copy for each literal mode so that the mode is not
// tested per token.
template <bool kCodedLiterals>
int DecodeTokens(DclBitReader& br, unsigned dictBits, uint8_t* buf, DclOutputFn out, void* outCtx, size_t& pos)
{
    bool firstWindow = true;
    for (;;) {
        br.Refill();
        const uint64_t b = br.Bits();
        const unsigned avail = br.Count();
        if (!(b & 1)) {
            unsigned used;
            uint8_t c;
            if constexpr (kCodedLiterals) {
                const dcl::DclCodeEntry e = dcl::kLitTable[(b >> 1) & Mask(dcl::kLitMaxBits)];
                c = e.symbol;
                used = 1 + e.bits;
            } else {
                c = uint8_t(b >> 1);
                used = 9;
            }
            if (used > avail)
                return kDclInputEnded;
            br.Drop(used);
            buf[pos++] = c;
        } else {
            const dcl::DclLenEntry le = dcl::kLenTable[(b >> 1) & Mask(dcl::kLenMaxBits)];
            unsigned used = 1 + le.bits;
            const unsigned len = le.base + unsigned((b >> used) & Mask(le.extra));
            used += le.extra;
            if (len == dcl::kEndLength)
                return used > avail ? kDclInputEnded : kDclOk;
            const unsigned lowBits = len == 2 ? 2 : dictBits;
            const dcl::DclCodeEntry de = dcl::kDistTable[(b >> used) & Mask(dcl::kDistMaxBits)];
            used += de.bits;
            const size_t dist = ((size_t(de.symbol) << lowBits) | ((b >> used) & Mask(lowBits))) + 1;
            used += lowBits;
            if (used > avail)
                return kDclInputEnded;
            br.Drop(used);
            // Before the first window went out, the buffer in front of it
            // holds nothing of the stream.
            if (firstWindow && dist > pos - kWindow)
                return kDclBadDistance;
            assert(dist <= kWindow && pos + len + kCopyStep <= kBufferSize);
            CopyMatch(buf + pos, dist, len);
            pos += len;
        }
        if (pos >= 2 * kWindow) {
            if (out(outCtx, buf + kWindow, kWindow) != 0)
                return kDclOutputFailed;
            // The window just sent becomes the dictionary; what ran past it
            // starts the next window.
            std::memmove(buf, buf + kWindow, pos - kWindow);
            pos -= kWindow;
            firstWindow = false;
        }
    }
}

} // namespace

int DclExplode(DclInputFn in, void* inCtx, DclOutputFn out, void* outCtx)
{
    DclBitReader br(in, inCtx);
    br.Refill();
    if (br.Count() < 8)
        return kDclInputEnded;
    const unsigned mode = unsigned(br.Bits() & 0xFF);
    if (mode > 1)
        return kDclBadMode;
    br.Drop(8);
    if (br.Count() < 8)
        return kDclInputEnded;
    const unsigned dictBits = unsigned(br.Bits() & 0xFF);
    if (dictBits < 4 || dictBits > 6)
        return kDclBadDictionary;
    br.Drop(8);

    alignas(64) uint8_t buf[kBufferSize];
    size_t pos = kWindow;
    int result = mode ? DecodeTokens<true>(br, dictBits, buf, out, outCtx, pos)
                      : DecodeTokens<false>(br, dictBits, buf, out, outCtx, pos);
    if (result != kDclOutputFailed && pos > kWindow) {
        if (out(outCtx, buf + kWindow, pos - kWindow) != 0 && result == kDclOk)
            result = kDclOutputFailed;
    }
    return result;
}
