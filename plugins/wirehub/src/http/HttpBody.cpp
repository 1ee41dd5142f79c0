/*
 * Keeps a body in one block from the system allocator, tracked by size and capacity, so that Take
 * can hand the block over whole. Space and Commit let a reader write in place, while Append
 * copies.
 */
#include "http/HttpBody.h"

#include <cstring>

#include <basekit.h>

namespace {

constexpr size_t kFirstBlock = 16 * 1024;

} // namespace

HttpBody::~HttpBody() { Clear(); }

bool HttpBody::Reserve(size_t n)
{
    if (n <= m_capacity)
        return true;
    // On failure, m_data and m_capacity are left untouched.
    void* grown = m_data ? SysRealloc(m_data, n) : SysAlloc(n);
    if (!grown)
        return false;
    m_data = static_cast<char*>(grown);
    m_capacity = n;
    return true;
}

char* HttpBody::Space(size_t min)
{
    if (m_capacity - m_size >= min)
        return m_data + m_size;
    // Growth starts at kFirstBlock and doubles. With size and capacity both at 20 KiB and 30 KiB
    // more wanted, want goes 20 KiB, 40 KiB, then 80 KiB.
    size_t want = m_capacity < kFirstBlock ? kFirstBlock : m_capacity;
    while (want - m_size < min)
        want *= 2;
    return Reserve(want) ? m_data + m_size : nullptr;
}

// n is clamped so the size never passes the capacity.
void HttpBody::Commit(size_t n) { m_size += n <= m_capacity - m_size ? n : m_capacity - m_size; }

bool HttpBody::Append(std::string_view bytes)
{
    if (bytes.empty())
        return true;
    char* at = Space(bytes.size());
    if (!at)
        return false;
    std::memcpy(at, bytes.data(), bytes.size());
    m_size += bytes.size();
    return true;
}

void HttpBody::Truncate(size_t n)
{
    if (n < m_size)
        m_size = n;
}

void HttpBody::Clear()
{
    if (m_data)
        SysFree(m_data);
    m_data = nullptr;
    m_size = m_capacity = 0;
}

// After Take the body no longer owns the block. An empty body hands out null and keeps any block
// it has.
uint8_t* HttpBody::Take()
{
    if (m_size == 0)
        return nullptr;
    auto* bytes = reinterpret_cast<uint8_t*>(m_data);
    m_data = nullptr;
    m_size = m_capacity = 0;
    return bytes;
}
