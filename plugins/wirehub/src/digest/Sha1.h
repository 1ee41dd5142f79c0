#pragma once
// SHA-1 (FIPS 180-1), fed in pieces: Update as often as needed, then Final.

#include <array>
#include <cstddef>
#include <cstdint>

class Sha1 {
public:
    Sha1();
    void Update(const void* data, size_t n);
    std::array<uint8_t, 20> Final();

private:
    void Block(const uint8_t* p);
    uint32_t m_h[5];
    uint8_t m_buf[64];
    size_t m_used = 0;
    uint64_t m_total = 0;
};
