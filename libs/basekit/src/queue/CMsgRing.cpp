/*
 * Allocates, clears, frees and grows the buffer of CMsgRing; Reserve in the header calls Grow when
 * free space will not hold an entry, and Grow moves the unread entries to the front of a larger
 * block so that the ring starts again unwrapped.
 */
#include "queue/CMsgRing.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

uint8_t* CMsgRing::AllocRing(uint32_t size)
{
    // Zeroed, with the guard word that GuardIntact checks written just past the usable bytes.
    auto* ring = static_cast<uint8_t*>(std::calloc(size + kGuardBytes, 1));
    if (ring)
        std::memcpy(ring + size, &kGuardWord, sizeof kGuardWord);
    return ring;
}

CMsgRing::CMsgRing(uint32_t firstSize, uint32_t maxSize) : m_maxSize(maxSize)
{
    assert(firstSize % kEntryAlign == 0 && firstSize <= maxSize);
    m_ring = AllocRing(firstSize);
    // On failure m_size and m_wrap stay 0 and IsUsable is false.
    if (m_ring)
        m_size = firstSize;
    m_wrap = m_size;
}

CMsgRing::~CMsgRing()
{
    std::free(m_ring);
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
    // Doubling: 65536 bytes with 60000 used and a 10000-byte entry need 70000, giving 131072.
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
            // The top part goes first, then the front part, which keeps the oldest-first order.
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
