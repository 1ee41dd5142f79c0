#pragma once
// A small compressor of the implode format for the decompressor's tests and
// benchmark: it writes streams in either literal mode and with any
// dictionary size, choosing matches greedily (or none at all). It uses the
// codes of the decompressor's own table header, so on its own it proves
// only that the two agree with each other; the comparison with another
// decoder is what checks the codes themselves.
#include <dcl/DclCodes.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct DclImplodeOptions {
    unsigned mode = 0;      // 0: literals as 8 raw bits; 1: literals coded
    unsigned dictBits = 6;  // 4, 5 or 6: a 1, 2 or 4 KB dictionary
    bool matches = true;    // false: literals only
    unsigned maxChain = 16; // candidates tried per position
};

class DclTestImplode {
public:
    explicit DclTestImplode(const DclImplodeOptions& opt) : m_opt(opt) {}

    // The whole stream for `data`: header, tokens and the end code, padded
    // with zero bits to a whole byte.
    std::vector<uint8_t> Implode(const uint8_t* data, size_t size)
    {
        m_outBytes.clear();
        m_acc = 0;
        m_accBits = 0;
        PutBits(m_opt.mode, 8);
        PutBits(m_opt.dictBits, 8);
        std::vector<int32_t> head3(1u << kHashBits, -1);
        std::vector<int32_t> prev(size, -1);
        std::vector<int32_t> last2(1u << 16, -1);
        const size_t maxDist = size_t(64) << m_opt.dictBits;
        size_t i = 0;
        while (i < size) {
            size_t bestLen = 0, bestDist = 0;
            if (m_opt.matches) {
                FindMatch(data, size, i, head3, prev, maxDist, bestLen, bestDist);
                if (bestLen < 2 && i + 1 < size) {
                    const int32_t p = last2[Pair(data + i)];
                    if (p >= 0 && i - size_t(p) <= kMaxDistLen2) {
                        bestLen = 2;
                        bestDist = i - size_t(p);
                    }
                }
            }
            const size_t step = bestLen >= 2 ? bestLen : 1;
            if (bestLen >= 2)
                PutMatch(bestLen, bestDist);
            else
                PutLiteral(data[i]);
            for (size_t k = 0; k < step; ++k, ++i) {
                if (i + 2 < size) {
                    const uint32_t h = Hash3(data + i);
                    prev[i] = head3[h];
                    head3[h] = int32_t(i);
                }
                if (i + 1 < size)
                    last2[Pair(data + i)] = int32_t(i);
            }
        }
        PutEnd();
        if (m_accBits)
            m_outBytes.push_back(uint8_t(m_acc));
        return m_outBytes;
    }

    std::vector<uint8_t> Implode(const std::vector<uint8_t>& data) { return Implode(data.data(), data.size()); }

    // Token writers, public so that tests can build streams by hand.
    void PutBits(uint32_t value, unsigned n)
    {
        for (unsigned k = 0; k < n; ++k) {
            m_acc |= ((value >> k) & 1u) << m_accBits;
            if (++m_accBits == 8) {
                m_outBytes.push_back(uint8_t(m_acc));
                m_acc = 0;
                m_accBits = 0;
            }
        }
    }

    void PutLiteral(uint8_t c)
    {
        PutBits(0, 1);
        if (m_opt.mode)
            PutCode(dcl::kLitCodes[c], dcl::kLitLengths[c]);
        else
            PutBits(c, 8);
    }

    void PutLength(size_t len)
    {
        for (unsigned s = 0; s < dcl::kLenSymbols; ++s) {
            const size_t base = dcl::kLenBase[s];
            if (len >= base && len < base + (size_t(1) << dcl::kLenExtra[s])) {
                PutCode(dcl::kLenCodes[s], dcl::kLenLengths[s]);
                PutBits(uint32_t(len - base), dcl::kLenExtra[s]);
                return;
            }
        }
    }

    // A back reference; `dist` may also be one the decoder must refuse.
    void PutMatch(size_t len, size_t dist)
    {
        PutBits(1, 1);
        PutLength(len);
        const unsigned low = len == 2 ? 2 : m_opt.dictBits;
        const size_t d = dist - 1;
        const unsigned sym = unsigned(d >> low);
        PutCode(dcl::kDistCodes[sym], dcl::kDistLengths[sym]);
        PutBits(uint32_t(d & ((1u << low) - 1)), low);
    }

    void PutEnd()
    {
        PutBits(1, 1);
        PutLength(dcl::kEndLength);
    }

    // The bytes so far, with a partial byte padded by zero bits.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> b = m_outBytes;
        if (m_accBits)
            b.push_back(uint8_t(m_acc));
        return b;
    }

private:
    static constexpr unsigned kHashBits = 16;
    static constexpr size_t kMaxDistLen2 = 256;

    static uint32_t Hash3(const uint8_t* p)
    {
        const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        return (v * 2654435761u) >> (32 - kHashBits);
    }
    static uint32_t Pair(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

    void FindMatch(const uint8_t* data, size_t size, size_t i, const std::vector<int32_t>& head3,
                   const std::vector<int32_t>& prev, size_t maxDist, size_t& bestLen, size_t& bestDist) const
    {
        if (i + 2 >= size)
            return;
        const size_t limit = std::min(size - i, size_t(dcl::kMaxLength));
        int32_t cand = head3[Hash3(data + i)];
        for (unsigned tries = 0; cand >= 0 && tries < m_opt.maxChain; ++tries, cand = prev[size_t(cand)]) {
            const size_t dist = i - size_t(cand);
            if (dist > maxDist)
                break;
            size_t len = 0;
            while (len < limit && data[size_t(cand) + len] == data[i + len])
                ++len;
            if (len >= 3 && len > bestLen) {
                bestLen = len;
                bestDist = dist;
                if (len == limit)
                    break;
            }
        }
    }

    // A code travels with its bits inverted, first bit first.
    void PutCode(uint16_t code, unsigned len) { PutBits(dcl::StreamBits(code, len), len); }

    DclImplodeOptions m_opt;
    std::vector<uint8_t> m_outBytes;
    uint32_t m_acc = 0;
    unsigned m_accBits = 0;
};
