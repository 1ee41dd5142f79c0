#include "file/RecordKinds.h"

#include <algorithm>
#include <iterator>

#include "base/CommonFields.h"

namespace {

struct CodeMap {
    uint32_t from;
    uint32_t to;
};

constexpr uint32_t kV6PathCode = 3;

constexpr CodeMap kV6Kinds[] = {
    {1, 1}, {2, 2}, {4, 32}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9},
    {17, 13}, {18, KVWREC_GROUP}, {28, KVWREC_SYMDEF}, {29, KVWREC_SYMREF}, {41, KVWREC_SHEET},
};

// Below version 22 these records carry their children inside them.
constexpr uint32_t kEmbeddingVersion = 22;
constexpr CodeMap kV6Heads[] = {{17, 26}, {18, 24}, {28, 84}, {29, 132}};

// The path record's two deciding bytes: body byte 0 and bit 7 of body byte
// 12, the body beginning after the common fields.
constexpr size_t kPathKindByte = 0;
constexpr size_t kPathClosedByte = 12;
constexpr uint8_t kClosedBit = 0x80;

uint32_t Lookup(const CodeMap* begin, const CodeMap* end, uint32_t from, uint32_t none)
{
    auto it = std::find_if(begin, end, [from](const CodeMap& m) { return m.from == from; });
    return it == end ? none : it->to;
}

} // namespace

uint32_t KvwV6Kind(const uint8_t* rec, size_t length, uint32_t version, uint32_t type)
{
    if (type != kV6PathCode)
        return Lookup(std::begin(kV6Kinds), std::end(kV6Kinds), type, 0);
    size_t body = version == KVW_V24 ? 28 : 24;
    // A record too short to tell is a plain path; its own reader refuses it.
    if (length <= body + kPathClosedByte)
        return KVWREC_PATH2;
    bool spline = rec[body + kPathKindByte] != 0;
    bool closed = (rec[body + kPathClosedByte] & kClosedBit) != 0;
    if (spline)
        return closed ? KVWREC_SPOLY2 : KVWREC_SPLINE2;
    return closed ? KVWREC_POLY2 : KVWREC_PATH2;
}

uint32_t KvwV6EmbeddingHead(uint32_t version, uint32_t type)
{
    if (version >= kEmbeddingVersion)
        return 0;
    return Lookup(std::begin(kV6Heads), std::end(kV6Heads), type, 0);
}
