// SvcStFormat: the services' positional formatter. It shares StrFormat's
// letters, widths, "%N" references and escapes; "+" is a letter like any
// other without a form (an int that places nothing), at most 63 arguments
// are read, and the text is copied with its terminator into a wide buffer.
#include "basekit/services/Services.h"
#include "strings/StrFormat.h"

namespace {

constexpr uint32_t kSvcMaxArgs = 63;

} // namespace

void SvcStFormat(char16_t* out, const char16_t* types, const char16_t* format, ...)
{
    if (!out)
        return;
    IStr* text = MakeStr();
    if (!text) {
        out[0] = 0;
        return;
    }
    va_list list;
    va_start(list, format);
    FormatArgs(AsCStr(text), types, format, list, FormatRules{kSvcMaxArgs, false});
    va_end(list);
    text->StrCopyTo(out);
    text->Release();
}
