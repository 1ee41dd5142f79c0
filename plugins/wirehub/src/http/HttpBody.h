#pragma once
// A reply's body as it arrives, in one block of the system object's memory,
// so that the finished body becomes a byte array's own buffer without a copy
// (MakeArray takes such a block over). Room for a length the header gives is
// made once; a body of unknown length grows by doubling.

#include <cstddef>
#include <cstdint>
#include <string_view>

class HttpBody {
public:
    HttpBody() = default;
    ~HttpBody();
    HttpBody(const HttpBody&) = delete;
    HttpBody& operator=(const HttpBody&) = delete;

    // Room for n bytes in all; false when the memory is not there.
    bool Reserve(size_t n);
    // At least min free bytes at the end: where they start, or null when
    // the memory is not there. Commit says how many were filled.
    char* Space(size_t min);
    void Commit(size_t n);
    bool Append(std::string_view bytes);
    // Drops the bytes from n on.
    void Truncate(size_t n);
    // Gives the block back.
    void Clear();

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string_view View() const { return {m_data, m_size}; }

    // The block with the bytes, handed over to the caller (who frees it
    // through the system object or gives it to MakeArray); the body is
    // empty after. Null when it holds nothing.
    uint8_t* Take();

private:
    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
