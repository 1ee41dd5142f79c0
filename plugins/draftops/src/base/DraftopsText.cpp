#include "base/DraftopsText.h"

CmdPluginLib& DraftopsLibrary()
{
    static CmdPluginLib lib;
    return lib;
}

const char16_t* DraftopsText(uint32_t n)
{
    return DraftopsLibrary().Text(n);
}

bool DraftopsGetField(IMObject* object, const char16_t* key, void* out, uint32_t type)
{
    auto* md = GPObj<IMetadata>(hMetadata);
    return md && object && out && md->MDMObjGetData(object, key, out, type);
}

bool DraftopsSetField(IMObject* object, const char16_t* key, const void* value, uint32_t type)
{
    auto* md = GPObj<IMetadata>(hMetadata);
    return md && object && value && md->MDMObjSetData(object, key, value, type);
}

IMObject* DraftopsMakeEnt(IMObject* doc, uint32_t kind)
{
    MSGS_DocMakeEnt make{kind, nullptr};
    return doc ? static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make)) : nullptr;
}

void DraftopsDrawEnt(IMObject* docOrView, IMObject* object, bool now)
{
    if (!docOrView || !object)
        return;
    MSGS_DocDrawEnt draw{object, now ? 1u : 0u};
    docOrView->Msg(MSG_DocDrawEnt, &draw);
}
