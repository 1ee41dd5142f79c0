#pragma once
// Puts part of a framework pixel image on a host window.

#include <cstdint>

// A framework pixel image: 0xAARRGGBB words, rows stored bottom-up.
struct HostPixels {
    const uint32_t* pixels;
    uint32_t width;
    uint32_t height;
};

// Copies the w x h pixels at (srcX, srcY), counted from the image's top, to
// (dstX, dstY) of the window (an SDL_Window*) and shows them. The image is
// only read. With flatten set, each pixel is first laid over opaque black by
// its alpha and the window's opacity becomes opacity / 255; otherwise the
// alpha byte is ignored. Parts outside the image or the window are skipped.
// False when the window has no surface to draw into.
bool HostWindowPresent(void* window, const HostPixels& src, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                       int32_t dstX, int32_t dstY, bool flatten, uint8_t opacity);
