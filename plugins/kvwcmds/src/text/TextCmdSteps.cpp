/*
 * Helpers the text commands share. A start function's status is carried in the bits of its
 * returned pointer. The container check goes through the current command, and the cursor point is
 * read from the shared cursor slot. Fields are read, and enumerated fields set by their text,
 * through the metadata manager, and the script manager is told whether a command is running.
 */
#include "text/TextCmdSteps.h"

#include <string>

IMObject* TextCmdStatus(uint32_t status)
{
    return reinterpret_cast<IMObject*>(static_cast<uintptr_t>(status));
}

bool TextCmdRefusesAtStart(uint32_t kind)
{
    IMObject* cur = pgp[hCurCmd];
    // With no current command there is nothing to ask, so the start is refused.
    if (!cur)
        return true;
    // Copied: the resource manager's storage may move under a text pointer.
    const std::u16string refusal = RscText(kRscCannotCreateEnt);
    MSGS_CmdDocInvalid check{pgp[hCsrDoc], kind, refusal.c_str()};
    return MsgBool(cur->Msg(MSG_CmdDocInvalidEx, &check));
}

const GPOINT3D* TextCmdCursor()
{
    return reinterpret_cast<const GPOINT3D*>(pgp[pCsrPt]);
}

bool TextCmdGetField(IMObject* object, const char16_t* key, void* out, uint32_t type)
{
    auto* mdm = GPObj<IMetadata>(hMetadata);
    // A missing manager or a null object gives false without any call to the manager.
    return mdm && object && mdm->MDMObjGetData(object, key, out, type);
}

bool TextCmdSetEnumText(IMObject* object, const char16_t* key, const char16_t* text)
{
    auto* mdm = GPObj<IMetadata>(hMetadata);
    return mdm && object && mdm->MDMObjSetEnumText(object, key, text);
}

void TextCmdScriptDone(bool running)
{
    if (IMObject* scripts = pgp[hScriptMgr])
        scripts->Msg(MSG_ScriptCmdDone, MsgParmBool(running));
}
