// The control template runner over arbitrary text: whatever a template says,
// the run ends with an answer, the parent stack is never left, and the
// controls made so far go with their owner without leaks.
#include "FuzzCore.h"

#include <panekit.h>

#include <string>

namespace {

// Windows need a display: the WINDOW keyword reads its fields as the real
// maker does and makes a plain control in its place.
IMObject* MakeWindowStandIn(const char16_t** cursor, IMObject** top)
{
    const char16_t* c = *cursor;
    int32_t v = 0;
    bool maximised = false;
    for (int i = 0; i < 5; ++i)
        if (!TplInt(&c, &v))
            return nullptr;
    if (!TplYesNo(&c, &maximised) || !*top)
        return nullptr;
    *cursor = c;
    return new CControl(*top, 0);
}

// Dialogs open a window of their own: DIALOG and DIALOG2 read their fields
// as the real makers do and make a plain control under the parent instead.
IMObject* MakeDialogStandIn(const char16_t** cursor, IMObject** top)
{
    const char16_t* c = *cursor;
    int32_t v = 0;
    std::u16string title, option;
    for (int i = 0; i < 3; ++i)
        if (!TplInt(&c, &v))
            return nullptr;
    if (!TplString(&c, &title) || !TplWord(&c, &option) || !*top)
        return nullptr;
    *cursor = c;
    return new CControl(*top, 0);
}

struct TemplateCore : FuzzCore {
    TemplateCore()
    {
        pgp[hPaletteMgr] = MakePaletteMgr();
        MakeUIStyleMgr();
        maker = static_cast<IMakeMgr*>(MakeCMakeMgr());
        maker->MakeMgrAddKeyword(CTLTYPE_WINDOW, u"WINDOW", MakeWindowStandIn);
        maker->MakeMgrAddKeyword(CTLTYPE_DIALOG, u"DIALOG2", MakeDialogStandIn);
        maker->MakeMgrAddKeyword(CTLTYPE_DIALOG, u"DIALOG", MakeDialogStandIn);
    }
    IMakeMgr* maker = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TemplateCore core;
    std::u16string text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i)
        text += char16_t(data[i]);
    auto* root = new CControl(nullptr, 0);
    core.maker->MakeMgrRunScript(root, text.c_str());
    root->Release();
    return 0;
}
