#pragma once
// The texts of the files the desktop reads: launcher entries, the entry of a
// document type with its open and print actions, and the MIME-info package
// that names the type's file extension. Every outside value is escaped as
// its format requires, so that no value can start a line, a key or an
// element of its own. Texts are UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// True when the text can be one part of a path: not empty, no "/", "\" or
// NUL, and neither "." nor "..".
bool IsOnePathPart(std::string_view name);

// True when the text is not empty and holds only letters, digits and
// ".", "+", "-": what an extension or a type name may be.
bool IsTypeWord(std::string_view word);

// A string value of a desktop entry: backslash, newline, carriage return
// and tab escaped, a blank at either end kept as "\s", other control characters
// left out.
std::string EntryValue(std::string_view text);

// One argument of an Exec line: always in double quotes, with the quote,
// backquote, dollar and backslash escaped inside them and "%" doubled. The
// result is still to go through EntryValue as the whole line does.
std::string ExecArgument(std::string_view arg);

// Text with &, <, >, " and ' written as XML entities.
std::string XmlText(std::string_view text);

// What a link entry points to: the "URL" value of a "[Desktop Entry]" group
// whose "Type" is "Link", its escapes (\s, \n, \t, \r, \\) decoded. Keys
// of other groups and localised keys ("URL[de]") do not count. False for
// any other entry, or one without a URL.
bool LinkEntryTarget(std::string_view text, std::string* target);

// A launcher entry that starts the program with the arguments.
std::string LauncherEntry(std::string_view name, std::string_view program,
                          const std::vector<std::string>& args);

// The MIME type a document type is known by: "application/x-" and the
// type name in lower case.
std::string MimeTypeOf(std::string_view typeName);

// The entry of a document type: opens the file with the program, prints it
// with the program's "/P" argument.
std::string TypeEntry(std::string_view typeName, std::string_view program);

// The MIME-info package naming the type of files with the extension
// (".kvdwg" or "kvdwg").
std::string MimePackage(std::string_view typeName, std::string_view extension);

// A name the desktop may keep as a file name part: letters, digits, ".",
// "_" and "-"; anything else becomes "_".
std::string FileWord(std::string_view word);

} // namespace shell
