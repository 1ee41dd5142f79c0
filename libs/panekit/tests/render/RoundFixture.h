#pragma once
// Round shapes are checked by drawing them on fresh memory images and
// comparing pixel sets: against points computed here, or against another
// shape drawn on a second image.

#include <KvCoreFixture.h>
#include <panekit.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

class RoundFixture : public KvCoreFixture {
protected:
    static constexpr int32_t kW = 64;
    static constexpr int32_t kH = 48;
    static constexpr uint32_t kBg = 0xFFFFFFFFu;
    static constexpr uint32_t kLine = 0xFF102030u;
    static constexpr uint32_t kFill = 0xFF405060u;

    using Pixels = std::vector<uint32_t>;   // top row first
    using Points = std::set<std::pair<int64_t, int64_t>>;
    using Paint = std::function<void(IDraw*)>;

    void SetUp() override
    {
        KvCoreFixture::SetUp();
        pgp[hPaletteMgr] = MakePaletteMgr();
    }

    void TearDown() override
    {
        if (pgp[hPaletteMgr])
            pgp[hPaletteMgr]->Release();
        pgp[hPaletteMgr] = nullptr;
        KvCoreFixture::TearDown();
    }

    // A colour value (0xAABBGGRR) for a wanted pixel (0xAARRGGBB).
    static uint32_t ValueOf(uint32_t pixel)
    {
        return (pixel & 0xFF00FF00u) | ((pixel & 0xFFu) << 16) | ((pixel >> 16) & 0xFFu);
    }

    static uint32_t Div255(uint32_t p) { return (p + 128 + ((p + 128) >> 8)) >> 8; }

    // The blend of a source over a destination in blend mode 0.
    static uint32_t Over(uint32_t s, uint32_t d)
    {
        const uint32_t a = s >> 24;
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8)
            out |= Div255(a * ((s >> shift) & 255) + (255 - a) * ((d >> shift) & 255)) << shift;
        return out;
    }

    // Paints on a fresh kW x kH image cleared to bg with the line and fill
    // colours set; copy = true stores pixels unblended, so that the alpha the
    // shape computed can be read back.
    Pixels Render(const Paint& paint, bool copy = false, uint32_t line = kLine, uint32_t fill = kFill,
                  uint32_t bg = kBg)
    {
        ObjRef<IImage> image(MakeImage(uint32_t(kW), uint32_t(kH)));
        ObjRef<IDraw> draw(MakeDraw(image.Get()));
        IMGBITS* b = image->ImgGetBits();
        std::fill(b->pixels, b->pixels + size_t(kW) * kH, bg);
        draw->DrawSetLineColor(ValueOf(line));
        draw->DrawSetFillColor(ValueOf(fill));
        if (copy)
            draw->DrawSetBlending(false);
        paint(draw.Get());
        Pixels out(size_t(kW) * kH);
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kW; ++x)
                out[size_t(y) * kW + size_t(x)] = b->pixels[size_t(kH - 1 - y) * kW + size_t(x)];
        return out;
    }

    static uint32_t At(const Pixels& p, int64_t x, int64_t y) { return p[size_t(y) * kW + size_t(x)]; }

    static bool Inside(int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < kW && y < kH; }

    // The pixels that differ from the background.
    static Points Drawn(const Pixels& p, uint32_t bg = kBg)
    {
        Points out;
        for (int64_t y = 0; y < kH; ++y)
            for (int64_t x = 0; x < kW; ++x)
                if (At(p, x, y) != bg)
                    out.insert({x, y});
        return out;
    }

    // The least y >= 0 with x² + y(y + 1) >= r²: where the midpoint circle
    // of radius r stands at distance x from its axis.
    static int64_t CircleY(int64_t r, int64_t x)
    {
        const __int128 need = __int128(r) * r - __int128(x) * x;
        if (need <= 0)
            return 0;
        auto y = int64_t(std::sqrt(static_cast<long double>(need)));
        while (y > 0 && __int128(y) * (y + 1) >= need)
            --y;
        while (__int128(y) * (y + 1) < need)
            ++y;
        return y;
    }

    // The pixels of the midpoint circle of radius r around (0, 0).
    static Points CircleOffsets(int64_t r)
    {
        Points out;
        for (int64_t x = 0;; ++x) {
            const int64_t y = CircleY(r, x);
            if (y < x)
                break;
            for (int64_t sx : {-1, 1})
                for (int64_t sy : {-1, 1}) {
                    out.insert({sx * x, sy * y});
                    out.insert({sx * y, sy * x});
                }
        }
        return out;
    }

    // The midpoint circle's pixels that lie in the image.
    static Points CirclePoints(int64_t cx, int64_t cy, int64_t r)
    {
        Points out;
        for (const auto& [x, y] : CircleOffsets(r))
            if (Inside(cx + x, cy + y))
                out.insert({cx + x, cy + y});
        return out;
    }
};
