#pragma once
// The container of a drawing file: the two header forms, the record frame
// and the sub-list records, shared by the reader and the writer.

#include <cstddef>
#include <cstdint>

#include "basekit/protocol/ObjKinds.h"

// The 16-byte header of the newest files and the 128-byte one before.
constexpr size_t kKvwNewHeaderSize = 16;
constexpr size_t kKvwOldHeaderSize = 128;
constexpr uint32_t kKvwNewHeaderVersion = 40;

// Fields of the 128-byte header.
constexpr size_t kKvwOldVersionAt = 47;
constexpr size_t kKvwOldCompressedAt = 48;
constexpr size_t kKvwOldIdsKeptAt = 49;
constexpr size_t kKvwOldBannerSize = 46;
constexpr uint8_t kKvwOldBannerEnd = 0x1A;
constexpr uint8_t kKvwOldHeaderLast = 0xFF;
// Fields of the 16-byte header.
constexpr size_t kKvwNewVersionAt = 4;
constexpr size_t kKvwNewCompressedAt = 7;

// The sub-list records: recognised by their length alone.
constexpr uint32_t kKvwSubListRecLen = 5;
constexpr uint32_t kKvwOldCloseRecLen = 4;
constexpr uint8_t kKvwOpenCode = 0;
constexpr uint8_t kKvwCloseCode = 1;

// Saved parents of nested sub-lists while reading.
constexpr uint32_t kKvwMaxDepth = 63;

// Record types that are no objects of the drawing, and the one whose kept
// record is asked for a replacement.
constexpr uint32_t kKvwTableRecType = 0;
constexpr uint32_t kKvwCacheRecType = 130;
constexpr uint32_t kKvwNamedIdxRecType = 131;
constexpr uint32_t kKvwReplaceRecType = 221;

// The bytes of a record's frame: its length and type, and the sub-code of
// the records that carry one.
size_t KvwFrameBytes(uint32_t version, uint32_t type);
bool KvwHasSubCode(uint32_t type);
