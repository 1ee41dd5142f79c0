/*
 * Computes SHA-1 with the same buffering as Md5. Update fills 64-byte blocks for Block, which
 * expands each block to 80 big-endian words and mixes them into the five-word state. Final pads
 * the data, appends the bit length big-endian and writes the state out big-endian.
 */
#include "digest/Sha1.h"

#include <cstring>

namespace {

inline uint32_t Rol1(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

} // namespace

Sha1::Sha1() : m_h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}, m_buf{} {}

void Sha1::Block(const uint8_t* p)
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[i * 4]) << 24 | uint32_t(p[i * 4 + 1]) << 16 | uint32_t(p[i * 4 + 2]) << 8 |
               uint32_t(p[i * 4 + 3]);
    // Each word from 16 to 79 is the XOR of four earlier words, rotated left by 1.
    for (int i = 16; i < 80; ++i)
        w[i] = Rol1(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3], e = m_h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        // The 80 steps run in four groups of 20, and each group has its own function and added
        // constant.
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t t = Rol1(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rol1(b, 30);
        b = a;
        a = t;
    }
    m_h[0] += a;
    m_h[1] += b;
    m_h[2] += c;
    m_h[3] += d;
    m_h[4] += e;
}

void Sha1::Update(const void* data, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(data);
    // As in Md5::Update, a partial block is completed first; after that, whole blocks are
    // processed in place.
    m_total += n;
    if (m_used) {
        size_t take = n < 64 - m_used ? n : 64 - m_used;
        std::memcpy(m_buf + m_used, p, take);
        m_used += take;
        p += take;
        n -= take;
        if (m_used < 64)
            return;
        Block(m_buf);
        m_used = 0;
    }
    for (; n >= 64; p += 64, n -= 64)
        Block(p);
    if (n) {
        std::memcpy(m_buf, p, n);
        m_used = n;
    }
}

std::array<uint8_t, 20> Sha1::Final()
{
    // The length is taken before padding, because the padding Update calls also add to m_total.
    const uint64_t bits = m_total * 8;
    const uint8_t pad = 0x80;
    Update(&pad, 1);
    const uint8_t zero[64] = {};
    // Zeros bring the used count to 56, or to 120 across a block boundary, so the 8 length bytes
    // end a block. An empty input gives one block: 0x80, 55 zeros and the length.
    Update(zero, (m_used <= 56 ? 56 - m_used : 120 - m_used));
    uint8_t len[8];
    for (int i = 0; i < 8; ++i)
        len[i] = uint8_t(bits >> (56 - 8 * i));
    Update(len, 8);
    std::array<uint8_t, 20> out{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            out[size_t(i * 4 + j)] = uint8_t(m_h[i] >> (24 - 8 * j));
    return out;
}
