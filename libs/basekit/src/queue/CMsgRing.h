#pragma once
// The storage of a message queue: a ring of variable-length entries, each a
// header and an optional copy of a record, taken oldest first. The ring
// grows instead of overwriting or dropping what waits. It knows no lock and
// no thread: its owner serialises every call. What every message passes
// through is inline here; growing, clearing and freeing are not.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

class IMObject;

class CMsgRing {
public:
    // One queued message. The copied record, when there is one, follows the
    // header at kDataOffset; every entry is a multiple of kEntryAlign long so
    // that each header and each copy stays aligned for doubles and pointers.
    struct Entry {
        uint32_t length;   // header, copy and padding
        uint32_t msg;
        IMObject* target;
        void* parm;        // the sender's value when nothing was copied
    };
    static constexpr uint32_t kEntryAlign = alignof(std::max_align_t);
    static constexpr uint32_t kDataOffset = (sizeof(Entry) + kEntryAlign - 1) / kEntryAlign * kEntryAlign;

    static constexpr uint32_t kFirstSize = 65536;
    // A ring never grows beyond this; an entry that would need more is refused.
    static constexpr uint32_t kMaxSize = 64u << 20;

    // Sizes are in bytes and whole multiples of kEntryAlign.
    explicit CMsgRing(uint32_t firstSize = kFirstSize, uint32_t maxSize = kMaxSize);
    ~CMsgRing();
    CMsgRing(const CMsgRing&) = delete;
    CMsgRing& operator=(const CMsgRing&) = delete;

    // False when the ring could not be allocated, or after Free.
    bool IsUsable() const { return m_ring != nullptr; }
    int32_t Count() const { return m_count; }
    uint32_t Size() const { return m_size; }

    // The bytes an entry carrying a record of `bytes` takes in the ring.
    static uint64_t EntryLength(uint32_t bytes)
    {
        if (bytes == 0)
            return kDataOffset;
        return (uint64_t{kDataOffset} + bytes + kEntryAlign - 1) / kEntryAlign * kEntryAlign;
    }

    // Appends {msg, target}: with bytes 0 the value parm travels as it is,
    // otherwise bytes at data are copied. False when the ring cannot make
    // room for it within its largest size or memory runs out.
    bool Put(uint32_t msg, IMObject* target, void* parm, const void* data, uint32_t bytes)
    {
        uint64_t length = EntryLength(bytes);
        if (!m_ring || length > m_maxSize)
            return false;
        uint32_t at = Reserve(static_cast<uint32_t>(length));
        if (at == kNoRoom)
            return false;
        Entry* e = EntryAt(at);
        e->length = static_cast<uint32_t>(length);
        e->msg = msg;
        e->target = target;
        e->parm = bytes == 0 ? parm : nullptr;
        if (bytes != 0)
            std::memcpy(m_ring + at + kDataOffset, data, bytes);
        ++m_count;
        return true;
    }

    // The oldest entry and its copied record (null when it has none); the
    // ring must not be empty. The pointers stay valid until the next Put,
    // Take, Clear or Free.
    Entry* Front() const
    {
        assert(m_count > 0);
        return EntryAt(m_read);
    }
    const uint8_t* FrontData() const { return FrontDataBytes() == 0 ? nullptr : m_ring + m_read + kDataOffset; }
    uint32_t FrontDataBytes() const { return Front()->length - kDataOffset; }
    // Removes the oldest entry.
    void Take()
    {
        assert(m_count > 0);
        bool wasWrapped = Wrapped();
        m_read += EntryAt(m_read)->length;
        --m_count;
        if (m_count == 0) {
            // An empty ring starts again at the front, so that the next
            // entries need not wrap.
            m_read = 0;
            m_write = 0;
            m_wrap = m_size;
        } else if (wasWrapped && m_read == m_wrap) {
            m_read = 0;
            m_wrap = m_size;
        }
    }

    // Calls visit(Entry&) on each waiting entry, oldest first; the visitor
    // may change an entry's message id but not its length.
    template <class Visit>
    void ForEach(Visit visit)
    {
        bool wrapped = Wrapped();
        uint32_t at = m_read;
        for (int32_t i = 0; i < m_count; ++i) {
            if (wrapped && at == m_wrap)
                at = 0;
            Entry* e = EntryAt(at);
            at += e->length;
            visit(*e);
        }
    }

    // Forgets every entry and keeps the memory.
    void Clear();
    // Forgets every entry and gives the memory back; the ring is then unusable.
    void Free();
    // False when something wrote past the end of the ring's memory.
    bool GuardIntact() const
    {
        if (!m_ring)
            return true;
        uint32_t guard;
        std::memcpy(&guard, m_ring + m_size, sizeof guard);
        return guard == kGuardWord;
    }

private:
    // The word written behind the usable ring; finding it changed means a
    // stray write reached into the queue's memory.
    static constexpr uint32_t kGuardWord = 0xF07549DB;
    static constexpr uint32_t kGuardBytes = alignof(std::max_align_t);
    static constexpr uint32_t kNoRoom = UINT32_MAX;

    static uint8_t* AllocRing(uint32_t size);
    Entry* EntryAt(uint32_t offset) const { return reinterpret_cast<Entry*>(m_ring + offset); }
    // The unread data runs from m_read to m_wrap and goes on at the front.
    bool Wrapped() const { return m_count != 0 && m_write <= m_read; }
    // The offset at which an entry of `length` bytes may be written, growing
    // the ring when the free space will not hold it; kNoRoom when it cannot
    // grow. Waiting entries are never overwritten or dropped.
    uint32_t Reserve(uint32_t length)
    {
        if (!Wrapped()) {
            if (uint64_t{m_write} + length <= m_size)
                return Advance(length);
            // Wrap to the front when the entry fits before the oldest unread one.
            if (length <= m_read) {
                m_wrap = m_write;
                m_write = length;
                return 0;
            }
        } else if (uint64_t{m_write} + length <= m_read) {
            return Advance(length);
        }
        if (!Grow(length))
            return kNoRoom;
        return Advance(length);
    }
    uint32_t Advance(uint32_t length)
    {
        uint32_t at = m_write;
        m_write += length;
        return at;
    }
    bool Grow(uint32_t length);

    uint8_t* m_ring = nullptr;   // m_size usable bytes, then the guard word
    uint32_t m_size = 0;
    uint32_t m_maxSize;
    uint32_t m_read = 0;         // oldest unread entry
    uint32_t m_write = 0;        // where the next entry goes
    uint32_t m_wrap = 0;         // end of the unread data at the top of a wrapped ring
    int32_t m_count = 0;         // entries not yet taken
};
