/*
 * Converts old stored colours both ways: a zero top byte reads as an opaque colour, any other top
 * byte as a palette reference.
 */
#include "base/OldColors.h"

#include <iterator>

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kPage1 = 0x100;
constexpr uint32_t kIndexMask = 0xFF;
constexpr uint32_t kRefMark = 0x01000000;

} // namespace

uint32_t KvwReadOldColor(uint32_t stored)
{
    if ((stored >> 24) == 0)
        return stored | kOpaque;
    // Example: 0x01000010 gives reference 0x110, the first fixed system colour.
    uint32_t ref = (stored & kRgbMask) + kPage1;
    if (ref >= kKvwFirstSystemRef && ref - kKvwFirstSystemRef < std::size(kKvwSystemColors))
        return kKvwSystemColors[ref - kKvwFirstSystemRef];
    return ref;
}

uint32_t KvwWriteOldColor(uint32_t color)
{
    if ((color >> 24) != 0)
        return color & kRgbMask;
    // Only the low byte survives, so reference 0x110 writes as 0x01000010.
    return (color & kIndexMask) | kRefMark;
}
