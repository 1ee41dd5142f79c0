/*
 * Reads pack entries in place. Every field is little-endian and is assembled byte by byte, so the
 * block needs no alignment. Next checks each entry's length, data offset and name against the
 * bytes that remain before it hands anything out.
 */
#include "packs/PackWalker.h"

#include <cstring>

#include "basekit/packs/IPackMgr.h"

namespace {

uint32_t Read16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t Read32(const uint8_t* p)
{
    return Read16(p) | Read16(p + 2) << 16;
}

uint64_t Read64(const uint8_t* p)
{
    return static_cast<uint64_t>(Read32(p)) | static_cast<uint64_t>(Read32(p + 4)) << 32;
}

} // namespace

bool PackWalker::HasMagic(const uint8_t* block, uint32_t size)
{
    return block && size >= kPackMagicSize + 4 && std::memcmp(block, "pack", kPackMagicSize) == 0;
}

bool PackWalker::Next(PackEntry* out)
{
    if (!m_pos || m_end - m_pos < 4)
        return false;
    const uint32_t length = Read32(m_pos);
    if (length == kPackEndWord)
        return false;
    const auto room = static_cast<uint64_t>(m_end - m_pos);
    // A length no larger than the header also rejects 0, so each accepted entry moves the walk
    // forward; the header fields are read only after this check.
    if (length <= kPackEntryHeader || length > room)
        return false;
    const uint32_t stored = Read32(m_pos + 4);
    const uint32_t dataOffset = Read16(m_pos + 20);
    if (dataOffset <= kPackEntryHeader || dataOffset > length)
        return false;
    if (static_cast<uint64_t>(dataOffset) + stored > length)
        return false;
    const char* name = reinterpret_cast<const char*>(m_pos + kPackEntryHeader);
    // The name must end within the bytes before the data.
    if (!std::memchr(name, 0, dataOffset - kPackEntryHeader))
        return false;
    out->data = m_pos + dataOffset;
    out->storedSize = stored;
    out->unpackedSize = Read32(m_pos + 8);
    out->time = Read64(m_pos + 12);
    out->name = name;
    m_pos += length;
    return true;
}
