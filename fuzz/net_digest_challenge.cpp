// The Digest challenge reader on an arbitrary reply header, and the answer
// made to what it read: the Authorization line never holds a line end or
// another control, whatever the server sent.
//
// Input: the header's bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCore.h"
#include "http/DigestAuth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view header(reinterpret_cast<const char*>(data), size);
    const digestauth::Challenge c = digestauth::Read(header);
    const std::string line = digestauth::Answer(c, "user", "pass", "GET", "/a?b", 1, "0123456789abcdef");
    for (unsigned char ch : line)
        FuzzCheck(ch >= 0x20 && ch != 0x7F);
    FuzzCheck(line.rfind("Authorization: Digest username=\"user\"", 0) == 0);
    return 0;
}
