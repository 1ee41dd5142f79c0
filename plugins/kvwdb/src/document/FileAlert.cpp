#include "document/FileAlert.h"

#include <basekit.h>
#include <panekit.h>

namespace {

// The framework's title of file errors.
constexpr uint32_t kFileErrorTitle = 517;

} // namespace

void KvwFileAlert(const char16_t* text, const char16_t* name)
{
    ObjRef<IStr> message(MakeStr(text));
    if (name)
        message->StrAppend(name);
    MakeDlgAlert(RscText(kFileErrorTitle), message->StrText(), nullptr);
}
