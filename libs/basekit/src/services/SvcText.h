#pragma once
// The text primitives behind the services object's string, list and path
// messages. They take zero-terminated texts; a null text counts as empty
// except where the comparisons say otherwise.

#include <cstddef>
#include <cstdint>
#include <string>

#include "basekit/strings/Blanks.h"
#include "strings/StrChars.h"

class IStr;

namespace svctext {

inline bool IsSep(char16_t c) { return c == u'/' || c == u'\\'; }
// A blank inside a line: space or tab.
using kvtext::IsBlank;

size_t ALen(const char* s);

// -1, 0 or 1; a null text sorts first, the same pointer is equal.
int WCmpI(const char16_t* a, const char16_t* b);
int WCmp(const char16_t* a, const char16_t* b);
int WCmpN(const char16_t* a, const char16_t* b, size_t n);
int ACmp(const char* a, const char* b, bool fold, size_t n = SIZE_MAX);

// Whole-text match: "?" one character, "*" any run, a to z without case.
bool WildMatch(const char16_t* pattern, const char16_t* text);
// The text from index start matches "*" + string + "*".
bool Contains(const char16_t* string, const char16_t* text, size_t start);
// One of the ";"-separated patterns matches the whole name.
bool MatchList(const char16_t* list, const char16_t* name);

// The word lists: zero-terminated words closed by an empty word.
size_t ListSize(const char16_t* list);
uint32_t CountStr(const char16_t* list);
const char16_t* NthStr(const char16_t* list, uint32_t n);
uint32_t FindStr(const char16_t* list, const char16_t* string);

// Path parts. A separator is "/", "\" or, for the name, ":".
const char16_t* FileName(const char16_t* path);
const char16_t* FileExt(const char16_t* path);

std::u16string Widen(const char* bytes);
// n units to n bytes; a unit above 255 becomes "_". out is not terminated.
void Narrow(const char16_t* in, size_t n, char* out);

// The bytes of a text file holding the text: one byte per character, or
// UTF-16 little-endian behind the mark 0xFEFF when any character is above 255
// or the text begins as a mark's bytes would (0xFF 0xFE or 0xFE 0xFF).
std::string EncodeText(IStr* text);

} // namespace svctext
