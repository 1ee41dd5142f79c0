#pragma once
// Text in the blocks the clipboard and drops hand over.

#include <cstdint>
#include <string_view>
#include <vector>

// The block of a wide-text slot: the text in UTF-16, little-endian, with
// its terminating zero.
inline std::vector<uint8_t> WideTextBlock(std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}
