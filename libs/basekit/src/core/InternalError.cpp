/*
 * Writes one internal-error line to stderr: the source file and line, then the wide text, which
 * may be null.
 */
#include "basekit/core/MsgVocab.h"

#include <cstdio>

void KvReportInternalError(const char* file, int line, const char16_t* text)
{
    // The console gets ASCII; other units become '?'.
    std::fprintf(stderr, "internal error at %s:%d: ", file, line);
    for (const char16_t* p = text; p && *p; ++p)
        std::fputc(*p < 0x80 ? static_cast<int>(*p) : '?', stderr);
    std::fputc('\n', stderr);
}
