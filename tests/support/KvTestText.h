#pragma once
// Small conversions and file helpers for tests that compare wide texts with
// ASCII expectations and prepare files on disk.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// ASCII to UTF-16 and back; the tests' texts and paths are ASCII.
inline std::u16string KvWide(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

inline std::string KvNarrow(const char16_t* s)
{
    std::string out;
    for (; s && *s; ++s)
        out += static_cast<char>(*s);
    return out;
}

inline std::string KvReadBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the bytes as the whole file, making its folders first.
inline void KvWriteBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}
