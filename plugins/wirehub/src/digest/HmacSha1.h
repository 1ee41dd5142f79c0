#pragma once
// HMAC with SHA-1 and its 64-byte block (RFC 2104).

#include <array>
#include <cstddef>
#include <cstdint>

std::array<uint8_t, 20> HmacSha1(const void* key, size_t keyLen, const void* msg, size_t msgLen);
