#pragma once
// The block a document store (the named-object index, the object cache)
// packs for saving: kept from the pack until the save copies it out, or
// until a change to the store makes it stale. Every block of these stores
// begins with its size word; a stored one is read only when that word
// covers the store's header and no more bytes than there are.

#include <cstddef>
#include <cstdint>

class CBlockWriter;

class CPackedBlock {
public:
    CPackedBlock() = default;
    ~CPackedBlock() { Drop(); }
    CPackedBlock(const CPackedBlock&) = delete;
    CPackedBlock& operator=(const CPackedBlock&) = delete;

    bool Has() const { return m_bytes != nullptr; }
    uint32_t Size() const { return m_size; }
    void Drop();
    // Takes the writer's bytes, their count patched into the size word;
    // answers the count.
    uint32_t Take(CBlockWriter& out);
    // Copies the block into `buffer` and lets it go; false without a block
    // or a buffer.
    bool SaveTo(uint8_t* buffer);

    // The size word of a stored block of `size` real bytes; 0 when the
    // block is missing, shorter than the header, or its word claims less
    // than the header or more than there is.
    static uint32_t CheckedSize(const uint8_t* block, size_t size, size_t headerBytes);

private:
    uint8_t* m_bytes = nullptr;
    uint32_t m_size = 0;
};
