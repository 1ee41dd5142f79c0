#pragma once
// Line and fill styles as the drawing engine uses them, and the direct
// styles: style objects that belong to no table and are defined on the spot
// from a definition record that comes with a drawing. Definition records are
// packed and are read field by field from their byte offsets.

#include <cstddef>
#include <cstdint>

#include "basekit/protocol/StyleMsgs.h"
#include "drawkit/geoproc/IFStyleIB.h"
#include "drawkit/geoproc/IGeoProc.h"

// The plain solid fill kind: the engine fills such areas itself.
constexpr uint32_t kFStyleKindSolid = 1;

struct MSGS_LStyleApply {
    IGeoProc* engine;
    double* pos;       // fraction of the segment already drawn, 0..1
    double* segLen;    // the segment's world length
};

struct MSGS_FStyleSrcName {
    const void* name;  // char16_t* for images, char* for symbols
    uint16_t ref;
};

struct MSGS_FStyleSrcDraw {
    IGeoProc* engine;
    IMObject* symbol;
};

// The line-pattern record: a 50-byte header, then dashCount 32-bit floats.
constexpr size_t kDirectLineHeader = 50;
constexpr size_t kDirectLineUnitAt = 10;      // float unitLength; <= 0 means 1.0
constexpr size_t kDirectLineCountAt = 14;     // u16 dashCount
constexpr uint32_t kDirectLineMaxDashes = 64;

// The fill-definition record: a 41-byte header, then the kind's data.
constexpr size_t kDirectFillHeader = 41;
constexpr size_t kDirectFillSizeAt = 0;       // u32 bytes of the whole record
constexpr size_t kDirectFillKindAt = 4;       // i8 0 brush, 1 hatch, 2 bitmap, 3 symbol
constexpr size_t kDirectFillDataAt = 5;       // i8 offset of the kind's data
constexpr size_t kDirectFillRefAt = 6;        // u16 passed with a name to the source
enum : int8_t {
    DIRECTFILL_BRUSH = 0,
    DIRECTFILL_HATCH = 1,
    DIRECTFILL_BITMAP = 2,
    DIRECTFILL_SYMBOL = 3,
};
// The largest kind data each field holds.
constexpr size_t kDirectBrushBytes = 8;
constexpr size_t kDirectHatchFamilyBytes = 18;
constexpr size_t kDirectHatchFamilies = 4;
constexpr size_t kDirectHatchBytes = kDirectHatchFamilyBytes * kDirectHatchFamilies;
constexpr size_t kDirectBitmapBytes = 284;
constexpr size_t kDirectBitmapNameAt = 24;
constexpr size_t kDirectSymbolBytes = 55;
constexpr size_t kDirectSymbolNameAt = 20;

// Bitmap placement modes.
enum : uint8_t {
    DIRECTBMP_TILED = 1,
    DIRECTBMP_CROPPED = 2,
    DIRECTBMP_FITTED = 3,
    DIRECTBMP_UNSCALED = 4,
    DIRECTBMP_NONE = 5,
    DIRECTBMP_STRETCHED = 6,
};

// The part of an iw x ih image that, scaled with its aspect kept, covers a
// w x h rectangle: the side that is relatively too long loses equal parts
// at both ends, trunc((ih - iw * h / w) / 2) rows or trunc((iw - ih * w / h)
// / 2) columns. The bitmap fill styles, direct and stored, both cut so.
inline RECT ImageCoverSource(int64_t iw, int64_t ih, int64_t w, int64_t h)
{
    RECT src{0, 0, int32_t(iw - 1), int32_t(ih - 1)};
    if (iw <= 0 || ih <= 0 || w <= 0 || h <= 0)
        return src;
    double ax = double(iw) / double(w), by = double(ih) / double(h);
    if (by > ax) {
        auto k = int32_t((double(ih) - double(iw) * double(h) / double(w)) / 2.0);
        src.top = k;
        src.bottom = int32_t(ih - 1 - k);
    } else {
        auto k = int32_t((double(iw) - double(ih) * double(w) / double(h)) / 2.0);
        src.left = k;
        src.right = int32_t(iw - 1 - k);
    }
    return src;
}

class KV_EXPORT ILStyleIB : public IMObject {};

// New direct styles with one reference; null when memory runs out.
DRAWKIT_API ILStyleIB* MakeCGDirectLStyle();
DRAWKIT_API IFStyleIB* MakeCGDirectFStyle();
