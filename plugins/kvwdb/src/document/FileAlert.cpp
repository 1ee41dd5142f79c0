/*
 * Shows file alerts: both public functions hand their title to one helper, which joins the text
 * and the optional name into one string and shows it.
 */
#include "document/FileAlert.h"

#include <basekit.h>
#include <panekit.h>

#include "panekit/docs/OpenErrorTitle.h"

namespace {

// The framework's title of file errors.
constexpr uint32_t kFileErrorTitle = 517;

void Alert(const char16_t* title, const char16_t* text, const char16_t* name)
{
    ObjRef<IStr> message(MakeStr(text));
    // A null name leaves the message as the text alone.
    if (name)
        message->StrAppend(name);
    MakeDlgAlert(title, message->StrText(), nullptr);
}

} // namespace

void KvwFileAlert(const char16_t* text, const char16_t* name)
{
    Alert(RscText(kFileErrorTitle), text, name);
}

void KvwOpenFileAlert(const char16_t* text, const char16_t* name)
{
    Alert(kDocOpenErrorTitle, text, name);
}
