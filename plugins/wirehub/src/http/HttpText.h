#pragma once
// Reading and writing the text of an HTTP exchange: header fields matched
// by their whole name without regard to case, the status, the parts of a
// request line made safe, and the limits a reply must keep.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace httptext {

constexpr size_t kMaxHeader = 64 * 1024;           // bytes up to the blank line
// A drawing or picture of a few hundred MiB still comes; a body the header
// says is larger is refused before any of it is kept.
constexpr size_t kMaxBody = 256 * 1024 * 1024;     // bytes of a body

// The end of the header (just past CR LF CR LF) in bytes, searching from
// `from` (the caller passes where the last search stopped, less three, so a
// terminator split across reads is found); npos when not there yet.
size_t HeaderEnd(std::string_view bytes, size_t from);
// The status after the first blank of the status line; 0 when none.
int32_t Status(std::string_view header);
// The value of the first field whose whole name is `name` (without the
// colon), blanks around it removed; nullopt when no line has it.
std::optional<std::string> Field(std::string_view header, std::string_view name);
// A Content-Length value: the number, or nullopt when absent or not a
// number; a value beyond kMaxBody gives kMaxBody + 1.
std::optional<uint64_t> ContentLength(std::string_view header);
bool IsChunked(std::string_view header);

// The form of a URL part for a request line: characters beyond ASCII as
// percent-encoded UTF-8; false when the part holds a blank, CR, LF or
// another control, which would change what the request says.
bool RequestPart(const std::u16string& part, std::string* out);
// A host name for the Host line and the resolver: printable ASCII without
// blanks or the characters that end an authority; false otherwise.
bool HostPart(const std::u16string& host, std::string* out);

// The bytes widened one to one, up to the first zero byte.
std::u16string Widen(std::string_view bytes);

} // namespace httptext
