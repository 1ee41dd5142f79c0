#pragma once
// The texts of a mail message: quoted-printable, encoded words for a
// subject, Base64 in lines, header fields found by their whole name, and
// the safe forms of header values and file names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mimetext {

std::string Utf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);
// Bytes widened one to one.
std::u16string Widen(std::string_view s);

// UTF-8 text as quoted-printable: line ends as CR LF, lines at most 76
// characters with soft breaks, "=" and bytes beyond ASCII encoded.
std::string QuotedPrintable(std::string_view utf8);
std::string FromQuotedPrintable(std::string_view text);
// A subject as it may stand in a header: as it is when all ASCII, else one
// or more encoded words of UTF-8 in Base64.
std::string HeaderWord(std::u16string_view text);
// A received header value (its bytes widened one to one) with its encoded
// words ("=?charset?B?...?=", "=?charset?Q?...?=") decoded: UTF-8, Latin-1
// and ASCII; the blanks between two encoded words dropped. A word that does
// not decode, names another character set or runs past 256 characters stays
// as it came, and so does a whole value beyond 64 KiB.
std::u16string DecodedWords(std::u16string_view value);
// A header value with every CR and LF turned into a blank.
std::u16string OneLine(std::u16string_view value);
// Lines that begin with "." get a second one, so that a line of a single
// "." cannot end the mail server's data early.
std::string DotStuffed(std::string_view text);
// Base64 in lines of 72 characters, each ended by CR LF.
std::string Base64Lines(const void* bytes, size_t n);
// Bytes from Base64 text, blanks and line ends skipped; nullopt when it
// holds anything else.
std::optional<std::string> FromBase64(std::u16string_view text);

// The value of the first header field whose whole name (case-blind) is
// name, its folded lines joined; nullopt when there is none.
std::optional<std::u16string> Field(std::u16string_view header, std::u16string_view name);
// A parameter of a field value (boundary=, name=, filename=, charset=),
// quoted or a token; nullopt when absent or a quote is not closed.
std::optional<std::u16string> Param(std::u16string_view value, std::u16string_view name, bool* malformed);
// The last part of a received file name: no folders, no drive.
std::u16string BaseName(std::u16string_view name);

} // namespace mimetext
