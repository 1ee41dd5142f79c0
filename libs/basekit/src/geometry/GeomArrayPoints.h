#pragma once
// Reading points out of an IArray of GPOINT2D or GPOINT3D without trusting
// its layout: the element size must be the point's and the elements must lie
// one after another.

#include <cstdint>

#include "basekit/arrays/IArray.h"

// The points of the array when it holds at least minCount of them.
template <class Pt>
bool ArrayPoints(IArray* arr, uint32_t minCount, const Pt** pts, uint32_t* n)
{
    if (!arr || arr->ArrayElemSize() != sizeof(Pt))
        return false;
    uint32_t count = arr->ArrayCount();
    if (count < minCount || count == 0)
        return false;
    auto* data = static_cast<const uint8_t*>(arr->ArrayData());
    // An alignment wider than the element would leave gaps between points.
    if (!data || arr->ArrayAt(count - 1) != data + static_cast<uint64_t>(count - 1) * sizeof(Pt))
        return false;
    *pts = reinterpret_cast<const Pt*>(data);
    *n = count;
    return true;
}
