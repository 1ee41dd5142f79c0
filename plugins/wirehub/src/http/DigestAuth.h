#pragma once
// The answer to a Digest challenge: the challenge's values read from a
// 401 reply's header, the client nonce drawn fresh for each answer, and
// the Authorization line. A challenge with qop "auth" gets the answer with
// nc and cnonce; one without qop gets the older form without them.

#include <cstdint>
#include <string>
#include <string_view>

namespace digestauth {

struct Challenge {
    std::string realm, nonce, opaque;
    bool qopAuth = false;   // the server offered qop "auth"
    bool digest = false;    // the challenge is a Digest one at all
};

// The first Digest challenge of a header; digest false when none.
Challenge Read(std::string_view header);

// Where client nonces come from: 8 random bytes into out; the default reads
// the kernel's random source. Tests put their own in.
using NonceSource = void (*)(uint8_t out[8]);
void SetNonceSource(NonceSource source);
std::string NewClientNonce();   // 16 lower-case hex digits

// The line "Authorization: Digest ..." without a line end. uri is the
// request target as sent, query included; nc counts the answers made on
// one request from 1.
std::string Answer(const Challenge& c, std::string_view user, std::string_view password, std::string_view method,
                   std::string_view uri, uint32_t nc, const std::string& cnonce);

std::string Md5Hex(std::string_view bytes);

} // namespace digestauth
