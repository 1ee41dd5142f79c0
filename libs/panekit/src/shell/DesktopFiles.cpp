/*
 * Builds the texts of the desktop's files as plain strings: launcher entries, a document type's
 * entry with Open and Print actions, and its MIME-info package, along with checks on names and a
 * reader for link entries. Outside values pass through layers of escaping in a fixed order:
 * ExecArgument quotes each Exec argument, ExecLine joins them, and EntryValue then escapes the
 * whole line as an entry value, so backslashes added by the first layer are doubled by the second.
 * XML text goes through XmlText instead. LinkEntryTarget reads the other way, undoing only
 * EntryValue's escapes.
 */
#include "shell/DesktopFiles.h"

#include "basekit/strings/NoCase.h"

namespace shell {

namespace {

// Prefix that MimeTypeOf puts before the lower-cased type name.
constexpr std::string_view kMimePrefix = "application/x-";
constexpr char kFirstPrintable = 0x20;
constexpr char kDelete = 0x7F;

// ASCII only, so bytes of UTF-8 sequences never count as letters or digits here, whatever the
// locale.
bool IsAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The Exec line of a program and its arguments, before the string escapes
// that the whole value gets.
std::string ExecLine(std::string_view program, const std::vector<std::string>& args)
{
    // Example: program "/opt/app" with args {"a b"} gives the line "/opt/app" "a b", each part
    // quoted by ExecArgument and joined by single blanks.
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
    // Names such as ".hidden" or "a.b" pass; only the two names that step within the folder itself
    // are refused.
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
    // A space, "/" or "_" fails the check, so the word can sit in an Exec line or a MIME type
    // without quoting.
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
        // Only a blank at the very start becomes "\s"; control bytes dropped before it leave out
        // empty, so that blank is still escaped. Example: " a\tb " becomes \sa\tb\s once the end
        // step below has run.
        case ' ': out += out.empty() ? "\\s" : " "; break;
        default:
            // The reader would end the line or choke on other control bytes;
            // bytes of UTF-8 sequences (0x80 and up) pass unchanged.
            if ((c >= 0 && c < kFirstPrintable) || c == kDelete)
                break;
            out += c;
        }
    }
    // Readers trim blanks at both ends of a value: the first and the last
    // blank kept are written as escapes.
    if (out.size() > 1 && out.back() == ' ') {
        out.pop_back();
        out += "\\s";
    }
    return out;
}

namespace {

// A string value of an entry with its escapes decoded; an unknown escape
// keeps its character, a lone backslash at the end is dropped.
std::string DecodedEntryValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        // A backslash as the last byte has nothing to escape, so the loop ends without writing it.
        if (++i == value.size())
            break;
        switch (value[i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        // An unknown escape keeps its character: "\\" gives "\" and "\;" gives ";".
        default: out += value[i]; break;
        }
    }
    return out;
}

std::string_view TrimBlanks(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    // A trailing '\r' is also dropped, so files with "\r\n" line ends read like files with "\n".
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

} // namespace

bool LinkEntryTarget(std::string_view text, std::string* target)
{
    // inEntry is false until a "[Desktop Entry]" header is seen, so keys before any group header
    // are ignored.
    bool inEntry = false;
    bool isLink = false;
    bool haveUrl = false;
    std::string url;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = TrimBlanks(text.substr(at, end - at));
        at = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        // Each group header switches inEntry, so a second "[Desktop Entry]" group counts again and
        // keys of any other group are skipped.
        if (line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const size_t eq = line.find('=');
        if (!inEntry || eq == std::string_view::npos)
            continue;
        // The key is compared whole, so "URL[de]" never equals "URL" and localised values are
        // ignored.
        const std::string_view key = TrimBlanks(line.substr(0, eq));
        const std::string_view value = TrimBlanks(line.substr(eq + 1));
        if (key == "Type") {
            // A later Type line overrides an earlier one, while only the first URL is kept.
            isLink = value == "Link";
        } else if (key == "URL" && !haveUrl) {
            url = DecodedEntryValue(value);
            haveUrl = true;
        }
    }
    // A URL that decodes to nothing counts as no URL.
    if (!isLink || !haveUrl || url.empty())
        return false;
    *target = std::move(url);
    return true;
}

std::string ExecArgument(std::string_view arg)
{
    std::string out = "\"";
    for (char c : arg) {
        // Example: a"$b% becomes "a\"\$b%%"; after EntryValue each backslash is doubled again.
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

// The type name is lower-cased byte by byte and not checked; callers rely on IsTypeWord for that.
std::string MimeTypeOf(std::string_view typeName)
{
    std::string t(kMimePrefix);
    for (char c : typeName)
        t += kvtext::FoldLower(c);
    return t;
}

std::string TypeEntry(std::string_view typeName, std::string_view program)
{
    // " %f" is added after quoting, so this field code is the only "%" not doubled, and the
    // desktop replaces it with the file's path.
    const std::string open = EntryValue(ExecLine(program, {}) + " %f");
    const std::string print = EntryValue(ExecLine(program, {"/P"}) + " %f");
    std::string t = "[Desktop Entry]\n";
    t += "Type=Application\n";
    t += "Name=" + EntryValue(typeName) + "\n";
    t += "Exec=" + open + "\n";
    // The trailing ";" ends the MimeType list as the entry format expects.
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
    // Both ".kvdwg" and "kvdwg" give "*.kvdwg"; an empty extension gives "*.".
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
    // Example: "a b/c" becomes "a_b_c"; each byte of a UTF-8 sequence becomes its own "_".
    for (char c : word)
        out += IsAsciiAlnum(c) || c == '.' || c == '_' || c == '-' ? c : '_';
    return out;
}

} // namespace shell
