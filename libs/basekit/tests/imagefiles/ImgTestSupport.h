#pragma once
// Helpers of the image-file tests: references held for a test, byte
// builders for hand-made files, and pixel access.

#include <KvCoreFixture.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>


// Little-endian bytes of a hand-made file.
struct Bytes {
    std::vector<uint8_t> v;
    Bytes& u8(uint32_t x)
    {
        v.push_back(uint8_t(x));
        return *this;
    }
    Bytes& u16(uint32_t x) { return u8(x).u8(x >> 8); }
    Bytes& u32(uint32_t x) { return u16(x).u16(x >> 16); }
    Bytes& raw(std::initializer_list<uint8_t> b)
    {
        for (uint8_t x : b)   // not insert(): gcc 12 at -O3 warns falsely of an overflow there
            v.push_back(x);
        return *this;
    }
    Bytes& zeros(size_t n)
    {
        v.insert(v.end(), n, 0);
        return *this;
    }
    uint32_t size() const { return uint32_t(v.size()); }
    const uint8_t* data() const { return v.data(); }
};

// A block from a saver, freed at the end of the test.
struct Block {
    void* p = nullptr;
    uint32_t n = 0;
    ~Block()
    {
        if (p)
            SysFree(p);
    }
    const uint8_t* bytes() const { return static_cast<const uint8_t*>(p); }
    std::vector<uint8_t> vec() const { return std::vector<uint8_t>(bytes(), bytes() + n); }
};

inline std::vector<uint32_t> PixelsOf(IImage* img)
{
    IMGBITS* b = img->ImgGetBits();
    return std::vector<uint32_t>(b->pixels, b->end);
}

// The pixel at column x, row y counted from the top.
inline uint32_t PixelAt(IImage* img, uint32_t x, uint32_t y)
{
    IMGBITS* b = img->ImgGetBits();
    return b->pixels[(b->height - 1 - y) * b->width + x];
}

// An image of w by h with pixels from a seeded generator; alpha as given, or
// random when alpha is negative.
inline IImage* NoiseImage(uint32_t w, uint32_t h, int alpha, uint32_t seed = 1)
{
    IImage* img = MakeImage(w, h);
    std::mt19937 rng(seed);
    IMGBITS* b = img->ImgGetBits();
    for (uint32_t* p = b->pixels; p != b->end; ++p) {
        uint32_t a = alpha < 0 ? rng() & 0xFF : uint32_t(alpha);
        *p = a << 24 | (rng() & 0xFFFFFF);
    }
    return img;
}

inline std::u16string HomePath(const char* name)
{
    std::string p = std::string(getenv("HOME")) + "/" + name;
    return std::u16string(p.begin(), p.end());
}
