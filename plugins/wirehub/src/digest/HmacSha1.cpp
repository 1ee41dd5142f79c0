/*
 * Computes HMAC-SHA-1 with two Sha1 passes: the inner one over the 0x36-padded key and then the
 * message, the outer one over the 0x5C-padded key and then the inner digest.
 */
#include "digest/HmacSha1.h"

#include <cstring>

#include "digest/Sha1.h"

std::array<uint8_t, 20> HmacSha1(const void* key, size_t keyLen, const void* msg, size_t msgLen)
{
    // Keys longer than 64 bytes are hashed to 20 bytes first; shorter and empty keys are
    // zero-padded to 64.
    uint8_t k[64] = {};
    if (keyLen > 64) {
        Sha1 h;
        h.Update(key, keyLen);
        const auto d = h.Final();
        std::memcpy(k, d.data(), d.size());
    } else if (keyLen) {
        std::memcpy(k, key, keyLen);
    }
    uint8_t pad[64];
    for (int i = 0; i < 64; ++i)
        pad[i] = k[i] ^ 0x36;
    Sha1 inner;
    inner.Update(pad, 64);
    inner.Update(msg, msgLen);
    const auto in = inner.Final();
    for (int i = 0; i < 64; ++i)
        pad[i] = k[i] ^ 0x5C;
    Sha1 outer;
    outer.Update(pad, 64);
    outer.Update(in.data(), in.size());
    return outer.Final();
}
