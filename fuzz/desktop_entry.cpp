// The desktop files the shell writes and the dropped shortcut it reads, over
// arbitrary texts. The first byte chooses:
//  0: the rest is a value: escaped as an entry value it holds no byte that
//     ends a line or that a reader refuses, neither starts nor ends with a
//     blank that a reader trims, and a link entry made of it reads back the
//     text less the control bytes it leaves out;
//  1: the rest is one argument: quoted for an Exec line and escaped as the
//     line's value, a reader that decodes the value and then the quoting
//     gets the argument back;
//  2: the rest, cut at zero bytes, is a name, a program and its arguments:
//     the launcher entry, the document type's entry and its MIME package keep
//     their own lines and elements whatever the texts, and the Exec line
//     gives the program and the arguments back;
//  3: the rest is a dropped shortcut's text: reading its link target ends,
//     and a target found is never empty.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCore.h"
#include "shell/DesktopFiles.h"

namespace {

constexpr char kFirstPrintable = 0x20;
constexpr char kDelete = 0x7F;

bool IsDropped(char c)
{
    return ((c >= 0 && c < kFirstPrintable) || c == kDelete) && c != '\n' && c != '\r' && c != '\t';
}

// The text as an entry value keeps it.
std::string Kept(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (!IsDropped(c))
            out += c;
    return out;
}

// A reader's decoding of a string value: the five escapes.
std::string Decoded(std::string_view value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        FuzzCheck(++i < value.size());
        switch (value[i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: FuzzCheck(false);
        }
    }
    return out;
}

// A reader's split of a decoded Exec line into its quoted arguments, "%%"
// read as "%"; any byte outside the quotes but the single blank between
// two arguments, and any unescaped reserved byte inside them, is refused.
std::vector<std::string> Arguments(std::string_view line)
{
    std::vector<std::string> args;
    size_t i = 0;
    while (i < line.size()) {
        if (!args.empty()) {
            FuzzCheck(line[i] == ' ');
            ++i;
        }
        FuzzCheck(i < line.size() && line[i] == '"');
        std::string arg;
        for (++i;; ++i) {
            FuzzCheck(i < line.size());
            const char c = line[i];
            if (c == '"')
                break;
            if (c == '\\') {
                FuzzCheck(++i < line.size());
                const char e = line[i];
                FuzzCheck(e == '"' || e == '`' || e == '$' || e == '\\');
                arg += e;
            } else if (c == '%') {
                FuzzCheck(++i < line.size() && line[i] == '%');
                arg += '%';
            } else {
                FuzzCheck(c != '`' && c != '$');
                arg += c;
            }
        }
        ++i;
        args.push_back(arg);
    }
    return args;
}

void CheckValue(std::string_view text)
{
    const std::string v = shell::EntryValue(text);
    for (char c : v)
        FuzzCheck(!(c >= 0 && c < kFirstPrintable) && c != kDelete);
    if (!v.empty())
        FuzzCheck(v.front() != ' ' && v.back() != ' ');
    FuzzCheck(Decoded(v) == Kept(text));
    std::string target;
    const std::string entry = "[Desktop Entry]\nType=Link\nURL=" + v + "\n";
    const bool found = shell::LinkEntryTarget(entry, &target);
    FuzzCheck(found == !Kept(text).empty());
    if (found)
        FuzzCheck(target == Kept(text));
}

void CheckArgument(std::string_view arg)
{
    const std::string quoted = shell::ExecArgument(arg);
    const std::vector<std::string> back = Arguments(Decoded(shell::EntryValue(quoted)));
    FuzzCheck(back.size() == 1 && back[0] == Kept(arg));
}

// The lines of a text, each ended by "\n".
std::vector<std::string> Lines(const std::string& text)
{
    FuzzCheck(!text.empty() && text.back() == '\n');
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        out.push_back(text.substr(at, end - at));
    return out;
}

bool StartsWith(std::string_view text, std::string_view head)
{
    return text.substr(0, head.size()) == head;
}

void CheckEntries(std::string_view rest)
{
    std::vector<std::string> parts;
    size_t at = 0;
    for (size_t end; (end = rest.find('\0', at)) != std::string_view::npos; at = end + 1)
        parts.emplace_back(rest.substr(at, end - at));
    parts.emplace_back(rest.substr(at));
    const std::string name = parts[0];
    const std::string program = parts.size() > 1 ? parts[1] : "";
    const std::vector<std::string> args(parts.size() > 2 ? parts.begin() + 2 : parts.end(), parts.end());

    const std::vector<std::string> launcher = Lines(shell::LauncherEntry(name, program, args));
    const char* launcherKeys[] = {"[Desktop Entry]", "Type=Application", "Name=", "Exec=", "Terminal=false"};
    FuzzCheck(launcher.size() == std::size(launcherKeys));
    for (size_t i = 0; i < launcher.size(); ++i)
        FuzzCheck(StartsWith(launcher[i], launcherKeys[i]));
    std::vector<std::string> expected{Kept(program)};
    for (const std::string& a : args)
        expected.push_back(Kept(a));
    FuzzCheck(Arguments(Decoded(std::string_view(launcher[3]).substr(5))) == expected);

    // The shell writes a type's files only for a type name and an extension
    // that are type words; the program is anyone's.
    const std::string typeName = shell::IsTypeWord(name) ? name : "Drawing";
    const std::string extension = shell::IsTypeWord(program) ? program : ".kvdwg";
    const std::vector<std::string> type = Lines(shell::TypeEntry(typeName, program));
    FuzzCheck(type.size() == 16u);
    FuzzCheck(StartsWith(type[2], "Name=") && StartsWith(type[3], "Exec=") && StartsWith(type[4], "MimeType="));
    FuzzCheck(type[9] == "[Desktop Action Open]" && type[13] == "[Desktop Action Print]");
    std::vector<std::string> print{Kept(program), "/P"};
    for (size_t i : {3, 11, 15}) {
        std::string exec = Decoded(std::string_view(type[i]).substr(5));
        FuzzCheck(exec.size() >= 3 && exec.substr(exec.size() - 3) == " %f");
        exec.resize(exec.size() - 3);
        FuzzCheck(Arguments(exec) == (i == 15 ? print : std::vector<std::string>{Kept(program)}));
    }

    const std::string package = shell::MimePackage(typeName, extension);
    const std::vector<std::string> lines = Lines(package);
    FuzzCheck(lines.size() == 7u);
    // The texts given appear only between the elements the package makes.
    size_t opened = 0;
    for (char c : package)
        opened += c == '<' ? 1 : 0;
    FuzzCheck(opened == 8u);

    const std::string word = shell::FileWord(name);
    FuzzCheck(word.size() == name.size());
    for (char c : word)
        FuzzCheck((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0: CheckValue(rest); break;
    case 1: CheckArgument(rest); break;
    case 2: CheckEntries(rest); break;
    case 3: {
        std::string target;
        if (shell::LinkEntryTarget(rest, &target))
            FuzzCheck(!target.empty());
        break;
    }
    }
    return 0;
}
