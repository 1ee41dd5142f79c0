/*
 * Finds where mail server replies end and reads their parts, working only on the bytes passed in,
 * with no state kept between calls. MailConn calls SmtpEnd, Pop3LineEnd and Pop3MultiEnd
 * repeatedly on its growing buffer until one returns a nonzero length. The complete reply is then
 * given to SmtpCode, SmtpHas, Pop3Count or Pop3Message. Line ends are found at LF, and a CR before
 * the LF is tolerated.
 */
#include "mail/MailReply.h"

#include "basekit/strings/NoCase.h"

namespace mailreply {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

size_t SmtpEnd(std::string_view buf)
{
    size_t at = 0;
    while (at < buf.size()) {
        const size_t eol = buf.find('\n', at);
        if (eol == std::string_view::npos)
            return 0;
        const std::string_view line = buf.substr(at, eol - at);
        // Example: "250-SIZE\r\n250 OK\r\n" continues after the first line and ends after the
        // second, so the result is 18. A line such as "250" with no fourth character is final.
        const bool more = line.size() >= 4 && Digit(line[0]) && Digit(line[1]) && Digit(line[2]) && line[3] == '-';
        at = eol + 1;
        if (!more)
            return at;
    }
    return 0;
}

int32_t SmtpCode(std::string_view reply)
{
    int32_t code = 0;
    // Example: "354 go" gives 354, "5x" gives 5, and text that starts with no digit gives 0.
    for (size_t i = 0; i < reply.size() && i < 3 && Digit(reply[i]); ++i)
        code = code * 10 + (reply[i] - '0');
    return code;
}

bool SmtpHas(std::string_view reply, std::string_view keyword, std::string* rest)
{
    size_t at = 0;
    while (at < reply.size()) {
        size_t eol = reply.find('\n', at);
        if (eol == std::string_view::npos)
            eol = reply.size();
        std::string_view line = reply.substr(at, eol - at);
        at = eol + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A line shorter than four characters has no word after its code and is skipped.
        if (line.size() < 4)
            continue;
        // This drops the code and the separator after it, "250-" or "250 ".
        line.remove_prefix(4);
        // The word ends at a blank or at "=", so "AUTH PLAIN LOGIN" and "AUTH=PLAIN" both match
        // AUTH. Their rest is "PLAIN LOGIN" and "PLAIN".
        size_t end = line.find_first_of(" =");
        const std::string_view word = line.substr(0, end);
        if (!kvtext::EqualNoCase(word, keyword))
            continue;
        if (rest)
            *rest = end == std::string_view::npos ? std::string() : std::string(line.substr(end + 1));
        return true;
    }
    return false;
}

size_t Pop3LineEnd(std::string_view buf)
{
    const size_t eol = buf.find('\n');
    return eol == std::string_view::npos ? 0 : eol + 1;
}

size_t Pop3MultiEnd(std::string_view buf)
{
    // The status line, then lines until one that is a single ".".
    size_t at = Pop3LineEnd(buf);
    if (at == 0)
        return 0;
    for (;;) {
        // The walk starts after the status line, so the status line itself is never taken for the
        // closing dot.
        const size_t eol = buf.find('\n', at);
        if (eol == std::string_view::npos)
            return 0;
        std::string_view line = buf.substr(at, eol - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        at = eol + 1;
        if (line == ".")
            return at;
    }
}

// Line ends are kept as the server sent them. A stuffed line "..x\r\n" comes out as ".x\r\n". An
// answer with no complete status line gives an empty string.
std::string Pop3Message(std::string_view answer)
{
    std::string out;
    size_t at = Pop3LineEnd(answer);
    if (at == 0)
        return out;
    out.reserve(answer.size() - at);
    while (at < answer.size()) {
        size_t eol = answer.find('\n', at);
        const size_t next = eol == std::string_view::npos ? answer.size() : eol + 1;
        std::string_view line = answer.substr(at, next - at);
        at = next;
        std::string_view bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r'))
            bare.remove_suffix(1);
        if (bare == ".")
            break;
        // Every line the server began with "." got a second one.
        if (!line.empty() && line[0] == '.')
            line.remove_prefix(1);
        out.append(line);
    }
    return out;
}

bool Pop3Count(std::string_view reply, uint32_t bound, uint32_t* count)
{
    const size_t blank = reply.find(' ');
    if (reply.empty() || reply[0] != '+' || blank == std::string_view::npos)
        return false;
    size_t i = blank + 1;
    uint64_t n = 0;
    size_t digits = 0;
    // The loop stops once n passes bound, so n cannot overflow. Example: "+OK 2 320" with bound
    // 100 gives 2. "+OK" with no blank, "-ERR 2", or a count of 101 give false.
    while (i < reply.size() && Digit(reply[i]) && n <= bound) {
        n = n * 10 + uint64_t(reply[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0 || n > bound)
        return false;
    *count = uint32_t(n);
    return true;
}

} // namespace mailreply
