#pragma once
// The glyph cache: a metrics heap and a bitmap heap of records laid one after
// another, a sorted index of metrics offsets searched by halving, and the
// offsets of the bitmaps in order of addition.

#include <cstdint>

#include <basekit.h>

#include "panekit/typeface/IGlyphCache.h"

class CGlyphCache : public IGlyphCache {
public:
    CGlyphCache(IArray* metricsHeap, IArray* bitmapHeap, IArray* index, IArray* bitmapOffsets);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnAddMetrics(MSGP);
    void* OnAddBitmap(MSGP);
    void* OnFind(MSGP);

    // The cached record of the key (also setting the insertion position when
    // there is none), or null.
    GLYPHMETRICS* Search(const GLYPHKEY& key);
    GLYPHMETRICS* RecordAt(uint32_t offset);
    // Stores a copy of the bitmap and ties it to the record at that offset.
    GLYPHBITMAP* StoreBitmap(uint32_t recordOffset, const GLYPHBITMAP* bitmap);

    ObjRef<IArray> m_metricsHeap;
    ObjRef<IArray> m_bitmapHeap;
    ObjRef<IArray> m_index;           // u32 offsets into the metrics heap, sorted by key
    ObjRef<IArray> m_bitmapOffsets;   // u32 offsets into the bitmap heap
    uint64_t m_total = 0;
    uint32_t m_generation = 0;
    uint32_t m_insertAt = 0;
};
