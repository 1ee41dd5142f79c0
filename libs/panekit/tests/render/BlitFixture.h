#pragma once
// A renderer on a memory image of any size, and source images whose every
// pixel tells where it came from.

#include "DrawFixture.h"

#include <vector>

class BlitFixture : public DrawFixture {
protected:
    static constexpr uint32_t kBackground = 0xFF000000;

    uint32_t W() { return m_image->ImgGetBits()->width; }
    uint32_t H() { return m_image->ImgGetBits()->height; }

    void Paint(uint32_t pixel)
    {
        IMGBITS* b = m_image->ImgGetBits();
        std::fill(b->pixels, b->end, pixel);
    }

    // The opaque pixel that source column x, row y (from the top) carries.
    static uint32_t Tag(int64_t x, int64_t y)
    {
        return 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x5Au;
    }

    // A w x h source image of tags with its origin at (ox, oy).
    static ObjRef<IImage> Source(uint32_t w, uint32_t h, int32_t ox = 0, int32_t oy = 0)
    {
        ObjRef<IImage> img(MakeImage(w, h));
        IMGBITS* b = img->ImgGetBits();
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                b->pixels[(h - 1 - y) * w + x] = Tag(x, y);
        b->extra1 = ox;
        b->extra2 = oy;
        return img;
    }

    // A source image given row by row from the top.
    static ObjRef<IImage> Pixels(uint32_t w, uint32_t h, const std::vector<uint32_t>& rows)
    {
        ObjRef<IImage> img(MakeImage(w, h));
        IMGBITS* b = img->ImgGetBits();
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                b->pixels[(h - 1 - y) * w + x] = rows[y * w + x];
        return img;
    }

    // Every pixel of the image, row by row from the top.
    std::vector<uint32_t> Snapshot()
    {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < int32_t(H()); ++y)
            for (int32_t x = 0; x < int32_t(W()); ++x)
                out.push_back(Px(x, y));
        return out;
    }
};
