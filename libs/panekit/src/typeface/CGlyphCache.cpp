#include "typeface/CGlyphCache.h"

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

// The two words a key sorts by, most significant first.
uint64_t SortWord(const GLYPHKEY& k)
{
    const uint32_t sizeChar = uint32_t(k.pixelSize) | (uint32_t(k.ch) << 16);
    const uint32_t angleFace = uint32_t(k.angle) | (uint32_t(k.faceId) << 16);
    return (uint64_t(sizeChar) << 32) | angleFace;
}

uint32_t Padded(uint32_t n)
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
    if (end > UINT32_MAX || !heap->ArrayAddCount(int32_t(Padded(n))))
        return false;
    std::memcpy(static_cast<uint8_t*>(heap->ArrayData()) + at, bytes, n);
    *offset = at;
    return true;
}

}  // namespace

IGlyphCache* hGlyphCache = nullptr;

CGlyphCache::CGlyphCache(IArray* metricsHeap, IArray* bitmapHeap, IArray* index, IArray* bitmapOffsets)
    : m_metricsHeap(metricsHeap), m_bitmapHeap(bitmapHeap), m_index(index), m_bitmapOffsets(bitmapOffsets)
{
}

void* CGlyphCache::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_GlyphAddMetrics: return OnAddMetrics(MPPTR);
    case MSG_GlyphAddBitmap: return OnAddBitmap(MPPTR);
    case MSG_GlyphFind: return OnFind(MPPTR);
    case MSG_GlyphNewGeneration: ++m_generation; return IM_RTN_NOTHING;
    }
    return IM_RTN_IGNORED;
}

GLYPHMETRICS* CGlyphCache::RecordAt(uint32_t offset)
{
    return reinterpret_cast<GLYPHMETRICS*>(static_cast<uint8_t*>(m_metricsHeap->ArrayData()) + offset);
}

GLYPHMETRICS* CGlyphCache::Search(const GLYPHKEY& key)
{
    m_insertAt = 0;
    const uint32_t count = m_index->ArrayCount();
    if (count == 0)
        return nullptr;
    const auto* offsets = static_cast<const uint32_t*>(m_index->ArrayData());
    const uint64_t want = SortWord(key);
    // Signed bounds: hi may step below lo = 0.
    int64_t lo = 0;
    int64_t hi = int64_t(count) - 1;
    while (lo <= hi) {
        const int64_t probe = (lo + hi) / 2;
        GLYPHMETRICS* rec = RecordAt(offsets[probe]);
        const uint64_t have = SortWord(rec->key);
        if (want < have)
            hi = probe - 1;
        else if (want > have)
            lo = probe + 1;
        else
            return rec;
    }
    m_insertAt = uint32_t(lo);
    return nullptr;
}

void* CGlyphCache::OnFind(MSGP)
{
    MPARMPTR(const MSGS_GlyphFind*, m);
    if (!m || !m->key)
        return IM_RTN_NULL;
    GLYPHMETRICS* rec = Search(*m->key);
    if (!rec)
        return IM_RTN_NULL;
    if (m->metrics)
        *m->metrics = rec;
    if (m->bitmap) {
        if (rec->bitmapNumber == kGlyphNoBitmap) {
            *m->bitmap = nullptr;
            return IM_RTN_TRUE;
        }
        uint32_t at = 0;
        m_bitmapOffsets->ArrayGetInt(uint32_t(rec->bitmapNumber), reinterpret_cast<int32_t*>(&at));
        *m->bitmap = reinterpret_cast<GLYPHBITMAP*>(static_cast<uint8_t*>(m_bitmapHeap->ArrayData()) + at);
    }
    return rec;
}

GLYPHBITMAP* CGlyphCache::StoreBitmap(uint32_t recordOffset, const GLYPHBITMAP* bitmap)
{
    uint32_t at = 0;
    if (!BitmapIsWhole(bitmap) || !AppendRecord(m_bitmapHeap.Get(), bitmap, bitmap->byteSize, &at))
        return nullptr;
    const uint32_t number = m_bitmapOffsets->ArrayCount();
    if (!m_bitmapOffsets->ArrayAppend(&at, 1)) {
        m_bitmapHeap->ArraySetCount(at);
        return nullptr;
    }
    auto* stored = reinterpret_cast<GLYPHBITMAP*>(static_cast<uint8_t*>(m_bitmapHeap->ArrayData()) + at);
    stored->generation = int32_t(m_generation);
    RecordAt(recordOffset)->bitmapNumber = int32_t(number);
    m_total += bitmap->byteSize;
    return stored;
}

void* CGlyphCache::OnAddMetrics(MSGP)
{
    MPARMPTR(const MSGS_GlyphAddMetrics*, m);
    if (!m || !m->key || !m->metrics)
        return IM_RTN_NULL;
    GLYPHMETRICS* found = Search(*m->key);
    if (found && (found->bitmapNumber != kGlyphNoBitmap || !m->bitmap))
        return IM_RTN_NULL;

    uint32_t offset = 0;
    if (found) {
        offset = uint32_t(reinterpret_cast<uint8_t*>(found) - static_cast<uint8_t*>(m_metricsHeap->ArrayData()));
    } else {
        // The stored copy carries the searched key, whatever the record said.
        GLYPHMETRICS copy = *m->metrics;
        copy.byteSize = kGlyphMetricsSize;
        copy.key = *m->key;
        copy.generation = m_generation;
        copy.bitmapNumber = kGlyphNoBitmap;
        if (!AppendRecord(m_metricsHeap.Get(), &copy, kGlyphMetricsSize, &offset))
            return IM_RTN_NULL;
        if (!m_index->ArrayInsert(&offset, 1, m_insertAt)) {
            m_metricsHeap->ArraySetCount(offset);
            return IM_RTN_NULL;
        }
        m_total += kGlyphMetricsSize;
    }
    if (m->bitmap)
        StoreBitmap(offset, m->bitmap);
    return RecordAt(offset);
}

void* CGlyphCache::OnAddBitmap(MSGP)
{
    MPARMPTR(const MSGS_GlyphAddBitmap*, m);
    if (!m || !m->key || !m->bitmap)
        return IM_RTN_NULL;
    GLYPHMETRICS* rec = Search(*m->key);
    if (!rec || rec->bitmapNumber != kGlyphNoBitmap)
        return IM_RTN_NULL;
    const auto offset = uint32_t(reinterpret_cast<uint8_t*>(rec) - static_cast<uint8_t*>(m_metricsHeap->ArrayData()));
    return StoreBitmap(offset, m->bitmap);
}

IGlyphCache* MakeGlyphCache()
{
    ObjRef<IArray> metrics(MakeArray(1, kMetricsHeapGrow, 0));
    ObjRef<IArray> bitmaps(MakeArray(1, kBitmapHeapGrow, 0));
    ObjRef<IArray> index(MakeArray(sizeof(uint32_t), kOffsetsGrow, 0));
    ObjRef<IArray> offsets(MakeArray(sizeof(uint32_t), kOffsetsGrow, 0));
    if (!metrics || !bitmaps || !index || !offsets)
        return nullptr;
    return new CGlyphCache(metrics.Detach(), bitmaps.Detach(), index.Detach(), offsets.Detach());
}
