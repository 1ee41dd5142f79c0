/*
 * Computes MD5 in pieces. Update gathers input into 64-byte blocks for Block, which mixes each
 * block into the four-word state m_h. Final appends the padding and the bit length, then writes
 * the state out little-endian, so it comes after all Update calls.
 */
#include "digest/Md5.h"

#include <cstring>

namespace {

// Added in step i of Block, one value per step.
constexpr uint32_t kK[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
// Left-rotation amount for step i; each group of 16 steps repeats its own four values.
constexpr uint8_t kR[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

inline uint32_t Rol(uint32_t x, uint32_t n) { return (x << n) | (x >> (32 - n)); }

} // namespace

Md5::Md5() : m_h{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, m_buf{} {}

void Md5::Block(const uint8_t* p)
{
    uint32_t w[16];
    // Words are read little-endian, so bytes 01 02 03 04 give 0x04030201.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[i * 4]) | uint32_t(p[i * 4 + 1]) << 8 | uint32_t(p[i * 4 + 2]) << 16 |
               uint32_t(p[i * 4 + 3]) << 24;
    uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each group of 16 steps has its own mixing function and word order. For example, step 17
        // reads w[(5*17+1)&15] = w[86&15] = w[6].
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        uint32_t t = d;
        d = c;
        c = b;
        b = b + Rol(a + f + kK[i] + w[g], kR[i]);
        a = t;
    }
    // The block's result is added to the state instead of replacing it, which chains each block
    // onto the ones before it.
    m_h[0] += a;
    m_h[1] += b;
    m_h[2] += c;
    m_h[3] += d;
}

void Md5::Update(const void* data, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_total += n;
    // A partial block left by earlier calls is topped up first; if it is still short of 64 bytes,
    // nothing is processed yet.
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
    // Whole blocks are processed straight from the caller's data; only a remainder under 64 bytes
    // is copied into m_buf.
    for (; n >= 64; p += 64, n -= 64)
        Block(p);
    if (n) {
        std::memcpy(m_buf, p, n);
        m_used = n;
    }
}

std::array<uint8_t, 16> Md5::Final()
{
    // The length is taken before padding, because the Update calls below also add to m_total.
    const uint64_t bits = m_total * 8;
    const uint8_t pad = 0x80;
    Update(&pad, 1);
    const uint8_t zero[64] = {};
    // Pads until 56 bytes of the block are used, leaving 8 for the length. With 60 input bytes,
    // the 0x80 makes 61, 59 zeros reach 120, one block is processed and 56 remain.
    Update(zero, (m_used <= 56 ? 56 - m_used : 120 - m_used));
    uint8_t len[8];
    for (int i = 0; i < 8; ++i)
        len[i] = uint8_t(bits >> (8 * i));
    Update(len, 8);
    std::array<uint8_t, 16> out{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[size_t(i * 4 + j)] = uint8_t(m_h[i] >> (8 * j));
    return out;
}
