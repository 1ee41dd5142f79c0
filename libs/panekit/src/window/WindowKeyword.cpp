// The WINDOW template keyword: kind, x, y, width, height and a yes/no word
// for maximised; it makes a shown top-level window without an owner, which
// the "Controls" list holds.
#include "panekit/controls/ControlMakers.h"
#include "panekit/controls/TplFields.h"
#include "panekit/window/IWindow.h"

IMObject* MakeWindow(const char16_t** cursor, IMObject**)
{
    const char16_t* c = cursor ? *cursor : nullptr;
    int32_t kind = 0, x = 0, y = 0, w = 0, h = 0;
    bool maximised = false;
    if (!TplInt(&c, &kind) || !TplInt(&c, &x) || !TplInt(&c, &y) || !TplInt(&c, &w) || !TplInt(&c, &h) ||
        !TplYesNo(&c, &maximised))
        return nullptr;
    // Only the kinds of window that exist are made.
    if (kind < int32_t(WT_DOCUMENT) || kind > int32_t(WT_DIALOG))
        return nullptr;
    *cursor = c;
    return MakeWindow(static_cast<WINTYPE>(kind), nullptr, x, y, w, h, true, maximised);
}
