/*
 * Copies a rectangle of a 32-bit image onto an SDL window's surface and asks SDL to show only the
 * changed area. The image is stored bottom row first, so image row y sits height-1-y rows from the
 * start of the pixels. The rectangle is clipped to the image and to the window first. With flatten
 * off and a surface in the image's byte order, whole rows are copied; otherwise each pixel goes
 * through SDL_MapRGB, and flatten lays it over black by its alpha.
 */
#include "hostkit/WindowPresent.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// A channel laid over black by alpha a, rounded.
inline uint8_t OverBlack(uint32_t c, uint32_t a) { return uint8_t((c * a + 127) / 255); }

}  // namespace

bool HostWindowPresent(void* window, const HostPixels& src, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                       int32_t dstX, int32_t dstY, bool flatten, uint8_t opacity)
{
    auto* win = static_cast<SDL_Window*>(window);
    if (!win || !src.pixels)
        return false;
    SDL_Surface* surf = SDL_GetWindowSurface(win);
    if (!surf)
        return false;
    // Clip the copy to the image and to the window.
    int64_t x0 = std::max<int64_t>({0, srcX, int64_t(srcX) - dstX});
    int64_t y0 = std::max<int64_t>({0, srcY, int64_t(srcY) - dstY});
    int64_t x1 = std::min<int64_t>({int64_t(src.width), int64_t(srcX) + w, int64_t(srcX) - dstX + surf->w});
    int64_t y1 = std::min<int64_t>({int64_t(src.height), int64_t(srcY) + h, int64_t(srcY) - dstY + surf->h});
    // Opacity is set before the empty-clip return, so a call that copies nothing still changes the
    // window's opacity.
    if (flatten)
        SDL_SetWindowOpacity(win, float(opacity) / 255.0f);
    // An empty clip counts as success and asks for no surface update.
    if (x0 >= x1 || y0 >= y1)
        return true;
    if (SDL_MUSTLOCK(surf) && SDL_LockSurface(surf) != 0)
        return false;
    const int bpp = surf->format->BytesPerPixel;
    // A surface that stores pixels as the image does (B, G, R and a byte the
    // window ignores) takes whole rows as they stand.
    const bool sameLayout = !flatten && bpp == 4 && surf->format->Rmask == 0x00FF0000u &&
                            surf->format->Gmask == 0x0000FF00u && surf->format->Bmask == 0x000000FFu &&
                            surf->format->Amask == 0;
    for (int64_t y = y0; y < y1 && sameLayout; ++y) {
        const uint32_t* row = src.pixels + (src.height - 1 - uint64_t(y)) * src.width;
        auto* out = static_cast<uint8_t*>(surf->pixels) + (y - srcY + dstY) * surf->pitch;
        std::memcpy(out + (x0 - srcX + dstX) * 4, row + x0, size_t(x1 - x0) * 4);
    }
    for (int64_t y = y0; y < y1 && !sameLayout; ++y) {
        const uint32_t* row = src.pixels + (src.height - 1 - uint64_t(y)) * src.width;
        auto* out = static_cast<uint8_t*>(surf->pixels) + (y - srcY + dstY) * surf->pitch;
        for (int64_t x = x0; x < x1; ++x) {
            const uint32_t p = row[x];
            uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (flatten) {
                // The image's top byte is used as alpha: channel 200 at alpha 128 gives
                // (25600+127)/255 = 100.
                const uint32_t a = p >> 24;
                r = OverBlack(r, a);
                g = OverBlack(g, a);
                b = OverBlack(b, a);
            }
            const Uint32 mapped = SDL_MapRGB(surf->format, Uint8(r), Uint8(g), Uint8(b));
            SDL_memcpy(out + (x - srcX + dstX) * bpp, &mapped, size_t(bpp));
        }
    }
    if (SDL_MUSTLOCK(surf))
        SDL_UnlockSurface(surf);
    // The update rectangle is the clipped area, moved back into window coordinates.
    SDL_Rect shown{int(x0 - srcX + dstX), int(y0 - srcY + dstY), int(x1 - x0), int(y1 - y0)};
    return SDL_UpdateWindowSurfaceRects(win, &shown, 1) == 0;
}
