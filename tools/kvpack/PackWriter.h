#pragma once
// Lays out a pack from named files: the magic "pack", one entry per file,
// the end word. Entries are stored plainly (stored size = unpacked size).
// Used by the build's pack generator and by tests that need packs.

#include <cstdint>
#include <string>
#include <vector>

namespace kvpack {

struct PackFile {
    std::string name;             // UTF-8
    std::vector<uint8_t> data;
    uint64_t time = 0;            // 100-ns steps since 1601-01-01 UTC
};

inline void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

// The data offset and the entry length of an entry: the name and the data
// are each followed by at least one zero byte and rounded to 4 bytes.
inline uint32_t DataOffset(size_t nameLength)
{
    return static_cast<uint32_t>((28 + nameLength + 4) & ~size_t{3});
}

inline uint32_t EntryLength(size_t nameLength, size_t dataSize)
{
    return static_cast<uint32_t>((DataOffset(nameLength) + dataSize + 4) & ~size_t{3});
}

inline void AppendEntry(std::vector<uint8_t>& out, const PackFile& f)
{
    const size_t at = out.size();
    const uint32_t dataOffset = DataOffset(f.name.size());
    const uint32_t length = EntryLength(f.name.size(), f.data.size());
    out.resize(at + length, 0);
    Put32(out, at, length);
    Put32(out, at + 4, static_cast<uint32_t>(f.data.size()));
    Put32(out, at + 8, static_cast<uint32_t>(f.data.size()));
    Put32(out, at + 12, static_cast<uint32_t>(f.time));
    Put32(out, at + 16, static_cast<uint32_t>(f.time >> 32));
    Put16(out, at + 20, dataOffset);
    for (size_t i = 0; i < f.name.size(); ++i)
        out[at + 28 + i] = static_cast<uint8_t>(f.name[i]);
    for (size_t i = 0; i < f.data.size(); ++i)
        out[at + dataOffset + i] = f.data[i];
}

inline std::vector<uint8_t> BuildPack(const std::vector<PackFile>& files)
{
    std::vector<uint8_t> out{'p', 'a', 'c', 'k'};
    for (const PackFile& f : files)
        AppendEntry(out, f);
    out.resize(out.size() + 4, 0xFF);
    return out;
}

} // namespace kvpack
