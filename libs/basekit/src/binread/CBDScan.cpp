/*
 * Reads values from a caller's byte buffer within its bounds, using start, read and end pointers
 * and a failure flag. Every read and forward skip goes through Take, which refuses to pass the
 * end. A refused read answers zero, sets the flag and leaves the position where it was. Backward
 * skips and SetPos are checked against the start as well, and no shown code clears the flag once
 * set. The buffer is referenced, not copied, so it must outlive the reader.
 */
#include "binread/CBDScan.h"

#include "basekit/arrays/IArray.h"

#include <bit>
#include <cstring>
#include <new>

// Little-endian reads copy the bytes straight into the value, which is right only on a
// little-endian host.
static_assert(std::endian::native == std::endian::little,
              "little-endian reads load the bytes as they stand");

// A null data pointer makes all three pointers null, so Remaining is 0 and every read fails.
CBDScan::CBDScan(const uint8_t* data, size_t length)
    : m_start(data), m_pos(data), m_end(data ? data + length : data)
{
}

void CBDScan::Release()
{
    delete this;
}

const uint8_t* CBDScan::GetPos()
{
    return m_pos;
}

void CBDScan::SetPos(const uint8_t* pos)
{
    // Compared as addresses: a pointer from another buffer must not be taken.
    auto p = reinterpret_cast<uintptr_t>(pos);
    // The end itself is accepted and leaves zero bytes to read.
    if (p < reinterpret_cast<uintptr_t>(m_start) || p > reinterpret_cast<uintptr_t>(m_end)) {
        m_failed = true;
        return;
    }
    m_pos = pos;
}

void CBDScan::Skip(int32_t n)
{
    if (n >= 0) {
        Take(static_cast<size_t>(n));
        return;
    }
    // The negation is done in 64 bits, so INT32_MIN does not overflow. For example, n = -4 at
    // offset 2 fails and leaves the position.
    size_t back = static_cast<size_t>(-static_cast<int64_t>(n));
    if (back > static_cast<size_t>(m_pos - m_start)) {
        m_failed = true;
        return;
    }
    m_pos -= back;
}

const uint8_t* CBDScan::Take(size_t n)
{
    // The check compares against the bytes left instead of forming m_pos + n, so a huge n cannot
    // wrap the pointer.
    if (n > static_cast<size_t>(m_end - m_pos)) {
        m_failed = true;
        return nullptr;
    }
    const uint8_t* at = m_pos;
    m_pos += n;
    return at;
}

template <class T>
T CBDScan::ReadLE()
{
    T v{};
    if (const uint8_t* at = Take(sizeof(T)))
        std::memcpy(&v, at, sizeof(T));   // unaligned load
    return v;
}

template <class T>
T CBDScan::ReadBE()
{
    // The bytes go last first into a scratch area that is then read as a
    // little-endian value.
    T v{};
    const uint8_t* at = Take(sizeof(T));
    if (!at)
        return v;
    uint8_t scratch[sizeof(T)];
    // For example, bytes 12 34 become scratch 34 12, which reads as 0x1234.
    for (size_t i = 0; i < sizeof(T); ++i)
        scratch[i] = at[sizeof(T) - 1 - i];
    std::memcpy(&v, scratch, sizeof(T));
    return v;
}

int8_t CBDScan::GetInt8() { return ReadLE<int8_t>(); }
uint8_t CBDScan::GetUInt8() { return ReadLE<uint8_t>(); }
int16_t CBDScan::GetInt16() { return ReadLE<int16_t>(); }
uint16_t CBDScan::GetUInt16() { return ReadLE<uint16_t>(); }
int32_t CBDScan::GetInt32() { return ReadLE<int32_t>(); }
uint32_t CBDScan::GetUInt32() { return ReadLE<uint32_t>(); }
int64_t CBDScan::GetInt64() { return ReadLE<int64_t>(); }
uint64_t CBDScan::GetUInt64() { return ReadLE<uint64_t>(); }
float CBDScan::GetFloat() { return ReadLE<float>(); }
double CBDScan::GetDouble() { return ReadLE<double>(); }
int16_t CBDScan::GetInt16BE() { return ReadBE<int16_t>(); }
uint16_t CBDScan::GetUInt16BE() { return ReadBE<uint16_t>(); }
int32_t CBDScan::GetInt32BE() { return ReadBE<int32_t>(); }
uint32_t CBDScan::GetUInt32BE() { return ReadBE<uint32_t>(); }
int64_t CBDScan::GetInt64BE() { return ReadBE<int64_t>(); }
uint64_t CBDScan::GetUInt64BE() { return ReadBE<uint64_t>(); }
float CBDScan::GetFloatBE() { return ReadBE<float>(); }
double CBDScan::GetDoubleBE() { return ReadBE<double>(); }

bool CBDScan::Failed()
{
    return m_failed;
}

size_t CBDScan::Remaining()
{
    return static_cast<size_t>(m_end - m_pos);
}

IBDScan* MakeBDScan(const void* data, size_t length)
{
    // No data means nothing to read, whatever length says.
    if (!data)
        length = 0;
    // A failed allocation answers null rather than throwing.
    return new (std::nothrow) CBDScan(static_cast<const uint8_t*>(data), length);
}

IBDScan* MakeBDScan(IArray* array)
{
    if (!array)
        return nullptr;
    return MakeBDScan(array->ArrayData(), array->ArrayByteSize());
}
