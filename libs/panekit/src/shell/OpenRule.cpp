/*
 * Judges whether an outside text may be handed to the opener, and gives the exact text to hand
 * over. JudgeOpen runs the checks in order: empty, leading "-", then the scheme from SchemeOf,
 * lower-cased. A plain path goes through NormalPath and RunsCode, an allowed non-file address
 * passes unchanged, and a "file:" address is decoded by FileUrlPath, then checked for NUL,
 * normalised and tested like a plain path. RunsCode asks the file system through stat, so the
 * verdict on a path depends on the file as it is at the time of the call. UrlFileTarget is
 * separate: it pulls the target out of an internet shortcut's text before it is judged.
 */
#include "shell/OpenRule.h"

#include <sys/stat.h>

#include "basekit/strings/NoCase.h"
#include "text/HexDigit.h"

namespace shell {

namespace {

// Compared with the scheme after lower-casing, so "HTTP:" and "File:" pass as well.
constexpr std::string_view kAllowedSchemes[] = {"http", "https", "mailto", "file"};
constexpr std::string_view kEntrySuffix = ".desktop";
constexpr std::string_view kFileSlashes = "//";
constexpr std::string_view kLocalHost = "localhost";
constexpr mode_t kAnyExec = S_IXUSR | S_IXGRP | S_IXOTH;
constexpr int kHexBase = 16;

bool IsAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A local path runs code when it is a desktop entry, whatever its bits, or
// a plain file that anyone may execute; folders open in the file manager.
bool RunsCode(const std::string& path)
{
    // The suffix test ignores case, so "A.DESKTOP" counts too, even when no file by that name
    // exists.
    if (kvtext::EndsWithNoCase(path, kEntrySuffix))
        return true;
    struct stat st {};
    // A path that stat cannot reach (missing, or no permission) counts as not running code, so it
    // is judged Open.
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // stat follows symbolic links, so a link is judged by the file it points to.
    return S_ISREG(st.st_mode) && (st.st_mode & kAnyExec) != 0;
}

} // namespace

// Examples: "mailto:a@b" gives "mailto", and "c:x" gives "c", which JudgeOpen refuses as a scheme.
// "ab/c:d" gives "" because "/" ends the scan, and "abc" has no ":" and also gives "".
std::string SchemeOf(std::string_view text)
{
    if (text.empty() || !IsAlpha(text.front()))
        return {};
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':')
            return std::string(text.substr(0, i));
        if (!IsAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return {};
    }
    return {};
}

bool FileUrlPath(std::string_view url, std::string* path)
{
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string_view rest = url.substr(colon + 1);
    // The opener drops a query or fragment and opens the file before it, so
    // an address holding one is judged by a name it does not open: refused.
    if (rest.find_first_of("?#") != std::string_view::npos)
        return false;
    if (rest.substr(0, kFileSlashes.size()) == kFileSlashes) {
        rest.remove_prefix(kFileSlashes.size());
        const size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && host != kLocalHost)
            return false;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            out += rest[i];
            continue;
        }
        // Needs two bytes after "%": "%4" at the end, or "%zz", fails. Example: "%20" gives a
        // blank.
        if (i + 2 >= rest.size())
            return false;
        const int hi = HexDigitValue(rest[i + 1]);
        const int lo = HexDigitValue(rest[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        // Decoding comes before NormalPath, so "%2e%2e" is still caught as ".." and "%2f" splits
        // parts there.
        out += char(hi * kHexBase + lo);
        i += 2;
    }
    *path = out;
    return true;
}

bool NormalPath(std::string_view path, std::string* out)
{
    const bool absolute = !path.empty() && path.front() == '/';
    std::string normal = absolute ? "/" : "";
    size_t at = 0;
    // The loop runs once more at the end to take the last part; a trailing "/" leaves an empty
    // part there, which is skipped.
    while (at <= path.size()) {
        size_t slash = path.find('/', at);
        if (slash == std::string_view::npos)
            slash = path.size();
        const std::string_view part = path.substr(at, slash - at);
        at = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return false;
        // Normal keeps no trailing "/", so parts join with one slash. Example: "a//./b/" gives
        // "a/b", and "/" stays "/".
        if (!normal.empty() && normal.back() != '/')
            normal += '/';
        normal += part;
    }
    if (normal.empty())
        normal = ".";
    else if (!absolute && (normal.front() == '-' || !SchemeOf(normal).empty()))
        normal.insert(0, "./");   // neither an option nor an address to the opener
    *out = normal;
    return true;
}

OpenVerdict JudgeOpen(std::string_view target, std::string* opened)
{
    if (target.empty())
        return OpenVerdict::Empty;
    // The "-" test comes before the scheme test, so "-x:y" is refused as an option.
    if (target.front() == '-')
        return OpenVerdict::Option;
    std::string scheme = SchemeOf(target);
    for (char& c : scheme)
        c = kvtext::FoldLower(c);
    std::string path;
    if (scheme.empty()) {
        // A plain path containing NUL cannot reach here, because std::string_view keeps it but
        // stat reads only up to it. The NUL test below covers decoded "file:" paths.
        if (!NormalPath(target, &path))
            return OpenVerdict::ParentStep;
        if (RunsCode(path))
            return OpenVerdict::Runnable;
        if (opened)
            *opened = path;
        return OpenVerdict::Open;
    }
    bool allowed = false;
    for (std::string_view s : kAllowedSchemes)
        allowed = allowed || scheme == s;
    if (!allowed)
        return OpenVerdict::Scheme;
    if (scheme == "file") {
        std::string named;
        if (!FileUrlPath(target, &named))
            return OpenVerdict::Scheme;
        // A decoded "%00" would make stat judge a shorter name than the one the opener gets, so it
        // is refused outright.
        if (named.find('\0') != std::string::npos)
            return OpenVerdict::Runnable;
        if (!NormalPath(named, &path))
            return OpenVerdict::ParentStep;
        if (RunsCode(path))
            return OpenVerdict::Runnable;
        if (opened)
            *opened = path;
        return OpenVerdict::Open;
    }
    if (opened)
        *opened = std::string(target);
    return OpenVerdict::Open;
}

bool UrlFileTarget(std::u16string_view text, std::u16string_view* target)
{
    // The first "=" anywhere in the text counts, whatever its key or line.
    const size_t eq = text.find(u'=');
    if (eq == std::u16string_view::npos)
        return false;
    const size_t end = text.find(u'\n', eq + 1);
    if (end == std::u16string_view::npos)
        return false;
    size_t stop = end;
    if (stop > eq + 1 && text[stop - 1] == u'\r')
        --stop;
    *target = text.substr(eq + 1, stop - eq - 1);
    return true;
}

} // namespace shell
