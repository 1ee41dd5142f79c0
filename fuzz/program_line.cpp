// Program lines over arbitrary texts: the host's argument splitter and the
// event action's program line splitter. The splitter keeps every argument's
// bytes within the text; the program line splitter answers the program and
// an argument text that the host splitter reads back as the same arguments.
//
// Input: the line as UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include <hostkit/Processes.h>
#include <hostkit/Utf.h>

#include "FuzzCore.h"
#include "attributes/EventActions.h"

namespace {

void CheckSplit(std::string_view text, const std::vector<std::string>& words)
{
    // Each argument takes at least one byte of the text, and the bytes of all
    // of them together never outnumber the text's.
    FuzzCheck(words.size() <= text.size());
    size_t total = 0;
    for (const std::string& w : words)
        total += w.size();
    FuzzCheck(total <= text.size());
    // Blanks and tabs alone make no argument.
    if (text.find_first_not_of(" \t") == std::string_view::npos)
        FuzzCheck(words.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzCoreObjects();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckSplit(text, hk::SplitArguments(text));

    // The program line goes through UTF-16, as the event's script holds it;
    // a zero ends it there.
    const std::u16string line = hk::Utf8ToUtf16(text.substr(0, text.find('\0')));
    const std::vector<std::string> words = hk::SplitArguments(hk::Utf16ToUtf8(line));
    IStr* program = MakeStr();
    IStr* args = MakeStr();
    FuzzCheck(program && args);
    const bool ok = SplitProgramLine(line.c_str(), program, args);
    FuzzCheck(ok == (!words.empty() && !words[0].empty()));
    if (ok) {
        FuzzCheck(hk::Utf16ToUtf8(program->StrText()) == words[0]);
        const std::vector<std::string> back = hk::SplitArguments(hk::Utf16ToUtf8(args->StrText()));
        FuzzCheck(back.size() + 1 == words.size());
        for (size_t i = 0; i < back.size(); ++i)
            FuzzCheck(back[i] == words[i + 1]);
    }
    program->Release();
    args->Release();
    return 0;
}
