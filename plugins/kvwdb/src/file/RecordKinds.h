#pragma once
// The record types of drawing files and how the codes of the oldest files
// map onto them.

#include <cstddef>
#include <cstdint>

#include "basekit/protocol/ObjKinds.h"

// The highest record type a new object can be made of.
constexpr uint32_t kKvwLastMadeType = KVWREC_DAYDATA;

// The newer record type for a code of the oldest files (0 when it names no
// class). Code 3 is told apart by two bytes of the record.
uint32_t KvwV6Kind(const uint8_t* rec, size_t length, uint32_t version, uint32_t type);
// The head length of a record that embeds its children, or 0.
uint32_t KvwV6EmbeddingHead(uint32_t version, uint32_t type);
