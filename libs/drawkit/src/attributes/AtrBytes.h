#pragma once
// Field-by-field access to stored attribute records: little-endian integers,
// doubles by their bytes, texts as UTF-16 units with a 0 unit. Reading goes
// through a bounded cursor that refuses a field which does not fit, so a
// damaged record can never make a reader look past its end.

#include <cstdint>
#include <cstring>

#include <panekit.h>

class AtrReader {
public:
    AtrReader(const uint8_t* p, const uint8_t* end) : m_p(p), m_end(end) {}

    const uint8_t* Pos() const { return m_p; }
    size_t Left() const { return static_cast<size_t>(m_end - m_p); }

    bool U8(uint8_t* v)
    {
        if (Left() < 1)
            return false;
        *v = *m_p++;
        return true;
    }
    bool U16(uint16_t* v)
    {
        if (Left() < 2)
            return false;
        *v = static_cast<uint16_t>(m_p[0] | (m_p[1] << 8));
        m_p += 2;
        return true;
    }
    bool U32(uint32_t* v)
    {
        if (Left() < 4)
            return false;
        *v = uint32_t{m_p[0]} | (uint32_t{m_p[1]} << 8) | (uint32_t{m_p[2]} << 16) | (uint32_t{m_p[3]} << 24);
        m_p += 4;
        return true;
    }
    bool Double(double* v)
    {
        if (Left() < sizeof(double))
            return false;
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | m_p[i];
        std::memcpy(v, &bits, sizeof bits);
        m_p += sizeof(double);
        return true;
    }
    bool Point(GPOINT3D* v) { return Double(&v->x) && Double(&v->y) && Double(&v->z); }
    bool Skip(size_t n)
    {
        if (Left() < n)
            return false;
        m_p += n;
        return true;
    }
    // A text whose 0 unit lies inside the bounds; text may be null to skip it.
    bool Text(IStr* text)
    {
        auto* p = const_cast<uint8_t*>(m_p);
        if (!CDbObject::LoadText(&p, text, m_end))
            return false;
        m_p = p;
        return true;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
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
