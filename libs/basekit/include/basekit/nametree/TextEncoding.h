#pragma once
// UTF-16 to UTF-8 and back over bounded buffers. Both routines move the
// source and target pointers to where they stopped, so a caller can go on
// with more input or a larger target, or report where the text went wrong.
// Neither reads at or past the source end nor writes at or past the target
// end.

#include <cstdint>

#include "basekit/core/Export.h"

enum UTFRESULT : int32_t {
    UTF_DONE = 0,        // everything converted
    UTF_PARTIAL = 1,     // the source ends inside a surrogate pair or a sequence
    UTF_NO_ROOM = 2,     // the next character does not fit into the target
    UTF_ILL_FORMED = 3,  // UTF-8 only: an ill-formed sequence at the source pointer
};

// An unpaired surrogate becomes U+FFFD: encoding it as it stands would give
// bytes that no UTF-8 reader, this one included, accepts.
BASEKIT_API UTFRESULT Utf16ToUtf8(const char16_t** src, const char16_t* srcEnd, char** dst, char* dstEnd);

// Overlong forms, encoded surrogates and values above U+10FFFF are refused
// as ill-formed; values from U+10000 become surrogate pairs.
BASEKIT_API UTFRESULT Utf8ToUtf16(const char** src, const char* srcEnd, char16_t** dst, char16_t* dstEnd);
