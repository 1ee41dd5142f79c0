#pragma once
// The console: standard output and input, UTF-8 on the wire.

#include <cstdint>
#include <string>
#include <string_view>

namespace hk {

void ConsoleWrite(std::string_view utf8);
// One character (a code point) read without waiting for Enter when input is
// a terminal; echoed when asked. -1 at the end of input.
int32_t ConsoleReadChar(bool echo);
// One line without its line end; false at the end of input with nothing read.
bool ConsoleReadLine(std::string* line);

} // namespace hk
