#pragma once
// The glyph cache: a metrics heap and a bitmap heap of records laid one after
// another, a sorted index of metrics offsets searched by halving, and the
// offsets of the bitmaps in order of addition. Beside the sorted index a
// table of the same offsets hashed by key answers look-ups with one probe:
// the halving search runs only where a new key must be placed.

#include <cstdint>

#include <basekit.h>

#include "panekit/typeface/IGlyphCache.h"

class CGlyphCache : public IGlyphCache {
public:
    CGlyphCache(IArray* metricsHeap, IArray* bitmapHeap, IArray* index, IArray* bitmapOffsets, IArray* slots);

    void* Msg(MSGDISPATCH) override;

    // Makes room in the table for one more record, rebuilding it twice as
    // large when it would pass a quarter full; the first call makes the table.
    bool ReserveSlot();

    // One entry of the hashed table: a key's sort word, its record's offset
    // in the metrics heap (kNoRecord where the slot is free) and its cached
    // bitmap's offset in the bitmap heap (kNoBitmap while there is none), so
    // that a look-up reaches both without reading the record first.
    struct Slot {
        uint64_t word;
        uint32_t offset;
        uint32_t bitmap;
    };

private:
    void* OnAddMetrics(MSGP);
    void* OnAddBitmap(MSGP);
    // The look-up every drawn glyph makes: kept inside the handler.
    [[gnu::always_inline]] inline void* OnFind(MSGP);

    // The table's entry of the key, or null when it is not cached.
    Slot* Find(const GLYPHKEY& key) const;
    // The walk on from the key's home slot, kept out of the look-up's way.
    [[gnu::noinline]] Slot* FindFurther(uint64_t want, uint32_t home) const;
    // Where the sorted index takes a key that is not in it.
    uint32_t InsertionPoint(const GLYPHKEY& key) const;
    GLYPHMETRICS* RecordAt(uint32_t offset) const;
    GLYPHBITMAP* BitmapAt(uint32_t offset) const;
    // Adds a new key's record to the heap, the sorted index and the table.
    Slot* StoreMetrics(const GLYPHKEY& key, const GLYPHMETRICS& metrics);
    // Stores a copy of the bitmap and ties it to the key's record.
    GLYPHBITMAP* StoreBitmap(Slot* slot, const GLYPHBITMAP* bitmap);
    Slot* PlaceInTable(const Slot& entry);
    // Reloads the arrays' data addresses, which move whenever one grows;
    // the cache is the only writer of its arrays, so they hold until then.
    void Rebase();

    ObjRef<IArray> m_metricsHeap;
    ObjRef<IArray> m_bitmapHeap;
    ObjRef<IArray> m_index;           // u32 offsets into the metrics heap, sorted by key
    ObjRef<IArray> m_bitmapOffsets;   // u32 offsets into the bitmap heap
    ObjRef<IArray> m_slots;           // Slot, a power of two of them
    uint64_t m_total = 0;
    uint32_t m_generation = 0;

    uint8_t* m_records = nullptr;
    uint8_t* m_bitmaps = nullptr;
    Slot* m_slotData = nullptr;
    uint32_t m_slotMask = 0;
    uint32_t m_slotShift = 64;
};
