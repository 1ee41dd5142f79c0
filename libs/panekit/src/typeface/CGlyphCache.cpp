#include "typeface/CGlyphCache.h"

#include <cassert>
#include <cstring>

namespace {

constexpr uint32_t kMetricsHeapGrow = 1u << 20;
constexpr uint32_t kBitmapHeapGrow = 2u << 20;
constexpr uint32_t kOffsetsGrow = 65536;
// Records start on this boundary, so that every header is read aligned.
constexpr uint32_t kRecordAlign = 8;
// The largest bitmap the cache takes: far above any glyph below the caching
// limit, and small enough that a damaged header cannot ask for gigabytes.
constexpr uint64_t kMaxBitmapBytes = 64u << 20;

// The hashed table starts with room for a few pages of text and doubles
// before a quarter of it is taken: a look-up then finds nearly every glyph
// in its home slot, and a walk on (an unforeseeable branch) stays rare.
constexpr uint32_t kFirstSlotBits = 11;
constexpr uint32_t kSlotsPerRecord = 4;

constexpr uint32_t Padded(uint32_t n)
{
    return (n + kRecordAlign - 1) & ~(kRecordAlign - 1);
}

// A bitmap whose byte size covers its header and coverage; anything else
// would make the cache read past the caller's block.
bool BitmapIsWhole(const GLYPHBITMAP* b)
{
    if (b->rows < 0 || b->width < 0 || b->pitch < 0)
        return false;
    const uint64_t need = uint64_t(kGlyphBitmapHeader) + uint64_t(b->pitch) * uint64_t(b->rows);
    return b->byteSize >= need && b->byteSize <= kMaxBitmapBytes;
}

// Appends n bytes (the heap padded to the record boundary first) and answers
// their offset, or false when a 32-bit offset could no longer reach them.
bool AppendRecord(IArray* heap, const void* bytes, uint32_t n, uint32_t* offset)
{
    const uint32_t at = heap->ArrayCount();
    const uint64_t end = uint64_t(at) + Padded(n);
    // Bytes inside the heap itself (a cached record handed in again) move
    // with it when it grows: they are found again by their offset.
    const auto first = reinterpret_cast<uintptr_t>(heap->ArrayData());
    const auto from = reinterpret_cast<uintptr_t>(bytes);
    const bool inside = first != 0 && from >= first && from - first < at;
    if (end > UINT32_MAX || !heap->ArrayAddCount(int32_t(Padded(n))))
        return false;
    auto* data = static_cast<uint8_t*>(heap->ArrayData());
    std::memmove(data + at, inside ? data + (from - first) : bytes, n);
    *offset = at;
    return true;
}

}  // namespace

IGlyphCache* hGlyphCache = nullptr;

CGlyphCache::CGlyphCache(IArray* metricsHeap, IArray* bitmapHeap, IArray* index, IArray* bitmapOffsets, IArray* slots)
    : m_metricsHeap(metricsHeap),
      m_bitmapHeap(bitmapHeap),
      m_index(index),
      m_bitmapOffsets(bitmapOffsets),
      m_slots(slots)
{
    m_vacant[1].key.angle = 1;
    Rebase();
}

void CGlyphCache::Rebase()
{
    static_assert((kHashFactor >> 63) == 1, "word 1 must hash away from slot 0");
    // Records lie one step apart, so that a record's place tells it from any
    // other address in the heap.
    static_assert(Padded(kGlyphMetricsSize) == kRecordStep);
    auto* const records = static_cast<uint8_t*>(m_metricsHeap->ArrayData());
    auto* const bitmaps = static_cast<uint8_t*>(m_bitmapHeap->ArrayData());
    m_slotData = static_cast<Slot*>(m_slots->ArrayData());
    if (records != m_records || bitmaps != m_bitmaps) {
        // Same offsets, new addresses: counted as integers, since the old
        // block is gone.
        const uintptr_t recordShift = reinterpret_cast<uintptr_t>(records) - reinterpret_cast<uintptr_t>(m_records);
        const uintptr_t bitmapShift = reinterpret_cast<uintptr_t>(bitmaps) - reinterpret_cast<uintptr_t>(m_bitmaps);
        for (uint32_t i = 0, n = m_slots->ArrayCount(); i < n; ++i) {
            Slot& s = m_slotData[i];
            if (!Taken(s))
                continue;
            s.record = reinterpret_cast<GLYPHMETRICS*>(reinterpret_cast<uintptr_t>(s.record) + recordShift);
            if (s.bitmap)
                s.bitmap = reinterpret_cast<GLYPHBITMAP*>(reinterpret_cast<uintptr_t>(s.bitmap) + bitmapShift);
        }
    }
    m_records = records;
    m_bitmaps = bitmaps;
    m_bitmapOffsetData = static_cast<const uint32_t*>(m_bitmapOffsets->ArrayData());
    m_recordBytes = m_metricsHeap->ArrayCount();
    m_bitmapBytes = m_bitmapHeap->ArrayCount();
}

void* CGlyphCache::LookupFurther(uint64_t want, GLYPHMETRICS** metrics, GLYPHBITMAP** bitmap) const
{
    const Slot* slot = FindFurther(want, Home(want));
    return slot ? Answer(*slot, metrics, bitmap) : nullptr;
}

CGlyphCache::Slot* CGlyphCache::FindFurther(uint64_t want, uint64_t home) const
{
    for (uint64_t at = home;; at = (at + 1) & m_slotMask) {
        Slot& s = m_slotData[at];
        if (!Taken(s))
            return nullptr;
        if (SortWord(s.record->key) == want)
            return &s;
    }
}

uint32_t CGlyphCache::InsertionPoint(const GLYPHKEY& key) const
{
    const uint32_t count = m_index->ArrayCount();
    const auto* offsets = static_cast<const uint32_t*>(m_index->ArrayData());
    const uint64_t want = SortWord(key);
    // Signed bounds: hi may step below lo = 0.
    int64_t lo = 0;
    int64_t hi = int64_t(count) - 1;
    while (lo <= hi) {
        const int64_t probe = (lo + hi) / 2;
        const uint64_t have = SortWord(RecordAt(offsets[probe])->key);
        // The key is not cached: the table would have found it.
        assert(want != have);
        if (want < have)
            hi = probe - 1;
        else
            lo = probe + 1;
    }
    return uint32_t(lo);
}

CGlyphCache::Slot* CGlyphCache::PlaceInTable(uint64_t word, const Slot& entry)
{
    uint64_t at = Home(word);
    while (Taken(m_slotData[at]))
        at = (at + 1) & m_slotMask;
    m_slotData[at] = entry;
    return &m_slotData[at];
}

bool CGlyphCache::ReserveSlot()
{
    const uint32_t records = m_index->ArrayCount();
    const uint32_t capacity = m_slots->ArrayCount();
    if (capacity != 0 && uint64_t(records + 1) * kSlotsPerRecord <= capacity)
        return true;
    const uint32_t bits = capacity == 0 ? kFirstSlotBits : 64 - m_slotShift + 1;
    if (bits >= 32)
        return false;
    const uint32_t grown = 1u << bits;
    m_slots->ArraySetCount(grown);
    if (m_slots->ArrayCount() != grown) {
        // No room: the table stays as it was, and the key is not added.
        Rebase();
        return false;
    }
    m_slotShift = 64 - bits;
    m_slotMask = grown - 1;
    Rebase();
    for (uint32_t i = 0; i < grown; ++i)
        m_slotData[i] = Vacant(i);
    const auto* offsets = static_cast<const uint32_t*>(m_index->ArrayData());
    const auto* bitmapOffsets = static_cast<const uint32_t*>(m_bitmapOffsets->ArrayData());
    for (uint32_t i = 0; i < records; ++i) {
        GLYPHMETRICS* rec = RecordAt(offsets[i]);
        GLYPHBITMAP* bitmap = rec->bitmapNumber == kGlyphNoBitmap ? nullptr : BitmapAt(bitmapOffsets[rec->bitmapNumber]);
        PlaceInTable(SortWord(rec->key), Slot{rec, bitmap});
    }
    return true;
}

CGlyphCache::Slot* CGlyphCache::StoreMetrics(const GLYPHKEY& key, const GLYPHMETRICS& metrics)
{
    if (!ReserveSlot())
        return nullptr;
    const uint32_t insertAt = InsertionPoint(key);
    // The stored copy carries the searched key, whatever the record said.
    GLYPHMETRICS copy = metrics;
    copy.byteSize = kGlyphMetricsSize;
    copy.key = key;
    copy.generation = m_generation;
    copy.bitmapNumber = kGlyphNoBitmap;
    uint32_t offset = 0;
    if (!AppendRecord(m_metricsHeap.Get(), &copy, kGlyphMetricsSize, &offset)) {
        Rebase();
        return nullptr;
    }
    if (!m_index->ArrayInsert(&offset, 1, insertAt)) {
        m_metricsHeap->ArraySetCount(offset);
        Rebase();
        return nullptr;
    }
    Rebase();
    m_total += kGlyphMetricsSize;
    return PlaceInTable(SortWord(copy.key), Slot{RecordAt(offset), nullptr});
}

GLYPHBITMAP* CGlyphCache::StoreBitmap(Slot* slot, const GLYPHBITMAP* bitmap)
{
    // Read before the heap grows: the bitmap may be one of the cache's own.
    const uint32_t byteSize = bitmap->byteSize;
    uint32_t at = 0;
    if (!BitmapIsWhole(bitmap) || !AppendRecord(m_bitmapHeap.Get(), bitmap, byteSize, &at)) {
        Rebase();
        return nullptr;
    }
    const uint32_t number = m_bitmapOffsets->ArrayCount();
    if (!m_bitmapOffsets->ArrayAppend(&at, 1)) {
        m_bitmapHeap->ArraySetCount(at);
        Rebase();
        return nullptr;
    }
    Rebase();
    GLYPHBITMAP* stored = BitmapAt(at);
    stored->generation = int32_t(m_generation);
    slot->record->bitmapNumber = int32_t(number);
    slot->bitmap = stored;
    m_total += byteSize;
    return stored;
}

void* CGlyphCache::OnAddMetrics(MSGP)
{
    MPARMPTR(const MSGS_GlyphAddMetrics*, m);
    if (!m || !m->key || !m->metrics)
        return IM_RTN_NULL;
    Slot* slot = Find(*m->key);
    if (slot && (slot->bitmap || !m->bitmap))
        return IM_RTN_NULL;
    if (!slot)
        slot = StoreMetrics(*m->key, *m->metrics);
    if (!slot)
        return IM_RTN_NULL;
    if (m->bitmap)
        StoreBitmap(slot, m->bitmap);
    return slot->record;
}

void* CGlyphCache::OnAddBitmap(MSGP)
{
    MPARMPTR(const MSGS_GlyphAddBitmap*, m);
    if (!m || !m->key || !m->bitmap)
        return IM_RTN_NULL;
    Slot* slot = Find(*m->key);
    if (!slot || slot->bitmap)
        return IM_RTN_NULL;
    return StoreBitmap(slot, m->bitmap);
}

void* CGlyphCache::OnFind(MSGP)
{
    MPARMPTR(const MSGS_GlyphFind*, m);
    if (!m || !m->key)
        return IM_RTN_NULL;
    return Lookup(*m->key, m->metrics, m->bitmap);
}

void* CGlyphCache::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    [[likely]] case MSG_GlyphFind: return OnFind(MPPTR);
    case MSG_GlyphAddMetrics: return OnAddMetrics(MPPTR);
    case MSG_GlyphAddBitmap: return OnAddBitmap(MPPTR);
    case MSG_GlyphNewGeneration: ++m_generation; return IM_RTN_NOTHING;
    }
    return IM_RTN_IGNORED;
}

IGlyphCache* MakeGlyphCache()
{
    ObjRef<IArray> metrics(MakeArray(1, kMetricsHeapGrow, 0));
    ObjRef<IArray> bitmaps(MakeArray(1, kBitmapHeapGrow, 0));
    ObjRef<IArray> index(MakeArray(sizeof(uint32_t), kOffsetsGrow, 0));
    ObjRef<IArray> offsets(MakeArray(sizeof(uint32_t), kOffsetsGrow, 0));
    ObjRef<IArray> slots(MakeArray(sizeof(CGlyphCache::Slot), 1u << kFirstSlotBits, 0));
    if (!metrics || !bitmaps || !index || !offsets || !slots)
        return nullptr;
    ObjRef<CGlyphCache> cache(
        new CGlyphCache(metrics.Detach(), bitmaps.Detach(), index.Detach(), offsets.Detach(), slots.Detach()));
    // Look-ups probe the table without asking whether there is one.
    if (!cache->ReserveSlot())
        return nullptr;
    return cache.Detach();
}
