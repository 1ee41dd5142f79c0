#pragma once
// The maker's information file as the update and news check reads it, and
// the rules that decide what of it may reach the user. Pure functions on
// text: no object, no file, no network.

#include <string>
#include <string_view>

// The program's own build, compared as text with the file's CurVersion.
constexpr char16_t kOwnBuild[] = u"0381";
// The program's section of the information file.
constexpr char16_t kInfoSection[] = u"[Korvane8]";

// The four values of the program's section; all empty when the file has no
// section or the section is not ended by a line that starts with "*".
struct UpdateInfo {
    std::u16string curVersion;
    std::u16string newsDate;
    std::u16string newsUrl;
    std::u16string updateUrl;
};

// The first "[Korvane8]" starts the section; its body runs from the next
// line up to the LF before the first "*" that starts a line. In the body the
// first occurrence of each key counts; its value runs up to the next CR. A
// value whose line ends in LF alone, or that no CR follows, is empty.
UpdateInfo ParseUpdateInfo(std::u16string_view text);

// True when the version is a newer build than ours: compared with "0381"
// unit by unit without regard to ASCII case, a longer text winning a tie.
bool IsNewerBuild(std::u16string_view version);

// A version as a notice may show it: its printable units, at most 16.
std::u16string ShownBuild(std::u16string_view version);

// The host of an http:// or https:// address without a user part; empty
// for anything else. The port, when given, is not part of the host.
std::u16string UrlHost(std::u16string_view url);

// True when a page may be offered to the browser: an https:// address on
// the given host (without regard to case), with no user part and the
// default port, and nothing in it that is blank or a control character.
bool IsOfferedPage(std::u16string_view url, std::u16string_view host);
