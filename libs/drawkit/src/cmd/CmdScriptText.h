#pragma once
// How outside text becomes script text. The script manager reads ';' as
// Enter and '|' as Esc outside quotes, '\' as "take the next character as
// it is", and '/' or ':' outside quotes as the start of a comment or label
// line. Text from the clipboard or from a web page therefore runs commands
// only when it holds such characters; these helpers tell and neutralise.

#include <string>
#include <string_view>

namespace cmdeng {

// True when the text would enter or abort a line when run as a script: an
// unquoted, unescaped ';' or '|'.
bool RunsScriptLines(std::u16string_view text);

// The text with every character the script manager reads specially
// escaped by '\', so that it arrives as typed characters.
std::u16string EscapeScriptText(std::u16string_view text);

// True when the page address names a file inside the installed resource
// folder (a "file://" address or a plain path, both resolved first).
bool IsResourcePage(std::u16string_view url, std::u16string_view rscFolder);

}  // namespace cmdeng
