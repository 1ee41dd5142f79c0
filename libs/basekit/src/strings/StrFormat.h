#pragma once
// The engine of the two positional formatters. StrFormat and the services
// object's SvcStFormat read the same type letters, widths, "%N" references
// and escapes; they differ only in these rules.

#include <cstdarg>
#include <cstdint>

#include "strings/CStr.h"

struct FormatRules {
    uint32_t maxArgs;    // type letters read at most
    bool plusAppends;    // "+" appends to out instead of naming an argument
};

// Formats into out: emptied first unless "+" asked to append.
void FormatArgs(CStr* out, const char16_t* types, const char16_t* format, va_list args, const FormatRules& rules);
