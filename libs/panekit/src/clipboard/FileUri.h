#pragma once
// File URIs as other programs hand them over (a pasted file name, a
// dropped list of URIs).

#include <string>

// A local file URI ("file:///path" or "file://localhost/path", the first
// line of a list of them) is the path it names, its escapes undone. Any
// other text stays as it is.
std::string PathOfFileUri(const std::string& text);
// True for text that starts as a file URI.
bool IsFileUri(const std::string& text);
