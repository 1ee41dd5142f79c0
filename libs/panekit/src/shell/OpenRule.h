#pragma once
// Which texts the shell may hand to the user's opener. The text comes from
// outside (link targets, internet shortcut files, dropped addresses), so
// only web, mail and file addresses and plain paths pass, nothing that the
// opener could read as an option, and nothing that would run code: an
// executable file or a desktop entry.

#include <string>
#include <string_view>

namespace shell {

enum class OpenVerdict {
    Open,
    Empty,        // nothing to open
    Option,       // starts with "-"
    Scheme,       // an address of another scheme than http, https, mailto, file
    Runnable,     // an executable file or a desktop entry
    ParentStep,   // a path with a ".." component
};

// The verdict on a target; when it is Open and `opened` is given, *opened is
// the text to hand the opener: an address as it stands, a path (plain, or
// of a "file:" address) in the normal form that was judged, with no empty
// or "." components and no trailing "/", for the opener would open by a name
// other than the one judged otherwise.
OpenVerdict JudgeOpen(std::string_view target, std::string* opened = nullptr);

// A path without empty or "." components and without a trailing "/" (a
// relative path that would begin with "-" or read as an address begins with
// "./"); false when
// it has a ".." component, which names a folder the text does not show.
bool NormalPath(std::string_view path, std::string* out);

// The scheme of an address ("http" of "http://..."), "" when the text has
// none: a scheme is a letter followed by letters, digits, "+", "-" or "."
// up to the first ":".
std::string SchemeOf(std::string_view text);

// The local path a "file:" address names, percent escapes decoded; false
// when the address names another host, its escapes are broken, or it holds
// a query or fragment (which the opener would drop).
bool FileUrlPath(std::string_view url, std::string* path);

// The target an internet shortcut file's text names: what follows its first
// "=" up to the end of that line ("\r\n", or "\n" as files written here
// end their lines). False when the text has no "=" or the value no line end.
bool UrlFileTarget(std::u16string_view text, std::u16string_view* target);

} // namespace shell
