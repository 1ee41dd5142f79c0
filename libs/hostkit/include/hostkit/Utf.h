#pragma once
// Text at the edge to the platform: the framework's UTF-16 and the UTF-8 that
// file names, the environment and the console use. Broken input (a lone
// surrogate, a bad byte sequence) becomes U+FFFD; nothing reads past the end.

#include <string>
#include <string_view>

namespace hk {

std::string Utf16ToUtf8(std::u16string_view text);
std::string Utf16ToUtf8(const char16_t* text);   // null gives ""
std::u16string Utf8ToUtf16(std::string_view text);

} // namespace hk
