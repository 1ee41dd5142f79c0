#pragma once
// The process-wide glyph cache of the layout fonts: every glyph measured on a
// face at one size and angle, and its rendered coverage bitmap while it is
// small enough to keep. Nothing is ever evicted.
//
// Records live one after another in two byte heaps that move when they grow:
// a record pointer the cache hands out stays valid only until the next record
// is added to the same heap.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "panekit/core/Export.h"
#include "panekit/fonts/GlyphKey.h"

// Keys (GLYPHKEY) are ordered as two unsigned 32-bit words: first pixel
// size (low half) with character (high half), then angle (low half) with
// face id (high half).

// A measured glyph, ten 32-bit words.
struct GLYPHMETRICS {
    uint32_t byteSize;       // always 40
    uint32_t unused1;
    GLYPHKEY key;
    int32_t advanceX;        // 26.6, after the key's rotation, y growing upward
    int32_t advanceY;
    uint32_t generation;
    int32_t bitmapNumber;    // into the cache's bitmap offsets, -1 when none is cached
    uint32_t glyphIndex;     // in the face
    uint32_t unused2;
};
static_assert(sizeof(GLYPHMETRICS) == 40);

// A rendered glyph: this 28-byte header, then pitch x rows coverage bytes
// (0 transparent to 255 opaque, first row first) and 4 spare bytes.
struct GLYPHBITMAP {
    uint32_t byteSize;       // 28 + pitch x rows + 4
    int32_t generation;      // -1: not in the cache, the caller releases it
    int32_t left;            // pixels from the pen x to the first column
    int32_t top;             // the first row's distance below the top of a pixel-size box on the baseline
    int32_t rows;
    int32_t width;
    int32_t pitch;           // bytes per row
};
static_assert(sizeof(GLYPHBITMAP) == 28);

constexpr uint32_t kGlyphMetricsSize = sizeof(GLYPHMETRICS);
constexpr uint32_t kGlyphBitmapHeader = sizeof(GLYPHBITMAP);
constexpr uint32_t kGlyphBitmapSpare = 4;
constexpr int32_t kGlyphNoBitmap = -1;
constexpr int32_t kGlyphUncached = -1;

// The coverage bytes behind a bitmap's header.
inline uint8_t* GlyphBits(GLYPHBITMAP* b)
{
    return reinterpret_cast<uint8_t*>(b) + kGlyphBitmapHeader;
}
inline const uint8_t* GlyphBits(const GLYPHBITMAP* b)
{
    return reinterpret_cast<const uint8_t*>(b) + kGlyphBitmapHeader;
}

enum : uint32_t {
    MSG_GlyphAddMetrics = 28290,    // MSGS_GlyphAddMetrics*: the cached record, or 0
    MSG_GlyphAddBitmap = 28291,     // MSGS_GlyphAddBitmap*: the cached bitmap, or 0
    MSG_GlyphFind = 28292,          // MSGS_GlyphFind*: the record, 1 (no bitmap cached) or 0
    MSG_GlyphNewGeneration = 28293,
};

struct MSGS_GlyphAddMetrics {
    const GLYPHKEY* key;
    const GLYPHMETRICS* metrics;
    const GLYPHBITMAP* bitmap;      // or null
};

struct MSGS_GlyphAddBitmap {
    const GLYPHKEY* key;
    const GLYPHBITMAP* bitmap;
};

struct MSGS_GlyphFind {
    const GLYPHKEY* key;
    GLYPHMETRICS** metrics;         // or null
    GLYPHBITMAP** bitmap;           // or null
};

class KV_EXPORT IGlyphCache : public IMObject {
public:
    GLYPHMETRICS* GlyphAddMetrics(const GLYPHKEY* key, const GLYPHMETRICS* metrics, const GLYPHBITMAP* bitmap)
    {
        MSGS_GlyphAddMetrics m{key, metrics, bitmap};
        return static_cast<GLYPHMETRICS*>(Msg(MSG_GlyphAddMetrics, &m));
    }
    GLYPHBITMAP* GlyphAddBitmap(const GLYPHKEY* key, const GLYPHBITMAP* bitmap)
    {
        MSGS_GlyphAddBitmap m{key, bitmap};
        return static_cast<GLYPHBITMAP*>(Msg(MSG_GlyphAddBitmap, &m));
    }
    // The raw answer: the record, 1 when the record is there but a bitmap
    // was asked for and none is cached, or null.
    void* GlyphFind(const GLYPHKEY* key, GLYPHMETRICS** metrics, GLYPHBITMAP** bitmap)
    {
        MSGS_GlyphFind m{key, metrics, bitmap};
        return Msg(MSG_GlyphFind, &m);
    }
    void GlyphNewGeneration() { Msg(MSG_GlyphNewGeneration, nullptr); }
};

// A new, empty cache with one reference.
PANEKIT_API IGlyphCache* MakeGlyphCache();

// The one cache of the process, made and released by the layout-font manager;
// null while there is none.
extern PANEKIT_API IGlyphCache* hGlyphCache;
