#pragma once
// The record types of drawing files and how the codes of the oldest files
// map onto them.

#include <cstddef>
#include <cstdint>

// Record types of the newer files that the dispatch treats apart.
enum : uint32_t {
    KVWREC_PATH2 = 3,
    KVWREC_POLY2 = 4,
    KVWREC_GROUP = 10,
    KVWREC_SYMDEF = 11,
    KVWREC_SYMREF = 12,
    KVWREC_SPLINE2 = 26,
    KVWREC_SPOLY2 = 27,
    KVWREC_SHEET = 36,
    // The highest type a new object can be made of.
    KVWREC_LAST_MADE = 227,
};

// The newer record type for a code of the oldest files (0 when it names no
// class). Code 3 is told apart by two bytes of the record.
uint32_t KvwV6Kind(const uint8_t* rec, size_t length, uint32_t version, uint32_t type);
// The head length of a record that embeds its children, or 0.
uint32_t KvwV6EmbeddingHead(uint32_t version, uint32_t type);
