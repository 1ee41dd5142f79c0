#pragma once
// Builds a stored block in memory from the system object, field by field in
// little-endian order. The block starts at 1 MB and grows, before a piece that
// does not fit, by the piece's size rounded up to whole megabytes. Every
// record that crosses a file is written through one of these.

#include <cstddef>
#include <cstdint>

#include "drawkit/core/Export.h"

class IStr;

// Reads a 32-bit field of a stored block, least significant byte first.
inline uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

class DRAWKIT_API CBlockWriter {
public:
    CBlockWriter();
    // A block that starts with room for `initial` bytes: a record whose size
    // is known takes no more.
    explicit CBlockWriter(size_t initial);
    ~CBlockWriter();
    CBlockWriter(const CBlockWriter&) = delete;
    CBlockWriter& operator=(const CBlockWriter&) = delete;

    // False once the block could not be made or grown.
    bool Ok() const { return m_data != nullptr && !m_failed; }
    size_t Used() const { return m_used; }
    // The bytes written so far (valid until the next write).
    const uint8_t* Data() const { return m_data; }

    // Makes sure `bytes` more fit, growing the block when they do not.
    bool Room(size_t bytes);
    void Put8(uint8_t v);
    void Put16(uint16_t v);
    void Put32(uint32_t v);
    void PutF32(float v);
    void PutF64(double v);
    void PutBytes(const void* p, size_t n);
    // The text's UTF-16 units and a 0 unit; a null string writes the 0 unit only.
    void PutText(IStr* s);
    // The text as 8-bit characters and a 0 byte: each unit up to U+00FF is
    // its own byte (Latin-1), every other unit becomes '?'; a null string
    // writes the 0 byte only.
    void PutText8(IStr* s);
    // Room for n bytes that the caller fills in place; the cursor moves past them.
    uint8_t* Reserve(size_t n);
    // Writes a 32-bit value at an offset already written.
    void Patch32(size_t offset, uint32_t v);

    // Gives the block up to the caller (memory from the system object).
    uint8_t* Detach();

    static size_t TextBytes(IStr* s);
    static size_t Text8Bytes(IStr* s);

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_used = 0;
    bool m_failed = false;
};

// Frees a block made by CBlockWriter.
DRAWKIT_API void FreeBlock(uint8_t* block);
