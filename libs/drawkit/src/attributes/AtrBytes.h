#pragma once
// Field-by-field access to stored attribute records: little-endian integers,
// doubles by their bytes, texts as UTF-16 units with a 0 unit. Reading goes
// through the records' one bounded cursor (CBlockReader), which refuses a
// field that does not fit, so a damaged record can never make a reader look
// past its end.

#include <cstdint>
#include <cstring>

#include <panekit.h>

#include "drawkit/docsvc/CBlockReader.h"

class AtrReader {
public:
    AtrReader(const uint8_t* p, const uint8_t* end) : m_in(p, end > p ? static_cast<size_t>(end - p) : 0) {}

    const uint8_t* Pos() const { return m_in.Pos(); }
    size_t Left() const { return m_in.Left(); }

    bool U8(uint8_t* v) { return Take(m_in.Get8(), v); }
    bool U16(uint16_t* v) { return Take(m_in.Get16(), v); }
    bool U32(uint32_t* v) { return Take(m_in.Get32(), v); }
    bool Double(double* v) { return Take(m_in.GetF64(), v); }
    bool Point(GPOINT3D* v) { return Double(&v->x) && Double(&v->y) && Double(&v->z); }
    bool Skip(size_t n) { return m_in.Skip(n) && m_in.Ok(); }
    // A text whose 0 unit lies inside the bounds; text may be null to skip it.
    bool Text(IStr* text)
    {
        if (m_in.Text16(text))
            return true;
        if (text)
            text->StrClear();
        return false;
    }

private:
    // A field read is given out only when it fit; a failed read leaves the
    // reader failed, so every later field fails too.
    template <typename T>
    bool Take(T value, T* out)
    {
        if (!m_in.Ok())
            return false;
        *out = value;
        return true;
    }

    CBlockReader m_in;
};

// Writers: each puts its field at *cursor and moves the cursor past it.
inline void AtrPutU8(uint8_t** c, uint8_t v)
{
    *(*c)++ = v;
}

inline void AtrPutU16(uint8_t** c, uint16_t v)
{
    for (int i = 0; i < 2; ++i)
        *(*c)++ = static_cast<uint8_t>(v >> (8 * i));
}

inline void AtrPutU32(uint8_t** c, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        *(*c)++ = static_cast<uint8_t>(v >> (8 * i));
}

inline void AtrPutDouble(uint8_t** c, double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        *(*c)++ = static_cast<uint8_t>(bits >> (8 * i));
}

inline void AtrPutPoint(uint8_t** c, const GPOINT3D& p)
{
    AtrPutDouble(c, p.x);
    AtrPutDouble(c, p.y);
    AtrPutDouble(c, p.z);
}
