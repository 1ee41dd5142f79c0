#pragma once
// Path helpers of the document manager over the services object. Paths are
// held in strings of their own length; only the services' answer buffers
// have the services' fixed size.

#include <string>

namespace DocPaths {

// Expands path macros and prefixes into out; false when there is no
// services object or the answer does not fit a path (a cut path would name
// another file).
bool Expand(const char16_t* spec, std::u16string& out);

// The path shortened for storing (macros put back); the path itself when
// the shortened form does not fit.
std::u16string Shorten(const char16_t* path);

// True when a and b are equal ignoring the case of ASCII letters.
bool SameNoCase(const char16_t* a, const char16_t* b);

} // namespace DocPaths
