#pragma once
// Reading the replies of mail servers from the bytes received so far:
// where an SMTP reply (one line, or "250-" lines up to the final one) or a
// POP3 status line or multi-line answer ends, the reply's code, and the
// dot-stuffing of a retrieved message undone. Pure functions of the bytes,
// so that any split of the stream reads the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mailreply {

// The length of the complete SMTP reply at the start of buf (its final
// line included), or 0 while more bytes are needed. A line is final unless
// it is three digits followed by "-".
size_t SmtpEnd(std::string_view buf);
// The reply's leading number, 0 when it has none (at most three digits).
int32_t SmtpCode(std::string_view reply);
// True when an EHLO answer lists the keyword (case-blind) as one of its
// lines' first words, such as "STARTTLS" or "AUTH"; the rest of that line
// is stored in rest when given.
bool SmtpHas(std::string_view reply, std::string_view keyword, std::string* rest = nullptr);
// The length of the POP3 status line at the start of buf, its line end
// included, or 0 while more bytes are needed.
size_t Pop3LineEnd(std::string_view buf);
// The length of a complete multi-line POP3 answer (status line, lines,
// "." line), or 0 while more bytes are needed.
size_t Pop3MultiEnd(std::string_view buf);
// The message of a complete multi-line answer: the status line and the
// final "." line dropped, and the dot that stuffs a line removed.
std::string Pop3Message(std::string_view answer);
// The message count of a positive STAT reply ("+OK 2 320"); false when it
// has none or it is larger than bound.
bool Pop3Count(std::string_view reply, uint32_t bound, uint32_t* count);

} // namespace mailreply
