#pragma once
// A bounded reader of a stored block: every read checks the bytes left and a
// failed read poisons the reader, so that a damaged block fails once, cleanly.
// Every record that comes from a file is read through one of these, limited
// to the record's own bytes.

#include <cstddef>
#include <cstdint>

#include "drawkit/core/Export.h"

class IStr;

class DRAWKIT_API CBlockReader {
public:
    CBlockReader(const uint8_t* data, size_t size) : m_start(data), m_pos(data), m_end(data + size) {}

    bool Ok() const { return m_ok; }
    size_t Left() const { return m_ok ? static_cast<size_t>(m_end - m_pos) : 0; }
    // Bytes read since the start of the block.
    size_t Offset() const { return static_cast<size_t>(m_pos - m_start); }
    // The next byte to read (for a sender that hands the rest on).
    const uint8_t* Pos() const { return m_pos; }

    uint8_t Get8();
    uint16_t Get16();
    uint32_t Get32();
    float GetF32();
    double GetF64();
    // n bytes in place, or null when fewer are left.
    const uint8_t* Bytes(size_t n);
    bool Skip(size_t n) { return Bytes(n) != nullptr || n == 0; }
    // Moves to an offset from the start of the block; beyond its end fails.
    bool Seek(size_t offset);
    // A reader over the next n bytes, which this reader then skips; a failed
    // (empty) reader when fewer are left.
    CBlockReader Sub(size_t n);
    // A text of UTF-16 units up to its 0 unit, as a new string; null when the
    // block ends before the 0 unit.
    IStr* Text();
    // A text of 8-bit characters up to its 0 byte, each byte the character of
    // that code (Latin-1), into `out`; false (out untouched) when the block
    // ends before the 0 byte.
    bool Text8(IStr* out);
    // The same for UTF-16 units.
    bool Text16(IStr* out);
    void Fail() { m_ok = false; }

private:
    const uint8_t* m_start;
    const uint8_t* m_pos;
    const uint8_t* m_end;
    bool m_ok = true;
};
