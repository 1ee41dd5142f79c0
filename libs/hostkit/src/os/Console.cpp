/*
 * Writes UTF-8 text to standard output and reads standard input one byte at a time, either as a
 * whole line or as one decoded character. ConsoleReadChar takes a terminal out of line mode and
 * echo for that single read, restores the saved settings, then echoes the raw bytes itself when
 * asked. Reads interrupted by signals are retried, and end of input or an error reads as no data.
 */
#include "hostkit/Console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace hk {

namespace {

bool ReadByte(unsigned char* b)
{
    for (;;) {
        ssize_t n = ::read(STDIN_FILENO, b, 1);
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}

// Reads the rest of a UTF-8 sequence; a broken one answers U+FFFD.
int32_t DecodeFrom(unsigned char lead, std::string* raw)
{
    raw->assign(1, static_cast<char>(lead));
    // The lead byte's high bits give the number of continuation bytes: 0xC3 gives one, 0xE2 two; a
    // continuation byte or 0xF8 and above gives -1.
    int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0)
        return 0xFFFD;
    int32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    for (int i = 0; i < extra; ++i) {
        unsigned char b;
        if (!ReadByte(&b) || (b & 0xC0) != 0x80)
            return 0xFFFD;
        *raw += static_cast<char>(b);
        // Each continuation byte adds six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        c = (c << 6) | (b & 0x3F);
    }
    return c;
}

} // namespace

void ConsoleWrite(std::string_view utf8)
{
    size_t done = 0;
    while (done < utf8.size()) {
        ssize_t n = ::write(STDOUT_FILENO, utf8.data() + done, utf8.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

int32_t ConsoleReadChar(bool echo)
{
    termios saved;
    const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        // VMIN 1 with VTIME 0 makes the read wait until exactly one byte is available.
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    unsigned char lead;
    int32_t c = -1;
    std::string rawText;
    if (ReadByte(&lead))
        c = DecodeFrom(lead, &rawText);
    if (tty)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // Echo comes after the terminal is restored, and only when a byte was read, so end of input
    // echoes nothing.
    if (c >= 0 && echo)
        ConsoleWrite(rawText);
    return c;
}

bool ConsoleReadLine(std::string* line)
{
    line->clear();
    unsigned char b;
    bool any = false;
    while (ReadByte(&b)) {
        any = true;
        if (b == '\n')
            break;
        line->push_back(static_cast<char>(b));
    }
    // A carriage return before the newline is dropped, so CRLF lines read like LF ones.
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    // True when any byte was read, so an empty line still counts while end of input at the start
    // does not.
    return any;
}

} // namespace hk
