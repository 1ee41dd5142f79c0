/*
 * Implements the array object's messages. Msg routes each message id to a handler that works on
 * one buffer of m_cap elements laid out m_stride bytes apart, of which the first m_count are in
 * use. Need grows the buffer in whole grow steps and zero-fills the new room. Reallocate replaces
 * the buffer outright when a layout is read from serialised or flat data, and LoadGrow and
 * LoadCapacity bound that room. The byte cursor m_pos is shared by StreamWrite, StreamRead and the
 * typed read and write messages, so one array can act as a little-endian stream for another
 * array's Serialize and Deserialize. When the array owns its elements, each slot holds an object
 * pointer that ReleaseOwned releases on clear, delete, load and destruction.
 */
#include "arrays/CArray.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "basekit/services/Services.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"
#include "strings/CStr.h"
#include "strings/SvcCall.h"

namespace {

// The most bytes one array may hold: counts, sizes and the cursor are 32-bit.
constexpr uint64_t kMaxBytes = UINT32_MAX;
// Layouts read from data may ask for far more room than their elements
// need; past this much spare room the capacity is cut to what the elements
// need, so that a few bytes of data never make a huge allocation.
constexpr uint64_t kMaxLoadSlackBytes = 1u << 20;
// The flat image: a 16-bit 0, then count, element size, grow step and
// alignment as 32-bit values.
constexpr uint32_t kFlatHeader = 18;

// Writes the low `width` bytes of v, least significant first, so the image is the same on any host
// byte order.
void PutLE(uint8_t* p, uint64_t v, uint32_t width)
{
    for (uint32_t i = 0; i < width; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads `width` bytes (at most 8) as a little-endian value; the inverse of PutLE.
uint64_t GetLE(const uint8_t* p, uint32_t width)
{
    uint64_t v = 0;
    for (uint32_t i = 0; i < width; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

// Rounds size up to a multiple of align in 64 bits so the sum cannot wrap, e.g. size 6, align 4
// gives (6+3)/4*4 = 8.
uint32_t RoundUp(uint32_t size, uint32_t align)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(size) + align - 1) / align * align);
}

// The capacity that holds n elements in whole grow steps (always more than n).
uint64_t StepCapacity(uint64_t n, uint64_t grow)
{
    // Adding a whole step before dividing always gives room past n: n 300, grow 256 gives
    // 256*(556/256) = 512; n 256 also gives 512; n 0 gives one step.
    return grow * ((n + grow) / grow);
}

// A grow step read from data: one step never asks for more than the slack.
uint32_t LoadGrow(uint32_t grow, uint32_t stride)
{
    // Caps the step at 1 MiB worth of elements, and never below 1, e.g. stride 16 and grow 1000000
    // gives 65536; a stride above 1 MiB gives 1.
    return static_cast<uint32_t>(std::min<uint64_t>(grow, std::max<uint64_t>(1, kMaxLoadSlackBytes / stride)));
}

// The capacity for loading `count` elements with a grow step read from data.
uint64_t LoadCapacity(uint64_t count, uint64_t grow, uint64_t stride)
{
    // At least one step, otherwise n rounded up in steps: count 1000, grow 256, stride 4 gives
    // 1024, and the cap of count plus 262144 spare leaves that unchanged.
    uint64_t cap = std::max<uint64_t>(grow, count > grow ? StepCapacity(count, grow) : grow);
    uint64_t slack = std::max<uint64_t>(1, kMaxLoadSlackBytes / stride);
    return std::min(cap, count + slack);
}

} // namespace

// The first buffer holds one grow step; if that allocation fails, Valid reports false.
CArray::CArray(uint32_t elemSize, uint32_t grow, uint32_t align, bool owns) : m_owns(owns ? 1 : 0)
{
    SetLayout(elemSize, grow, align);
    Reallocate(m_grow);
}

CArray::~CArray()
{
    // Owned objects are released before the buffer that holds their pointers is freed.
    ReleaseOwned(0, m_count);
    if (m_buf)
        SysFree(m_buf);
}

void CArray::SetLayout(uint32_t elemSize, uint32_t grow, uint32_t align)
{
    // Zeros fall back to defaults so that later divisions by m_stride and m_grow never see 0.
    m_elemSize = elemSize ? elemSize : 1;
    m_grow = grow ? grow : kDefaultGrow;
    m_align = align ? align : 1;
    m_stride = RoundUp(m_elemSize, m_align);
}

void* CArray::Msg(MSGDISPATCH)
{
    // Messages not listed fall through to IM_RTN_IGNORED, which tells the caller this object did
    // not handle them.
    switch (MSGID) {
    case MSG_ObjCopy:
    case MSG_ArrayCopy: return OnCopy();
    case MSG_ObjDType: return MRTNVAL(DT_ARRAY);
    case MSG_ObjSerialize: return OnSerialize(MPPTR);
    case MSG_ObjDeserialize: return OnDeserialize(MPPTR);

    case MSG_ArrayIsArray: return IM_RTN_TRUE;
    case MSG_ArrayClear: return OnClear();
    case MSG_ArrayCount: return MRTNVAL(m_count);
    case MSG_ArraySetCount: return OnSetCount(MPPTR);
    case MSG_ArrayReserve: return OnReserve(MPPTR);
    case MSG_ArrayAddCount: return OnAddCount(MPPTR);
    case MSG_ArrayData: return m_buf;
    // The end of the whole capacity, not of the elements in use.
    case MSG_ArrayDataEnd: return Elem(m_cap);
    case MSG_ArrayAt: return OnAt(MPPTR);
    case MSG_ArrayShrink: return OnShrink();
    case MSG_ArrayAppend: return OnAppend(MPPTR);
    case MSG_ArrayInsert: return OnInsert(MPPTR);
    case MSG_ArrayInsertGap: return OnInsertGap(MPPTR);
    case MSG_ArrayDelete: return OnDelete(MPPTR);
    case MSG_ArrayAppendArray: return OnAppendArray(MPPTR);
    case MSG_ArrayLoadFlat: return OnLoadFlat(MPPTR);
    case MSG_ArraySaveFlat: return OnSaveFlat(MPPTR);
    case MSG_ArrayFlatSize: return MRTNVAL(static_cast<uint64_t>(m_elemSize) * m_count + kFlatHeader);
    case MSG_ArrayElemSize: return MRTNVAL(m_elemSize);
    case MSG_ArrayByteSize: return MRTNVAL(static_cast<uint64_t>(m_elemSize) * m_count);
    case MSG_ArrayEndIfFull: return OnEndIfFull();
    case MSG_ArrayCapacity: return MRTNVAL(m_cap);
    case MSG_ArrayGetInt:
    case MSG_ArrayGetInt2: return OnGetInt(MPPTR);
    case MSG_ArraySetInt:
    case MSG_ArraySetInt2: return OnSetInt(MPPTR);
    case MSG_ArrayGetInt64: return OnGetInt64(MPPTR);
    case MSG_ArraySetInt64: return OnSetInt64(MPPTR);
    case MSG_ArrayReadFile: return OnReadFile(MPPTR);
    case MSG_ArrayWriteFile: return OnWriteFile(MPPTR);
    case MSG_ArrayGetPos: return MRTNVAL(m_pos);
    // The cursor is set as given, unchecked; OnPosPtr clamps it when it is turned into a pointer.
    case MSG_ArraySetPos: m_pos = MsgU32(MPPTR); return IM_RTN_NOTHING;
    // Puts the cursor after the last byte in use, so the next stream write appends.
    case MSG_ArraySeekEnd: m_pos = static_cast<uint32_t>(BytesInUse()); return IM_RTN_NOTHING;
    case MSG_ArrayPosPtr: return OnPosPtr();
    case MSG_ArraySetPosPtr: return OnSetPosPtr(MPPTR);
    case MSG_ArrayPatchSize: return OnPatchSize();
    case MSG_ArrayWrite8: return OnWriteValue(MsgU32(MPPTR), 1);
    case MSG_ArrayRead8: return OnReadValue(MPPTR, 1);
    case MSG_ArrayWrite16: return OnWriteValue(MsgU32(MPPTR), 2);
    case MSG_ArrayRead16: return OnReadValue(MPPTR, 2);
    case MSG_ArrayWrite32: return OnWriteValue(MsgU32(MPPTR), 4);
    case MSG_ArrayRead32:
    case MSG_ArrayRead32P: return OnReadValue(MPPTR, 4);
    // Takes a pointer to the value rather than the value itself; a null pointer writes nothing.
    case MSG_ArrayWrite32P: return MPPTR ? OnWriteValue(*static_cast<uint32_t*>(MPPTR), 4) : IM_RTN_NOTHING;
    case MSG_ArrayWrite2x32: return OnWrite2x32(MPPTR);
    case MSG_ArrayRead2x32: return OnRead2x32(MPPTR);
    case MSG_ArrayWriteDouble: return OnWriteBlock(MPPTR, 1);
    case MSG_ArrayReadDouble: return OnReadBlock(MPPTR, 1);
    case MSG_ArrayWritePt2: return OnWriteBlock(MPPTR, 2);
    case MSG_ArrayReadPt2: return OnReadBlock(MPPTR, 2);
    case MSG_ArrayWritePt3: return OnWriteBlock(MPPTR, 3);
    case MSG_ArrayReadPt3: return OnReadBlock(MPPTR, 3);
    case MSG_ArrayMove: return OnMove(MPPTR);
    case MSG_ArraySwap: return OnSwap(MPPTR);
    case MSG_ArrayWriteStrA: return OnWriteStr(MPPTR, false);
    case MSG_ArrayWriteStrW: return OnWriteStr(MPPTR, true);
    case MSG_ArrayPatchLen: return OnPatchLen(MPPTR);
    }
    return IM_RTN_IGNORED;
}

// ---- Storage ------------------------------------------------------------------

bool CArray::Reallocate(uint64_t capacity)
{
    // Whatever the old buffer held is dropped: callers use this only before filling every element
    // anew.
    uint64_t bytes = capacity * m_stride;
    if (capacity == 0 || bytes > kMaxBytes)
        return false;
    // The new buffer is allocated before the old one is freed, so on failure the array keeps its
    // old buffer and capacity.
    auto* p = static_cast<uint8_t*>(SysAlloc(bytes));
    if (!p)
        return false;
    std::memset(p, 0, bytes);
    if (m_buf)
        SysFree(m_buf);
    m_buf = p;
    m_cap = static_cast<uint32_t>(capacity);
    return true;
}

bool CArray::TakeRoom(uint32_t count, uint32_t grow, uint32_t oldStride)
{
    // Capacity is kept in elements, so the same bytes recounted at the new stride, e.g. 256 slots
    // at stride 4 (1024 bytes) become 128 at stride 8.
    if (count == 0) {
        // No elements: the buffer stays, counted in the new stride, and the
        // layout in the data asks for no memory at all.
        m_cap = static_cast<uint32_t>(static_cast<uint64_t>(m_cap) * oldStride / m_stride);
        return true;
    }
    // A count of elements read from data gets capacity bounded by LoadCapacity, not the plain step
    // rounding Need uses.
    return Reallocate(LoadCapacity(count, grow, m_stride));
}

bool CArray::Need(uint64_t n)
{
    if (n <= m_cap)
        return true;
    // The wanted capacity is rounded up to whole steps and then checked against the 32-bit byte
    // limit.
    uint64_t cap = StepCapacity(n, m_grow);
    uint64_t bytes = cap * m_stride;
    if (bytes > kMaxBytes) {
        // The last step may overshoot the limit when the need itself fits.
        cap = kMaxBytes / m_stride;
        bytes = cap * m_stride;
        if (n > cap)
            return false;
    }
    // SysRealloc keeps the existing elements; a first allocation goes through SysAlloc.
    auto* p = static_cast<uint8_t*>(m_buf ? SysRealloc(m_buf, bytes) : SysAlloc(bytes));
    if (!p)
        return false;
    // New room holds zeros, never stale memory.
    std::memset(p + static_cast<uint64_t>(m_cap) * m_stride, 0, bytes - static_cast<uint64_t>(m_cap) * m_stride);
    m_buf = p;
    m_cap = static_cast<uint32_t>(cap);
    return true;
}

// The array takes the block and frees it later with SysFree, so it must come from the system
// object's memory; the stride is not changed, so length counts elements and bytes alike only at
// stride 1.
void CArray::Adopt(uint8_t* bytes, uint32_t length)
{
    if (!bytes)
        return;
    if (m_buf)
        SysFree(m_buf);
    m_buf = bytes;
    m_cap = length;
    m_count = length;
}

void CArray::ReleaseOwned(uint32_t first, uint32_t n)
{
    // When the array owns its elements, each slot starts with an object pointer, and releasing it
    // drops the array's reference.
    if (!m_owns)
        return;
    // Stops at m_count as well, so a range reaching past the elements in use releases only those
    // that exist.
    for (uint32_t i = first; i < first + n && i < m_count; ++i) {
        IMObject* obj = nullptr;
        // memcpy reads the pointer without needing the slot to be aligned for it.
        std::memcpy(&obj, Elem(i), sizeof(obj));
        if (obj)
            obj->Release();
    }
}

uint8_t* CArray::InsertAt(const void* data, uint32_t n, uint32_t index)
{
    // The source may lie in this array's own buffer, which growing can move.
    auto src = reinterpret_cast<uintptr_t>(data);
    auto base = reinterpret_cast<uintptr_t>(m_buf);
    bool inside = data && src >= base && src < base + static_cast<uint64_t>(m_cap) * m_stride;
    // A single element copies only elemSize bytes, so a source need not hold the padding up to the
    // stride; several elements are read at the full stride.
    uint64_t bytes = n < 2 ? m_elemSize : static_cast<uint64_t>(n) * m_stride;
    std::vector<uint8_t> copy;
    if (inside) {
        // Copy what exists of it in the buffer; past that the source is not ours.
        uint64_t avail = base + static_cast<uint64_t>(m_cap) * m_stride - src;
        // The copy is zero-padded to full size when the source runs past the end of the buffer.
        copy.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + std::min(bytes, avail));
        copy.resize(bytes, 0);
        data = copy.data();
    }
    // Room is made before the index is clamped, so an index past the end appends.
    if (!Need(static_cast<uint64_t>(m_count) + n))
        return nullptr;
    index = std::min(index, m_count);
    uint8_t* at = Elem(index);
    // Shifts the tail up by n slots to open the gap; memmove because both ranges overlap.
    std::memmove(Elem(index + n), at, static_cast<uint64_t>(m_count - index) * m_stride);
    if (data && n > 0)
        std::memcpy(at, data, bytes);
    else if (n > 0)
        std::memset(at, 0, static_cast<uint64_t>(n) * m_stride);
    m_count += n;
    return at;
}

uint8_t* CArray::AppendRaw(const void* data, uint32_t n)
{
    return InsertAt(data, n, m_count);
}

// ---- Generic messages -----------------------------------------------------------

void* CArray::OnCopy()
{
    // The copy is made with ownership off, and only the bytes in use are copied.
    auto* copy = new (std::nothrow) CArray(m_elemSize, m_grow, m_align, false);
    if (!copy || !copy->Valid() || !copy->Need(m_count)) {
        delete copy;
        return IM_RTN_NULL;
    }
    std::memcpy(copy->m_buf, m_buf, BytesInUse());
    copy->m_count = m_count;
    return static_cast<IArray*>(copy);
}

void* CArray::OnSerialize(MSGP)
{
    MPARMPTR(IArray*, stream);
    // The stream must be another array: writing into itself would move the buffer being read.
    if (!stream || stream == this || !stream->ArrayIsArray())
        return IM_RTN_NOTHING;
    auto* out = static_cast<CArray*>(stream);
    // The header is stride, grow step, alignment and count, 4 bytes each, followed by count
    // elements at the stride.
    uint8_t head[16];
    PutLE(head, m_stride, 4);
    PutLE(head + 4, m_grow, 4);
    PutLE(head + 8, m_align, 4);
    PutLE(head + 12, m_count, 4);
    out->StreamWrite(head, sizeof(head));
    out->StreamWrite(m_buf, static_cast<uint32_t>(BytesInUse()));
    // Leaves the stream cursor at its end so the next serialised item follows.
    out->m_pos = static_cast<uint32_t>(out->BytesInUse());
    return IM_RTN_TRUE;
}

void* CArray::OnDeserialize(MSGP)
{
    MPARMPTR(IArray*, stream);
    // Cleared first, so every failure below leaves an empty array.
    OnClear();
    if (!stream || stream == this || !stream->ArrayIsArray())
        return IM_RTN_FALSE;
    auto* in = static_cast<CArray*>(stream);
    uint8_t head[16];
    if (!in->StreamRead(head, sizeof(head)))
        return IM_RTN_FALSE;
    uint32_t stride = static_cast<uint32_t>(GetLE(head, 4));
    uint32_t grow = static_cast<uint32_t>(GetLE(head + 4, 4));
    uint32_t align = static_cast<uint32_t>(GetLE(head + 8, 4));
    uint32_t count = static_cast<uint32_t>(GetLE(head + 12, 4));
    // Everything here is outside data: a layout that cannot hold this
    // array's elements, a grow step of 0, or more elements than the stream
    // holds is damaged data.
    uint64_t bytes = static_cast<uint64_t>(count) * stride;
    // Bytes left after the stream cursor; 0 when the cursor is already past the data.
    uint64_t left = in->BytesInUse() > in->m_pos ? in->BytesInUse() - in->m_pos : 0;
    if (stride < m_elemSize || grow == 0 || align == 0 || bytes > left)
        return IM_RTN_FALSE;
    // The element size is never changed here: only the stride, grow step and alignment come from
    // the stream.
    if (count == 0) {
        // Nothing to lay out: the array keeps its own stride.
        stride = m_stride;
        align = m_align;
    }
    grow = LoadGrow(grow, stride);
    uint32_t oldStride = m_stride;
    // The stride is set before TakeRoom because Reallocate sizes the buffer by m_stride, and it is
    // put back if that fails.
    m_stride = stride;
    if (!TakeRoom(count, grow, oldStride)) {
        m_stride = oldStride;
        return IM_RTN_FALSE;
    }
    m_grow = grow;
    m_align = align;
    if (count > 0)
        in->StreamRead(m_buf, static_cast<uint32_t>(bytes));
    m_count = count;
    return IM_RTN_TRUE;
}

// ---- Count and capacity ------------------------------------------------------------

void* CArray::OnClear()
{
    ReleaseOwned(0, m_count);
    m_count = 0;
    m_pos = 0;
    if (m_buf)
        std::memset(m_buf, 0, static_cast<uint64_t>(m_cap) * m_stride);
    return IM_RTN_NOTHING;
}

void* CArray::OnSetCount(MSGP)
{
    // Room first: a count beyond the capacity would let every later message
    // reach past the buffer.
    uint32_t n = MsgU32(MPPTR);
    if (Need(n))
        m_count = n;
    return IM_RTN_NOTHING;
}

void* CArray::OnReserve(MSGP)
{
    // A negative amount is refused; otherwise room is made for n more elements than the count.
    MPARMINT(n);
    if (n < 0)
        return IM_RTN_FALSE;
    return Need(static_cast<uint64_t>(m_count) + n) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CArray::OnAddCount(MSGP)
{
    MPARMINT(n);
    if (n < 0) {
        // The count shrinks but never below zero: count 5 and n -8 give 0.
        uint32_t less = static_cast<uint32_t>(-static_cast<int64_t>(n));
        m_count = less > m_count ? 0 : m_count - less;
        return IM_RTN_TRUE;
    }
    if (!Need(static_cast<uint64_t>(m_count) + n))
        return IM_RTN_FALSE;
    m_count += static_cast<uint32_t>(n);
    return IM_RTN_TRUE;
}

void* CArray::OnAt(MSGP)
{
    uint32_t i = MsgU32(MPPTR);
    // Only elements in use are returned; any other index gives null.
    return i < m_count ? Elem(i) : IM_RTN_NULL;
}

void* CArray::OnShrink()
{
    // Capacity is cut to the count but kept at least 1; if SysRealloc fails, the old buffer and
    // capacity stay.
    uint32_t cap = std::max<uint32_t>(m_count, 1);
    auto* p = static_cast<uint8_t*>(SysRealloc(m_buf, static_cast<uint64_t>(cap) * m_stride));
    if (p) {
        m_buf = p;
        m_cap = cap;
    }
    return IM_RTN_NOTHING;
}

void* CArray::OnEndIfFull()
{
    // Returns the end pointer only when the count has reached the capacity, otherwise null.
    return m_count >= m_cap ? Elem(m_count) : IM_RTN_NULL;
}

// ---- Appending, inserting, deleting -------------------------------------------------

void* CArray::OnAppend(MSGP)
{
    MPARMPTR(MSGS_ArrayAppend*, m);
    if (!m)
        return IM_RTN_NULL;
    uint32_t n = m->n;
    // n 0 with data means text: its length is taken from the terminator, as bytes at stride 1 or
    // 16-bit units at stride 2.
    if (n == 0 && m->data) {
        // Zero-terminated text, without its terminator.
        if (m_stride == 1)
            n = static_cast<uint32_t>(std::strlen(static_cast<const char*>(m->data)));
        else if (m_stride == 2)
            n = MsgU32(SvcCall(MSG_SvcWLen, const_cast<void*>(m->data)));
    }
    // Room is made first even when nothing is copied, so the pointer returned can be written to.
    if (!Need(static_cast<uint64_t>(m_count) + n))
        return IM_RTN_NULL;
    // No data: the room is reserved but the count stays, and the caller gets the end of the
    // elements to fill.
    if (!m->data)
        return Elem(m_count);
    // Nothing to append writes nothing: the end may be the end of the buffer.
    if (n == 0)
        return Elem(m_count);
    return AppendRaw(m->data, n);
}

void* CArray::OnInsert(MSGP)
{
    MPARMPTR(MSGS_ArrayInsert*, m);
    // Inserts n elements from data before index; an index past the end appends, and null data
    // inserts zeros.
    return m ? InsertAt(m->data, m->n, m->index) : IM_RTN_NULL;
}

void* CArray::OnInsertGap(MSGP)
{
    MPARMPTR(MSGS_ArrayDelete*, m);
    // The delete message type is used here only for its index and count; the gap is zero-filled.
    return m ? InsertAt(nullptr, m->n, m->index) : IM_RTN_NULL;
}

void* CArray::OnDelete(MSGP)
{
    MPARMPTR(MSGS_ArrayDelete*, m);
    // index + n is summed in 64 bits so a huge n cannot wrap past the check.
    if (!m || static_cast<uint64_t>(m->index) + m->n > m_count)
        return IM_RTN_FALSE;
    ReleaseOwned(m->index, m->n);
    std::memmove(Elem(m->index), Elem(m->index + m->n), static_cast<uint64_t>(m_count - m->index - m->n) * m_stride);
    m_count -= m->n;
    // The vacated slots at the end are zeroed so that no stale owned pointer is left past the
    // count.
    std::memset(Elem(m_count), 0, static_cast<uint64_t>(m->n) * m_stride);
    return IM_RTN_TRUE;
}

void* CArray::OnAppendArray(MSGP)
{
    MPARMPTR(IArray*, other);
    if (!other || !other->ArrayIsArray())
        return IM_RTN_FALSE;
    auto* o = static_cast<CArray*>(other);
    // Both the element size and the stride must match, because elements are copied as raw bytes at
    // the stride.
    if (o->m_elemSize != m_elemSize || o->m_stride != m_stride)
        return IM_RTN_FALSE;
    if (o->m_count == 0)
        return Elem(m_count);
    // Appending an array to itself works because InsertAt copies a source that lies in its own
    // buffer.
    return AppendRaw(o->m_buf, o->m_count);
}

void* CArray::OnMove(MSGP)
{
    MPARMPTR(MSGS_ArrayMove*, m);
    if (!m || m->from >= m_count)
        return IM_RTN_FALSE;
    // Saves the element before InsertAt, which may move the buffer.
    std::vector<uint8_t> saved(Elem(m->from), Elem(m->from) + m_elemSize);
    uint32_t to = std::min(m->to, m_count);
    if (!InsertAt(saved.data(), 1, to))
        return IM_RTN_FALSE;
    // Where the original now lies: before the new copy when moving forward, one slot further when
    // the copy went in before it.
    uint32_t old = m->to > m->from ? m->from : m->from + 1;
    // The element is moved, not copied: an owned object keeps its one reference.
    std::memmove(Elem(old), Elem(old + 1), static_cast<uint64_t>(m_count - old - 1) * m_stride);
    --m_count;
    std::memset(Elem(m_count), 0, m_stride);
    return IM_RTN_TRUE;
}

void* CArray::OnSwap(MSGP)
{
    MPARMPTR(MSGS_ArrayMove*, m);
    if (!m || m->from >= m_count || m->to >= m_count)
        return IM_RTN_FALSE;
    // Swaps elemSize bytes in place; swapping an element with itself changes nothing.
    std::swap_ranges(Elem(m->from), Elem(m->from) + m_elemSize, Elem(m->to));
    return IM_RTN_TRUE;
}

// ---- Integers ---------------------------------------------------------------------

void* CArray::OnGetInt(MSGP)
{
    MPARMPTR(MSGS_ArrayGetInt*, m);
    // Only for arrays whose stride is exactly 4 bytes; the value is copied in host byte order.
    if (!m || !m->out || m->index >= m_count || m_stride != 4)
        return IM_RTN_FALSE;
    std::memcpy(m->out, Elem(m->index), 4);
    return IM_RTN_TRUE;
}

void* CArray::OnSetInt(MSGP)
{
    MPARMPTR(MSGS_ArraySetInt*, m);
    if (!m || m->index >= m_count || m_stride != 4)
        return IM_RTN_FALSE;
    std::memcpy(Elem(m->index), &m->value, 4);
    return IM_RTN_TRUE;
}

void* CArray::OnGetInt64(MSGP)
{
    MPARMPTR(MSGS_ArrayGetInt64*, m);
    // Likewise only for 8-byte strides.
    if (!m || !m->out || m->index >= m_count || m_stride != 8)
        return IM_RTN_FALSE;
    std::memcpy(m->out, Elem(m->index), 8);
    return IM_RTN_TRUE;
}

void* CArray::OnSetInt64(MSGP)
{
    MPARMPTR(MSGS_ArraySetInt64*, m);
    if (!m || m->index >= m_count || m_stride != 8)
        return IM_RTN_FALSE;
    std::memcpy(Elem(m->index), &m->value, 8);
    return IM_RTN_TRUE;
}

// ---- Flat image -----------------------------------------------------------------------

void* CArray::OnSaveFlat(MSGP)
{
    // The caller's buffer must hold the number MSG_ArrayFlatSize gives: the 18-byte header plus
    // elemSize bytes per element.
    MPARMPTR(uint8_t**, pp);
    if (!pp || !*pp)
        return IM_RTN_FALSE;
    uint8_t* p = *pp;
    // The leading 16-bit field is written as 0; OnLoadFlat skips it.
    PutLE(p, 0, 2);
    PutLE(p + 2, m_count, 4);
    PutLE(p + 6, m_elemSize, 4);
    PutLE(p + 10, m_grow, 4);
    PutLE(p + 14, m_align, 4);
    p += kFlatHeader;
    // Elements go out packed at elemSize, without the stride's padding.
    for (uint32_t i = 0; i < m_count; ++i, p += m_elemSize)
        std::memcpy(p, Elem(i), m_elemSize);
    *pp = p;
    return IM_RTN_TRUE;
}

void* CArray::OnLoadFlat(MSGP)
{
    MPARMPTR(const uint8_t**, pp);
    if (!pp || !*pp)
        return IM_RTN_FALSE;
    const uint8_t* p = *pp;
    // The header fields are read from the image as given; only the checks below guard them.
    uint32_t count = static_cast<uint32_t>(GetLE(p + 2, 4));
    uint32_t elemSize = static_cast<uint32_t>(GetLE(p + 6, 4));
    uint32_t grow = static_cast<uint32_t>(GetLE(p + 10, 4));
    uint32_t align = static_cast<uint32_t>(GetLE(p + 14, 4));
    // A damaged image must not divide by zero nor ask for more memory than
    // its elements need: a grow step or alignment of 0 means the defaults,
    // an element size of 0 or a size beyond the limit is refused.
    uint32_t stride = RoundUp(elemSize ? elemSize : 1, align ? align : 1);
    if (elemSize == 0 || static_cast<uint64_t>(count) * stride > kMaxBytes)
        return IM_RTN_FALSE;
    uint32_t oldElem = m_elemSize, oldGrow = m_grow, oldAlign = m_align, oldStride = m_stride;
    ReleaseOwned(0, m_count);
    m_count = 0;
    SetLayout(elemSize, grow, align);
    // The grow step from the image is cut to at most 1 MiB of elements before any memory is asked
    // for.
    m_grow = LoadGrow(m_grow, m_stride);
    if (!TakeRoom(count, m_grow, oldStride)) {
        // On failure the old layout comes back and the array is left empty.
        SetLayout(oldElem, oldGrow, oldAlign);
        OnClear();
        return IM_RTN_FALSE;
    }
    p += kFlatHeader;
    // Reads packed elements and puts each one at the new stride.
    for (uint32_t i = 0; i < count; ++i, p += elemSize)
        std::memcpy(Elem(i), p, elemSize);
    m_count = count;
    *pp = p;
    return IM_RTN_TRUE;
}

// ---- Files ------------------------------------------------------------------------------

void* CArray::OnReadFile(MSGP)
{
    MPARMPTR(const char16_t*, path);
    // Cleared first so that a missing or unreadable file leaves an empty array.
    OnClear();
    void* data = nullptr;
    uint32_t size = 0;
    if (!path || !SvcReadFile(path, &data, &size) || !data)
        return IM_RTN_FALSE;
    bool ok = TakeFileBytes(data, size);
    // The file's bytes are copied into the array, so the block the service returned is freed here
    // either way.
    SysFree(data);
    return ok ? IM_RTN_TRUE : IM_RTN_FALSE;
}

bool CArray::TakeFileBytes(const void* data, uint32_t size)
{
    // Whole elements count; a partial last element is still copied but lies past the count.
    uint32_t count = size / m_elemSize;
    // The file's bytes all go in, a partial last element included, with
    // room for one element more.
    uint64_t need = std::max<uint64_t>(count + 1, (static_cast<uint64_t>(size) + m_stride - 1) / m_stride);
    if (!Need(need))
        return false;
    std::memcpy(m_buf, data, size);
    m_count = count;
    return true;
}

void* CArray::OnWriteFile(MSGP)
{
    // Writes the elements in use, elemSize bytes each, with the buffer's layout.
    MSGS_SvcWriteFile m{static_cast<const char16_t*>(MPPTR), m_buf, static_cast<uint32_t>(static_cast<uint64_t>(m_elemSize) * m_count)};
    if (!m.path)
        return IM_RTN_FALSE;
    return SvcCall(MSG_SvcWriteFile, &m) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

// ---- The stream ---------------------------------------------------------------------------

void CArray::StreamWrite(const void* data, uint32_t width)
{
    // The end is computed in 64 bits so it can be checked against the 32-bit limit.
    uint64_t end = static_cast<uint64_t>(m_pos) + width;
    // Room for the count's growth and for the bytes at the cursor, which
    // may stand past the count.
    uint64_t need = std::max<uint64_t>(static_cast<uint64_t>(m_count) + width, (end + m_stride - 1) / m_stride);
    // A write that does not fit changes nothing: neither the count nor the cursor moves.
    if (end > kMaxBytes || !Need(need))
        return;
    // The count grows by the byte width, which matches the bytes written only at stride 1.
    m_count += width;
    if (width)
        std::memcpy(m_buf + m_pos, data, width);
    m_pos = static_cast<uint32_t>(end);
}

bool CArray::StreamRead(void* out, uint32_t width)
{
    // A short read fills `out` with zeros, so callers that ignore the result decode 0.
    if (static_cast<uint64_t>(m_pos) + width > BytesInUse()) {
        std::memset(out, 0, width);
        return false;
    }
    std::memcpy(out, m_buf + m_pos, width);
    m_pos += width;
    return true;
}

void* CArray::OnPosPtr()
{
    uint64_t end = static_cast<uint64_t>(m_cap) * m_stride;
    // The cursor is clamped to the end of the buffer so the pointer never lies past it.
    return m_buf + std::min<uint64_t>(m_pos, end);
}

void* CArray::OnSetPosPtr(MSGP)
{
    auto p = reinterpret_cast<uintptr_t>(MPPTR);
    auto base = reinterpret_cast<uintptr_t>(m_buf);
    // A pointer outside the buffer leaves the cursor as it was.
    if (p >= base && p - base <= static_cast<uint64_t>(m_cap) * m_stride)
        m_pos = static_cast<uint32_t>((p - base) / m_stride);
    return IM_RTN_NOTHING;
}

void* CArray::OnPatchSize()
{
    // The size goes into the first four bytes in place: the count stays.
    if (!Need((4 + m_stride - 1) / m_stride))
        return IM_RTN_NOTHING;
    // Writes the byte size in use as 4 little-endian bytes, then puts the cursor just after them.
    PutLE(m_buf, BytesInUse(), 4);
    m_pos = 4;
    return IM_RTN_NOTHING;
}

void* CArray::OnPatchLen(MSGP)
{
    uint32_t offset = MsgU32(MPPTR);
    // The 4 bytes at offset must lie inside the bytes in use.
    if (static_cast<uint64_t>(offset) + 4 > BytesInUse())
        return IM_RTN_FALSE;
    // Stores the length from offset to the cursor, e.g. offset 10 and cursor 30 store 20.
    PutLE(m_buf + offset, static_cast<uint32_t>(m_pos - offset), 4);
    return IM_RTN_TRUE;
}

void* CArray::OnWriteValue(uint64_t v, uint32_t width)
{
    uint8_t bytes[8];
    // Only the low `width` bytes of v are written, little-endian.
    PutLE(bytes, v, width);
    StreamWrite(bytes, width);
    return IM_RTN_NOTHING;
}

void* CArray::OnReadValue(MSGP, uint32_t width)
{
    if (!MPPTR)
        return IM_RTN_FALSE;
    uint8_t bytes[8];
    // The value is written out even after a short read, as 0.
    bool ok = StreamRead(bytes, width);
    uint64_t v = GetLE(bytes, width);
    switch (width) {
    case 1: *static_cast<uint8_t*>(MPPTR) = static_cast<uint8_t>(v); break;
    case 2: *static_cast<uint16_t*>(MPPTR) = static_cast<uint16_t>(v); break;
    // Width 4, or any other, stores 32 bits.
    default: *static_cast<uint32_t*>(MPPTR) = static_cast<uint32_t>(v); break;
    }
    return ok ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CArray::OnWrite2x32(MSGP)
{
    MPARMPTR(MSGS_Array2x32*, m);
    if (m) {
        OnWriteValue(m->a, 4);
        OnWriteValue(m->b, 4);
    }
    return IM_RTN_NOTHING;
}

void* CArray::OnRead2x32(MSGP)
{
    MPARMPTR(MSGS_Array2x32*, m);
    if (!m)
        return IM_RTN_FALSE;
    uint8_t bytes[8];
    // Both halves are read in one 8-byte read, so a short stream gives 0 for both.
    bool ok = StreamRead(bytes, 8);
    m->a = static_cast<uint32_t>(GetLE(bytes, 4));
    m->b = static_cast<uint32_t>(GetLE(bytes + 4, 4));
    return ok ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CArray::OnWriteBlock(MSGP, uint32_t doubles)
{
    if (!MPPTR)
        return IM_RTN_NOTHING;
    uint8_t bytes[24];
    for (uint32_t i = 0; i < doubles; ++i) {
        uint64_t bits;
        // Each double is copied bit for bit, then written as 8 little-endian bytes; up to three
        // fit in the 24-byte block.
        std::memcpy(&bits, static_cast<const uint8_t*>(MPPTR) + i * sizeof(double), sizeof(bits));
        PutLE(bytes + i * 8, bits, 8);
    }
    StreamWrite(bytes, doubles * 8);
    return IM_RTN_NOTHING;
}

void* CArray::OnReadBlock(MSGP, uint32_t doubles)
{
    if (!MPPTR)
        return IM_RTN_FALSE;
    uint8_t bytes[24];
    // A short read still writes zeros into every double.
    bool ok = StreamRead(bytes, doubles * 8);
    for (uint32_t i = 0; i < doubles; ++i) {
        uint64_t bits = GetLE(bytes + i * 8, 8);
        std::memcpy(static_cast<uint8_t*>(MPPTR) + i * sizeof(double), &bits, sizeof(bits));
    }
    return ok ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CArray::OnWriteStr(MSGP, bool wide)
{
    MPARMPTR(IStr*, s);
    // A null string writes just the terminator.
    const char16_t* text = s ? AsCStr(s)->Text() : u"";
    uint32_t len = s ? AsCStr(s)->Length() : 0;
    std::vector<uint8_t> bytes;
    bytes.reserve((len + 1) * (wide ? 2 : 1));
    // The loop runs len + 1 times to add a 0 terminator: "Hi" gives 3 bytes narrow, 6 bytes wide.
    for (uint32_t i = 0; i <= len; ++i) {
        char16_t c = i < len ? text[i] : 0;
        // Narrow output keeps only the low byte of each UTF-16 unit; wide output writes the unit
        // low byte first.
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        if (wide)
            bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    StreamWrite(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return IM_RTN_NOTHING;
}
