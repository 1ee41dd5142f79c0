// What the shell may hand to the user's opener, over arbitrary texts. The
// first byte chooses:
//  0: the rest is a target (a link, a dropped address): the verdict is one of
//     the six, Empty and Option exactly for an empty text and a leading "-",
//     an address of a scheme other than the four never opens, a file address
//     that does not decode never opens, and one naming a zero byte never does;
//  1: the rest is an internet shortcut file's text as UTF-16LE: its target is
//     the part of the text after the first "=" up to that line's end;
//  2: the rest is a path: written as a percent-escaped "file:" address in its
//     three forms, it reads back as the same path.
#include "FuzzCore.h"

#include <string>
#include <string_view>
#include <vector>

#include "basekit/strings/NoCase.h"
#include "shell/OpenRule.h"

namespace {

using shell::OpenVerdict;

bool IsSchemeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '.';
}

void CheckTarget(std::string_view target)
{
    std::string opened;
    const OpenVerdict v = shell::JudgeOpen(target, &opened);
    FuzzCheck(v == OpenVerdict::Open || v == OpenVerdict::Empty || v == OpenVerdict::Option ||
              v == OpenVerdict::Scheme || v == OpenVerdict::Runnable || v == OpenVerdict::ParentStep);
    // What the opener gets never reads as an option, and a path handed on
    // is judged again to the same verdict.
    if (v == OpenVerdict::Open) {
        FuzzCheck(!opened.empty() && opened.front() != '-');
        if (opened != target)
            FuzzCheck(shell::SchemeOf(opened).empty() && shell::JudgeOpen(opened) == OpenVerdict::Open);
    }
    FuzzCheck((v == OpenVerdict::Empty) == target.empty());
    FuzzCheck((v == OpenVerdict::Option) == (!target.empty() && target.front() == '-'));
    if (target.empty() || target.front() == '-')
        return;

    std::string scheme = shell::SchemeOf(target);
    if (!scheme.empty()) {
        // The scheme is the text before the first ":" and only scheme characters.
        FuzzCheck(target.size() > scheme.size() && target.substr(0, scheme.size()) == scheme &&
                  target[scheme.size()] == ':');
        for (char c : scheme)
            FuzzCheck(IsSchemeChar(c));
    }
    for (char& c : scheme)
        c = kvtext::FoldLower(c);
    if (scheme.empty()) {
        FuzzCheck(v == OpenVerdict::Open || v == OpenVerdict::Runnable || v == OpenVerdict::ParentStep);
        return;
    }
    if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "file") {
        FuzzCheck(v == OpenVerdict::Scheme);
        return;
    }
    if (scheme == "file") {
        std::string path;
        const bool decoded = shell::FileUrlPath(target, &path);
        if (!decoded)
            FuzzCheck(v == OpenVerdict::Scheme);
        if (decoded && path.find('\0') != std::string::npos)
            FuzzCheck(v != OpenVerdict::Open);
        // Decoding never makes the text longer.
        FuzzCheck(!decoded || path.size() <= target.size());
    }
}

void CheckUrlFile(std::u16string_view text)
{
    std::u16string_view target;
    const bool ok = shell::UrlFileTarget(text, &target);
    const size_t eq = text.find(u'=');
    const bool hasLine = eq != std::u16string_view::npos && text.find(u'\n', eq + 1) != std::u16string_view::npos;
    FuzzCheck(ok == hasLine);
    if (!ok)
        return;
    // A view into the text right after the "=", one line long, ended by its
    // "\n" or "\r\n" and nothing else.
    FuzzCheck(target.data() == text.data() + eq + 1);
    FuzzCheck(target.find(u'\n') == std::u16string_view::npos);
    const size_t after = eq + 1 + target.size();
    FuzzCheck(after < text.size());
    FuzzCheck(text[after] == u'\n' || (text[after] == u'\r' && after + 1 < text.size() && text[after + 1] == u'\n'));
}

bool Unreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
           c == '_' || c == '-';
}

void CheckFileRoundTrip(std::string_view raw)
{
    std::string path = "/";
    path.append(raw);
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : path) {
        if (Unreserved(c)) {
            escaped += char(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    std::vector<std::string> urls = {"file://" + escaped, "file://localhost" + escaped};
    // Without the two slashes the path itself must not look like a host.
    if (path.compare(0, 2, "//") != 0)
        urls.push_back("file:" + escaped);
    for (const std::string& url : urls) {
        std::string back;
        FuzzCheck(shell::FileUrlPath(url, &back));
        FuzzCheck(back == path);
        if (path.find('\0') != std::string::npos)
            FuzzCheck(shell::JudgeOpen(url) != OpenVerdict::Open);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0: CheckTarget(rest); break;
    case 1: {
        std::u16string text(rest.size() / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = char16_t(uint8_t(rest[2 * i]) | (uint8_t(rest[2 * i + 1]) << 8));
        CheckUrlFile(text);
        break;
    }
    default: CheckFileRoundTrip(rest); break;
    }
    return 0;
}
