#include "shell/DesktopFiles.h"

namespace shell {

namespace {

constexpr std::string_view kMimePrefix = "application/x-";
constexpr char kFirstPrintable = 0x20;
constexpr char kDelete = 0x7F;

bool IsAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The Exec line of a program and its arguments, before the string escapes
// that the whole value gets.
std::string ExecLine(std::string_view program, const std::vector<std::string>& args)
{
    std::string line = ExecArgument(program);
    for (const std::string& a : args) {
        line += ' ';
        line += ExecArgument(a);
    }
    return line;
}

} // namespace

bool IsOnePathPart(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    }
    return true;
}

bool IsTypeWord(std::string_view word)
{
    if (word.empty())
        return false;
    for (char c : word) {
        if (!IsAsciiAlnum(c) && c != '.' && c != '+' && c != '-')
            return false;
    }
    return true;
}

std::string EntryValue(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case ' ': out += i == 0 ? "\\s" : " "; break;
        default:
            // The reader would end the line or choke on other control bytes;
            // bytes of UTF-8 sequences (0x80 and up) pass unchanged.
            if ((c >= 0 && c < kFirstPrintable) || c == kDelete)
                break;
            out += c;
        }
    }
    return out;
}

std::string ExecArgument(std::string_view arg)
{
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    out += '"';
    return out;
}

std::string XmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string LauncherEntry(std::string_view name, std::string_view program,
                          const std::vector<std::string>& args)
{
    std::string t = "[Desktop Entry]\n";
    t += "Type=Application\n";
    t += "Name=" + EntryValue(name) + "\n";
    t += "Exec=" + EntryValue(ExecLine(program, args)) + "\n";
    t += "Terminal=false\n";
    return t;
}

std::string MimeTypeOf(std::string_view typeName)
{
    std::string t(kMimePrefix);
    for (char c : typeName)
        t += AsciiLower(c);
    return t;
}

std::string TypeEntry(std::string_view typeName, std::string_view program)
{
    const std::string open = EntryValue(ExecLine(program, {}) + " %f");
    const std::string print = EntryValue(ExecLine(program, {"/P"}) + " %f");
    std::string t = "[Desktop Entry]\n";
    t += "Type=Application\n";
    t += "Name=" + EntryValue(typeName) + "\n";
    t += "Exec=" + open + "\n";
    t += "MimeType=" + MimeTypeOf(typeName) + ";\n";
    t += "NoDisplay=true\n";
    t += "Terminal=false\n";
    t += "Actions=Open;Print;\n";
    t += "\n[Desktop Action Open]\n";
    t += "Name=Open\n";
    t += "Exec=" + open + "\n";
    t += "\n[Desktop Action Print]\n";
    t += "Name=Print\n";
    t += "Exec=" + print + "\n";
    return t;
}

std::string MimePackage(std::string_view typeName, std::string_view extension)
{
    std::string glob = "*";
    if (extension.empty() || extension.front() != '.')
        glob += '.';
    glob += extension;
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    t += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    t += "  <mime-type type=\"" + XmlText(MimeTypeOf(typeName)) + "\">\n";
    t += "    <comment>" + XmlText(typeName) + "</comment>\n";
    t += "    <glob pattern=\"" + XmlText(glob) + "\"/>\n";
    t += "  </mime-type>\n";
    t += "</mime-info>\n";
    return t;
}

std::string FileWord(std::string_view word)
{
    std::string out;
    for (char c : word)
        out += IsAsciiAlnum(c) || c == '.' || c == '_' || c == '-' ? c : '_';
    return out;
}

} // namespace shell
