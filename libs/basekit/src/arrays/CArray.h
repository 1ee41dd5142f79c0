#pragma once
// The array object: elements of a fixed size laid out at a stride, grown in
// whole grow steps through the system object's memory messages, with a byte
// cursor for the stream reads and writes of serialisation.

#include <cstdint>

#include "basekit/arrays/IArray.h"
#include "basekit/core/MsgVocab.h"

class CArray : public IArray {
public:
    static constexpr uint32_t kDefaultGrow = 256;

    // Element size must be at least 1; grow 0 means 256, alignment 0 means 1.
    CArray(uint32_t elemSize, uint32_t grow, uint32_t align, bool owns);
    ~CArray() override;

    void* Msg(uint32_t id, void* parm) override;

    // False when the first grow step could not be allocated.
    bool Valid() const { return m_buf != nullptr; }
    // Takes over a block from the system object's memory as the contents.
    void Adopt(uint8_t* bytes, uint32_t length);
    void SetGrow(uint32_t grow) { m_grow = grow ? grow : kDefaultGrow; }

    uint8_t* Data() const { return m_buf; }
    uint32_t Count() const { return m_count; }
    uint32_t Stride() const { return m_stride; }
    uint32_t ElemSize() const { return m_elemSize; }

    // Capacity for n elements; false (nothing changed) when memory ran out
    // or the size is beyond what an array may hold.
    bool Need(uint64_t n);
    // Appends n elements laid out at this array's stride (one element:
    // element-size bytes); the source may lie in this array.
    uint8_t* AppendRaw(const void* data, uint32_t n);
    // Contents := the bytes of a whole file; false when memory ran out.
    bool TakeFileBytes(const void* data, uint32_t size);
    // Stream write of width bytes at the cursor; the count grows by width.
    void StreamWrite(const void* data, uint32_t width);
    // Stream read of width bytes at the cursor; false (out zeroed, cursor
    // kept) when fewer bytes than that are in use after the cursor.
    bool StreamRead(void* out, uint32_t width);

private:
    void* OnCopy();
    void* OnSerialize(MSGP);
    void* OnDeserialize(MSGP);
    void* OnClear();
    void* OnSetCount(MSGP);
    void* OnReserve(MSGP);
    void* OnAddCount(MSGP);
    void* OnAt(MSGP);
    void* OnShrink();
    void* OnAppend(MSGP);
    void* OnInsert(MSGP);
    void* OnInsertGap(MSGP);
    void* OnDelete(MSGP);
    void* OnAppendArray(MSGP);
    void* OnLoadFlat(MSGP);
    void* OnSaveFlat(MSGP);
    void* OnEndIfFull();
    void* OnGetInt(MSGP);
    void* OnSetInt(MSGP);
    void* OnGetInt64(MSGP);
    void* OnSetInt64(MSGP);
    void* OnReadFile(MSGP);
    void* OnWriteFile(MSGP);
    void* OnPosPtr();
    void* OnSetPosPtr(MSGP);
    void* OnPatchSize();
    void* OnWriteValue(uint64_t v, uint32_t width);
    void* OnReadValue(MSGP, uint32_t width);
    void* OnWrite2x32(MSGP);
    void* OnRead2x32(MSGP);
    void* OnWriteBlock(MSGP, uint32_t width);
    void* OnReadBlock(MSGP, uint32_t width);
    void* OnMove(MSGP);
    void* OnSwap(MSGP);
    void* OnWriteStr(MSGP, bool wide);
    void* OnPatchLen(MSGP);

    uint8_t* InsertAt(const void* data, uint32_t n, uint32_t index);
    void ReleaseOwned(uint32_t first, uint32_t n);
    void SetLayout(uint32_t elemSize, uint32_t grow, uint32_t align);
    uint8_t* Elem(uint32_t i) const { return m_buf + static_cast<uint64_t>(i) * m_stride; }
    uint64_t BytesInUse() const { return static_cast<uint64_t>(m_count) * m_stride; }
    // Room for `count` elements laid out in a stride just read from data
    // (the buffer was counted in oldStride).
    bool TakeRoom(uint32_t count, uint32_t grow, uint32_t oldStride);
    // Replaces the buffer with one of `capacity` elements, zeroed.
    bool Reallocate(uint64_t capacity);

    uint8_t* m_buf = nullptr;
    uint32_t m_cap = 0;
    uint32_t m_count = 0;
    uint32_t m_elemSize = 1;
    uint32_t m_grow = kDefaultGrow;
    uint32_t m_align = 1;
    uint32_t m_stride = 1;
    uint8_t m_owns = 0;
    uint32_t m_pos = 0;
};
