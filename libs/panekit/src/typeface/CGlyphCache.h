#pragma once
// The glyph cache: a metrics heap and a bitmap heap of records laid one after
// another, a sorted index of metrics offsets searched by halving, and the
// offsets of the bitmaps in order of addition. Beside the sorted index a
// table of the records hashed by key answers look-ups with one probe: the
// halving search runs only where a new key must be placed.
//
// The faces of this folder look glyphs up through AtHome and BitmapAtHome
// (and, for a glyph away from its home slot, Lookup and BitmapOf), the same
// answers as MSG_GlyphFind without a message per glyph: a face's
// measure and render are themselves one message each, and a second dispatch
// and a second search for the record the measure just handed out would
// double the cost of every glyph drawn.

#include <cassert>
#include <cstdint>

#include <basekit.h>

#include "panekit/typeface/IGlyphCache.h"

class CGlyphCache : public IGlyphCache {
public:
    CGlyphCache(IArray* metricsHeap, IArray* bitmapHeap, IArray* index, IArray* bitmapOffsets, IArray* slots);
    // Free slots point at the cache's own vacant records.
    CGlyphCache(const CGlyphCache&) = delete;
    CGlyphCache& operator=(const CGlyphCache&) = delete;

    void* Msg(MSGDISPATCH) override;

    // What MSG_GlyphFind answers for the key, filling whichever of metrics
    // and bitmap is given: the record, 1 (a bitmap was asked for and none is
    // cached; *bitmap is then null) or null (the key is not cached).
    // A cached glyph is usually in its home slot: that test runs straight
    // through, and only a collision or a miss walks on, in a call of its own
    // that leaves the look-up without a frame.
    [[gnu::always_inline]] void* Lookup(const GLYPHKEY& key, GLYPHMETRICS** metrics, GLYPHBITMAP** bitmap) const
    {
        const uint64_t want = SortWord(key);
        const Slot& s = m_slotData[Home(want)];
        if (SortWord(s.record->key) != want) [[unlikely]]
            return LookupFurther(want, metrics, bitmap);
        return Answer(s, metrics, bitmap);
    }

    // When rec is one of this cache's own records (as a look-up or a measure
    // handed it out, not a copy), its cached bitmap or null, reached from the
    // record without a search; false for any other pointer.
    bool BitmapOf(const GLYPHMETRICS* rec, GLYPHBITMAP** bitmap) const
    {
        // Compared as addresses: a pointer outside the heap has no offset.
        const uintptr_t at = reinterpret_cast<uintptr_t>(rec);
        const uintptr_t first = reinterpret_cast<uintptr_t>(m_records);
        if (at < first || at - first >= m_recordBytes || (at - first) % kRecordStep != 0)
            return false;
        const int32_t number = rec->bitmapNumber;
        *bitmap = number == kGlyphNoBitmap ? nullptr : BitmapAt(m_bitmapOffsetData[number]);
        return true;
    }

    // The key's record when it sits in the key's home slot, as nearly every
    // cached key does; null for any other key, cached or not, which the
    // caller then looks up in full. Answered without a call, so that a
    // caller whose every other path is a call needs no frame of its own.
    [[gnu::always_inline]] GLYPHMETRICS* AtHome(const GLYPHKEY& key) const
    {
        const uint64_t want = SortWord(key);
        const Slot& s = m_slotData[Home(want)];
        return SortWord(s.record->key) == want ? s.record : nullptr;
    }

    // When rec is the record in its key's home slot (as a measure or a
    // look-up handed it out, not a copy), its cached bitmap or null; false
    // for any other pointer, which the caller then takes the long way. The
    // slot's record is compared by address, so a foreign pointer is never
    // taken for one of the cache's.
    [[gnu::always_inline]] bool BitmapAtHome(const GLYPHMETRICS* rec, GLYPHBITMAP** bitmap) const
    {
        const Slot& s = m_slotData[Home(SortWord(rec->key))];
        if (s.record != rec)
            return false;
        *bitmap = s.bitmap;
        return true;
    }

    // Makes room in the table for one more record, rebuilding it twice as
    // large when it would pass a quarter full; the first call makes the table.
    bool ReserveSlot();

    // One entry of the hashed table: its record and its cached bitmap (null
    // while there is none), so that a look-up hands out both as they are.
    // The key is compared through the record, which the caller reads next
    // anyway. A free slot holds one of the cache's two vacant records, whose
    // keys never match in that slot. The addresses are rewritten whenever a
    // heap moves.
    struct Slot {
        GLYPHMETRICS* record;
        GLYPHBITMAP* bitmap;
    };

private:
    // Every record takes this many bytes of the metrics heap.
    static constexpr uint32_t kRecordStep = kGlyphMetricsSize;
    // Spreads the sort word's bits over the top of the product (Fibonacci hashing).
    static constexpr uint64_t kHashFactor = 0x9E3779B97F4A7C15ull;

    // The two words a key sorts by, most significant first; two keys are
    // the same key exactly when their words are equal.
    static uint64_t SortWord(const GLYPHKEY& k)
    {
        const uint32_t sizeChar = uint32_t(k.pixelSize) | (uint32_t(k.ch) << 16);
        const uint32_t angleFace = uint32_t(k.angle) | (uint32_t(k.faceId) << 16);
        return (uint64_t(sizeChar) << 32) | angleFace;
    }
    // The key's home slot in the table.
    uint64_t Home(uint64_t word) const { return (word * kHashFactor) >> m_slotShift; }
    // Whether the slot holds a record of the heap rather than a vacant one.
    bool Taken(const Slot& s) const { return s.record != &m_vacant[0] && s.record != &m_vacant[1]; }
    // What a free slot holds: a vacant record whose key has its home in
    // another slot (word 0 lives in slot 0, word 1 far from it at any table
    // size), so that a look-up can take a matching key in a home slot for a
    // cached one without asking whether the slot is free.
    Slot Vacant(uint32_t slot) { return Slot{&m_vacant[slot == 0 ? 1 : 0], nullptr}; }

    void* OnAddMetrics(MSGP);
    void* OnAddBitmap(MSGP);
    // The look-up every drawn glyph makes: kept inside the handler.
    [[gnu::always_inline]] inline void* OnFind(MSGP);

    // What a look-up answers from the key's slot.
    [[gnu::always_inline]] static void* Answer(const Slot& s, GLYPHMETRICS** metrics, GLYPHBITMAP** bitmap)
    {
        GLYPHMETRICS* rec = s.record;
        if (metrics)
            *metrics = rec;
        if (bitmap) {
            assert((s.bitmap == nullptr) == (rec->bitmapNumber == kGlyphNoBitmap));
            if (!s.bitmap) {
                *bitmap = nullptr;
                return IM_RTN_TRUE;
            }
            *bitmap = s.bitmap;
        }
        return rec;
    }
    // The look-up of a key that is not in its home slot.
    [[gnu::noinline]] void* LookupFurther(uint64_t want, GLYPHMETRICS** metrics, GLYPHBITMAP** bitmap) const;
    // The table's entry of the key, or null when it is not cached.
    Slot* Find(const GLYPHKEY& key) const
    {
        const uint64_t want = SortWord(key);
        const uint64_t home = Home(want);
        Slot& s = m_slotData[home];
        if (SortWord(s.record->key) == want)
            return &s;
        return FindFurther(want, home);
    }
    // The walk on from the key's home slot.
    Slot* FindFurther(uint64_t want, uint64_t home) const;
    // Where the sorted index takes a key that is not in it.
    uint32_t InsertionPoint(const GLYPHKEY& key) const;
    GLYPHMETRICS* RecordAt(uint32_t offset) const
    {
        assert(uint64_t(offset) + kGlyphMetricsSize <= m_recordBytes);
        return reinterpret_cast<GLYPHMETRICS*>(m_records + offset);
    }
    GLYPHBITMAP* BitmapAt(uint32_t offset) const
    {
        assert(uint64_t(offset) + kGlyphBitmapHeader <= m_bitmapBytes);
        return reinterpret_cast<GLYPHBITMAP*>(m_bitmaps + offset);
    }
    // Adds a new key's record to the heap, the sorted index and the table.
    Slot* StoreMetrics(const GLYPHKEY& key, const GLYPHMETRICS& metrics);
    // Stores a copy of the bitmap and ties it to the key's record.
    GLYPHBITMAP* StoreBitmap(Slot* slot, const GLYPHBITMAP* bitmap);
    // Puts the entry of the key whose word is given in the first free slot
    // from its home on.
    Slot* PlaceInTable(uint64_t word, const Slot& entry);
    // Reloads the arrays' data addresses, which move whenever one grows,
    // and moves the table's addresses into a heap that moved with it; the
    // cache is the only writer of its arrays, so they hold until then.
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
    const uint32_t* m_bitmapOffsetData = nullptr;
    uint32_t m_recordBytes = 0;
    uint32_t m_bitmapBytes = 0;
    Slot* m_slotData = nullptr;
    uint32_t m_slotMask = 0;
    uint32_t m_slotShift = 64;
    // What free slots hold: keys of words 0 and 1, no bitmap.
    GLYPHMETRICS m_vacant[2] = {};
};
