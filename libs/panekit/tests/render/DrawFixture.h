#pragma once
// A renderer bound to a small memory image, with the palette manager in its
// slot, and helpers that read pixels counted from the top.

#include <KvCoreFixture.h>
#include <panekit.h>

class DrawFixture : public KvCoreFixture {
protected:
    static constexpr uint32_t kW = 8;
    static constexpr uint32_t kH = 6;

    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
        m_image.Reset(MakeImage(kW, kH));
        ASSERT_TRUE(m_image);
        m_draw.Reset(MakeDraw(m_image.Get()));
        ASSERT_TRUE(m_draw);
    }

    void TearDown() override
    {
        m_draw.Reset();
        m_image.Reset();
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    // Binds the renderer to a new w x h image instead.
    void Bind(uint32_t w, uint32_t h)
    {
        m_draw.Reset();
        m_image.Reset(MakeImage(w, h));
        ASSERT_TRUE(m_image);
        m_draw.Reset(MakeDraw(m_image.Get()));
        ASSERT_TRUE(m_draw);
    }

    uint32_t& Px(int32_t x, int32_t y)
    {
        IMGBITS* b = m_image->ImgGetBits();
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    }

    void FillAll(uint32_t pixel)
    {
        for (int32_t y = 0; y < int32_t(kH); ++y)
            for (int32_t x = 0; x < int32_t(kW); ++x)
                Px(x, y) = pixel;
    }

    // A colour value (0xAABBGGRR) for a wanted pixel (0xAARRGGBB).
    static uint32_t ValueOf(uint32_t pixel)
    {
        return (pixel & 0xFF00FF00u) | ((pixel & 0xFFu) << 16) | ((pixel >> 16) & 0xFFu);
    }

    static uint32_t Div255(uint32_t p) { return (p + 128 + ((p + 128) >> 8)) >> 8; }

    ObjRef<IImage> m_image;
    ObjRef<IDraw> m_draw;
};
