#pragma once
// Builds a stored block in memory from the system object, field by field in
// little-endian order. The block starts at 1 MB and grows, before a piece that
// does not fit, by the piece's size rounded up to whole megabytes.

#include <cstddef>
#include <cstdint>

class IStr;

// Reads a 32-bit field of a stored block, least significant byte first.
inline uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

class CBlockWriter {
public:
    CBlockWriter();
    ~CBlockWriter();
    CBlockWriter(const CBlockWriter&) = delete;
    CBlockWriter& operator=(const CBlockWriter&) = delete;

    // False once the block could not be made or grown.
    bool Ok() const { return m_data != nullptr && !m_failed; }
    size_t Used() const { return m_used; }

    // Makes sure `bytes` more fit, growing the block when they do not.
    bool Room(size_t bytes);
    void Put16(uint16_t v);
    void Put32(uint32_t v);
    void PutBytes(const void* p, size_t n);
    // The text's UTF-16 units and a 0 unit; a null string writes the 0 unit only.
    void PutText(IStr* s);
    // Room for n bytes that the caller fills in place; the cursor moves past them.
    uint8_t* Reserve(size_t n);
    // Writes a 32-bit value at an offset already written.
    void Patch32(size_t offset, uint32_t v);

    // Gives the block up to the caller (memory from the system object).
    uint8_t* Detach();

    static size_t TextBytes(IStr* s);

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_used = 0;
    bool m_failed = false;
};

// A bounded reader of a stored block: every read checks the bytes left and a
// failed read poisons the reader, so that a damaged block fails once, cleanly.
class CBlockReader {
public:
    CBlockReader(const uint8_t* data, size_t size) : m_pos(data), m_end(data + size) {}

    bool Ok() const { return m_ok; }
    size_t Left() const { return m_ok ? static_cast<size_t>(m_end - m_pos) : 0; }

    uint16_t Get16();
    uint32_t Get32();
    // n bytes in place, or null when fewer are left.
    const uint8_t* Bytes(size_t n);
    // A text of UTF-16 units up to its 0 unit, as a new string; null when the
    // block ends before the 0 unit.
    IStr* Text();
    void Fail() { m_ok = false; }

private:
    const uint8_t* m_pos;
    const uint8_t* m_end;
    bool m_ok = true;
};

// Frees a block made by CBlockWriter.
void FreeBlock(uint8_t* block);
