#include "queue/CMsgRing.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace {

// The word written behind the usable ring; finding it changed means a stray
// write reached into the queue's memory.
constexpr uint32_t kGuardWord = 0xF07549DB;
constexpr uint32_t kGuardBytes = alignof(std::max_align_t);
constexpr uint32_t kNoRoom = UINT32_MAX;

uint8_t* AllocRing(uint32_t size)
{
    auto* ring = static_cast<uint8_t*>(std::calloc(size + kGuardBytes, 1));
    if (ring)
        std::memcpy(ring + size, &kGuardWord, sizeof kGuardWord);
    return ring;
}

} // namespace

CMsgRing::CMsgRing(uint32_t firstSize, uint32_t maxSize) : m_maxSize(maxSize)
{
    assert(firstSize % kEntryAlign == 0 && firstSize <= maxSize);
    m_ring = AllocRing(firstSize);
    if (m_ring)
        m_size = firstSize;
    m_wrap = m_size;
}

CMsgRing::~CMsgRing()
{
    std::free(m_ring);
}

uint64_t CMsgRing::EntryLength(uint32_t bytes)
{
    if (bytes == 0)
        return kDataOffset;
    return (uint64_t{kDataOffset} + bytes + kEntryAlign - 1) / kEntryAlign * kEntryAlign;
}

bool CMsgRing::Put(uint32_t msg, IMObject* target, void* parm, const void* data, uint32_t bytes)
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

CMsgRing::Entry* CMsgRing::Front() const
{
    assert(m_count > 0);
    return EntryAt(m_read);
}

const uint8_t* CMsgRing::FrontData() const
{
    return FrontDataBytes() == 0 ? nullptr : m_ring + m_read + kDataOffset;
}

void CMsgRing::Take()
{
    assert(m_count > 0);
    bool wasWrapped = Wrapped();
    m_read += EntryAt(m_read)->length;
    --m_count;
    if (m_count == 0) {
        // An empty ring starts again at the front, so that the next entries
        // need not wrap.
        m_read = 0;
        m_write = 0;
        m_wrap = m_size;
    } else if (wasWrapped && m_read == m_wrap) {
        m_read = 0;
        m_wrap = m_size;
    }
}

void CMsgRing::Clear()
{
    m_count = 0;
    m_read = 0;
    m_write = 0;
    m_wrap = m_size;
}

void CMsgRing::Free()
{
    Clear();
    std::free(m_ring);
    m_ring = nullptr;
    m_size = 0;
    m_wrap = 0;
}

bool CMsgRing::GuardIntact() const
{
    if (!m_ring)
        return true;
    uint32_t guard;
    std::memcpy(&guard, m_ring + m_size, sizeof guard);
    return guard == kGuardWord;
}

// The offset at which an entry of `length` bytes may be written, growing the
// ring when the free space will not hold it; kNoRoom when it cannot grow.
// Waiting entries are never overwritten or dropped.
uint32_t CMsgRing::Reserve(uint32_t length)
{
    if (!Wrapped()) {
        if (uint64_t{m_write} + length <= m_size) {
            uint32_t at = m_write;
            m_write += length;
            return at;
        }
        // Wrap to the front when the entry fits before the oldest unread one.
        if (length <= m_read) {
            m_wrap = m_write;
            m_write = length;
            return 0;
        }
    } else if (uint64_t{m_write} + length <= m_read) {
        uint32_t at = m_write;
        m_write += length;
        return at;
    }
    if (!Grow(length))
        return kNoRoom;
    uint32_t at = m_write;
    m_write += length;
    return at;
}

// Moves the unread entries, oldest first, to the start of a larger ring.
// Callers work on copies taken out of the ring, so nothing points into the
// old one.
bool CMsgRing::Grow(uint32_t length)
{
    uint32_t used = 0;
    if (m_count != 0)
        used = Wrapped() ? (m_wrap - m_read) + m_write : m_write - m_read;
    uint64_t need = uint64_t{used} + length;
    if (need > m_maxSize)
        return false;
    uint64_t size = m_size;
    while (size < need)
        size *= 2;
    if (size > m_maxSize)
        size = m_maxSize;
    uint8_t* ring = AllocRing(static_cast<uint32_t>(size));
    if (!ring)
        return false;
    if (m_count != 0) {
        if (Wrapped()) {
            uint32_t top = m_wrap - m_read;
            std::memcpy(ring, m_ring + m_read, top);
            std::memcpy(ring + top, m_ring, m_write);
        } else {
            std::memcpy(ring, m_ring + m_read, used);
        }
    }
    std::free(m_ring);
    m_ring = ring;
    m_size = static_cast<uint32_t>(size);
    m_read = 0;
    m_write = used;
    m_wrap = m_size;
    return true;
}
