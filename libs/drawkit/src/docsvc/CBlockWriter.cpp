/*
 * Builds a little-endian block in memory taken from the system object. Room is the one place that
 * grows the buffer and every Put reserves through it; once an allocation fails or the block would
 * pass the 32-bit size limit, m_failed sticks, later writes do nothing and the caller checks Ok
 * after the whole sequence. Detach hands the buffer over, leaving the writer empty and not Ok, and
 * FreeBlock releases it.
 */
#include "drawkit/docsvc/CBlockWriter.h"

#include <bit>
#include <cstring>

#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"

namespace {

constexpr size_t kBlockStep = 1048576;   // blocks start at and grow in whole megabytes
// The size word of a block is 32-bit: a table that does not fit it cannot be packed.
constexpr size_t kMaxBlock = UINT32_MAX;

size_t RoundToStep(size_t n)
{
    // Rounds up to whole megabytes: 1 byte gives 1048576, 1048577 gives 2097152.
    return (n + kBlockStep - 1) / kBlockStep * kBlockStep;
}

} // namespace

CBlockWriter::CBlockWriter() : m_data(static_cast<uint8_t*>(SysAlloc(kBlockStep)))
{
    if (m_data)
        m_size = kBlockStep;
}

CBlockWriter::CBlockWriter(size_t initial)
    : m_data(initial <= kMaxBlock ? static_cast<uint8_t*>(SysAlloc(initial == 0 ? 1 : initial)) : nullptr)
{
    if (m_data)
        m_size = initial == 0 ? 1 : initial;
}

CBlockWriter::~CBlockWriter()
{
    FreeBlock(m_data);
}

bool CBlockWriter::Room(size_t bytes)
{
    if (!Ok())
        return false;
    if (m_size - m_used >= bytes)
        return true;
    // Grows by the request rounded to megabytes, not by the shortfall: a full 1 MB block asked for
    // 10 more bytes becomes 2 MB.
    size_t grown = m_size + RoundToStep(bytes);
    auto* p = grown > kMaxBlock ? nullptr : static_cast<uint8_t*>(SysRealloc(m_data, grown));
    if (!p) {
        m_failed = true;
        return false;
    }
    m_data = p;
    m_size = grown;
    return true;
}

uint8_t* CBlockWriter::Reserve(size_t n)
{
    if (!Room(n))
        return nullptr;
    uint8_t* p = m_data + m_used;
    m_used += n;
    return p;
}

void CBlockWriter::Put8(uint8_t v)
{
    if (uint8_t* p = Reserve(1))
        p[0] = v;
}

void CBlockWriter::Put16(uint16_t v)
{
    if (uint8_t* p = Reserve(2)) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
}

void CBlockWriter::Put32(uint32_t v)
{
    if (uint8_t* p = Reserve(4))
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void CBlockWriter::PutF32(float v)
{
    Put32(std::bit_cast<uint32_t>(v));
}

void CBlockWriter::PutF64(double v)
{
    uint64_t bits = std::bit_cast<uint64_t>(v);
    Put32(static_cast<uint32_t>(bits));
    Put32(static_cast<uint32_t>(bits >> 32));
}

void CBlockWriter::PutBytes(const void* src, size_t n)
{
    if (uint8_t* p = Reserve(n); p && n)
        std::memcpy(p, src, n);
}

size_t CBlockWriter::TextBytes(IStr* s)
{
    return (s ? size_t{s->StrLength()} : 0) * 2 + 2;
}

void CBlockWriter::PutText(IStr* s)
{
    uint32_t n = s ? s->StrLength() : 0;
    const char16_t* t = s ? s->StrText() : nullptr;
    // Room for the whole text and its 0 unit is made first, so a failed growth writes none of it.
    if (!Room(size_t{n} * 2 + 2))
        return;
    for (uint32_t i = 0; i < n; ++i)
        Put16(t[i]);
    Put16(0);
}

size_t CBlockWriter::Text8Bytes(IStr* s)
{
    return (s ? size_t{s->StrLength()} : 0) + 1;
}

void CBlockWriter::PutText8(IStr* s)
{
    uint32_t n = s ? s->StrLength() : 0;
    const char16_t* t = s ? s->StrText() : nullptr;
    uint8_t* p = Reserve(size_t{n} + 1);
    if (!p)
        return;
    // A unit above 0xFF does not fit a byte and is written as '?'.
    for (uint32_t i = 0; i < n; ++i)
        p[i] = t[i] <= 0xFF ? static_cast<uint8_t>(t[i]) : uint8_t{'?'};
    p[n] = 0;
}

void CBlockWriter::Patch32(size_t offset, uint32_t v)
{
    if (m_data && offset + 4 <= m_used)
        for (int i = 0; i < 4; ++i)
            m_data[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint8_t* CBlockWriter::Detach()
{
    uint8_t* p = m_data;
    m_data = nullptr;
    m_size = m_used = 0;
    return p;
}

void FreeBlock(uint8_t* block)
{
    if (block)
        SysFree(block);
}
