/*
 * Reads little-endian fields and zero-ended texts from a bounded block. Every read goes through
 * Bytes, the one bounds check, and its first failure clears m_ok for good, so later reads give 0
 * or null without touching memory and a caller can test Ok once at the end.
 */
#include "drawkit/docsvc/CBlockReader.h"

#include <bit>
#include <string>

#include "basekit/strings/IStr.h"

const uint8_t* CBlockReader::Bytes(size_t n)
{
    // The poison test comes first, and n is compared with what is left rather than added to m_pos,
    // so a huge n cannot wrap past the end.
    if (!m_ok || static_cast<size_t>(m_end - m_pos) < n) {
        m_ok = false;
        return nullptr;
    }
    const uint8_t* p = m_pos;
    m_pos += n;
    return p;
}

bool CBlockReader::Seek(size_t offset)
{
    // An offset equal to the block's size is allowed and leaves nothing to read.
    if (!m_ok || offset > static_cast<size_t>(m_end - m_start)) {
        m_ok = false;
        return false;
    }
    m_pos = m_start + offset;
    return true;
}

CBlockReader CBlockReader::Sub(size_t n)
{
    const uint8_t* p = Bytes(n);
    if (!p) {
        // A slice that does not fit is an empty, already failed reader, and this reader has failed
        // too.
        CBlockReader failed(m_pos, 0);
        failed.Fail();
        return failed;
    }
    return CBlockReader(p, n);
}

uint8_t CBlockReader::Get8()
{
    const uint8_t* p = Bytes(1);
    return p ? p[0] : 0;
}

uint16_t CBlockReader::Get16()
{
    const uint8_t* p = Bytes(2);
    // Bytes 0x34, 0x12 give 0x1234.
    return p ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : 0;
}

uint32_t CBlockReader::Get32()
{
    const uint8_t* p = Bytes(4);
    if (!p)
        return 0;
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

float CBlockReader::GetF32()
{
    return std::bit_cast<float>(Get32());
}

double CBlockReader::GetF64()
{
    uint64_t low = Get32();
    uint64_t high = Get32();
    return std::bit_cast<double>(low | (high << 32));
}

IStr* CBlockReader::Text()
{
    std::u16string units;
    for (;;) {
        const uint8_t* p = Bytes(2);
        if (!p)
            return nullptr;
        char16_t c = static_cast<char16_t>(p[0] | (p[1] << 8));
        if (c == 0)
            break;
        units.push_back(c);
    }
    return MakeStr(units.c_str());
}

bool CBlockReader::Text16(IStr* out)
{
    IStr* text = Text();
    if (!text)
        return false;
    if (out)
        out->StrSetStr(text);
    text->Release();
    return true;
}

bool CBlockReader::Text8(IStr* out)
{
    std::u16string units;
    for (;;) {
        const uint8_t* p = Bytes(1);
        if (!p)
            return false;
        if (*p == 0)
            break;
        units.push_back(static_cast<char16_t>(*p));
    }
    if (out)
        out->StrSet(units.c_str());
    return true;
}
