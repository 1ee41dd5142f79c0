#pragma once
// A bounded walk over the entries of one pack. Every field is read through
// the block's own length, so a damaged pack ends the walk at the first entry
// that does not fit: an entry length of 0, a length past the end, a name
// without its terminator or data outside its entry all stop it.

#include <cstdint>

struct PackEntry {
    const uint8_t* data;
    uint32_t storedSize;
    uint32_t unpackedSize;
    uint64_t time;
    const char* name;        // UTF-8, zero-terminated inside the entry
};

class PackWalker {
public:
    // first: the pack's first entry; end: one past the pack block.
    PackWalker(const uint8_t* first, const uint8_t* end) : m_pos(first), m_end(end) {}

    // The next entry; false at the end word or at the first damaged entry.
    bool Next(PackEntry* out);

    // True when a block begins with the magic and is long enough for it and
    // the end word.
    static bool HasMagic(const uint8_t* block, uint32_t size);

private:
    const uint8_t* m_pos;
    const uint8_t* m_end;
};
