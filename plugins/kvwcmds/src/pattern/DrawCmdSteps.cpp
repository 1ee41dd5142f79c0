/*
 * The shared steps of the drawing commands, each a short run of command-manager and document
 * calls. Every step that reaches a slot through pgp checks it and does nothing when the slot is
 * empty. Each step that sends a refusal text first copies it into a local string that lives until
 * the call returns.
 */
#include "pattern/DrawCmdSteps.h"

#include <string>

namespace {

// The refusal text, copied: the alert writes its own texts into the resource
// manager, whose storage may move under a text pointer taken from it.
std::u16string RefusalText()
{
    return RscText(kRscCannotCreateEnt);
}

}  // namespace

void DrawCmdPrompt(const char16_t* text)
{
    CmdMgrFocus();
    if (text)
        CmdMgrPrompt(text);
    // The refresh comes after the prompt, so a new prompt shows at once.
    CmdMgrUpdate();
}

void DrawCmdRequest(const char16_t* name, bool fromBasePoint)
{
    CmdMgrRunCmd(name);
    if (!fromBasePoint)
        return;
    // Only a request that CmdMgrRunCmd left as the current command gets the base-point flag; with
    // no current command the point is asked plainly.
    if (IMObject* request = pgp[hCurCmd])
        request->Msg(MSG_CmdSetBasePt, MsgParm(1));
}

bool DrawCmdRefusesKind(CCmd* cmd, uint32_t kind)
{
    // A point typed on the command line leaves hCsrDoc empty, so the command's own document is
    // asked.
    IMObject* doc = pgp[hCsrDoc] ? pgp[hCsrDoc] : cmd->Doc();
    // The refusal string must outlive the message below, since check holds only its c_str pointer.
    const std::u16string refusal = RefusalText();
    MSGS_CmdDocInvalid check{doc, kind, refusal.c_str()};
    return MsgBool(cmd->Msg(MSG_CmdDocInvalid, &check));
}

void DrawCmdMarkUndo()
{
    // Without a master list no undo step is marked, and nothing is reported.
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLMarkUndo, nullptr);
}

IMObject* DrawCmdMakeTemp(uint32_t kind)
{
    IMObject* container = pgp[hCmdDoc];
    // No container and no object both answer null without an alert; NewEntityOpen shows the
    // "cannot make" alert on that null.
    if (!container)
        return nullptr;
    MSGS_DocMakeEnt make{kind, nullptr};
    auto* object = static_cast<IMObject*>(container->Msg(MSG_DocMakeEnt, &make));
    if (!object)
        return nullptr;
    // The object goes into slot 103 before it is marked temporary, so the slot names it from the
    // moment it exists.
    pgp[hCmdEnt] = object;
    object->Msg(MSG_DbSetTemp, MsgParm(1));
    return object;
}

void DrawCmdCannotMake(CCmd* cmd)
{
    std::u16string refusal = RefusalText();
    cmd->Msg(MSG_CmdError, refusal.data());
}

void DrawCmdSetField(IMObject* object, const char16_t* key, const void* value, uint32_t type)
{
    MDMObjSetData(object, key, value, type);
}

void DrawCmdDrawNow(IMObject* view, IMObject* object)
{
    // A missing view or object draws nothing.
    if (!view || !object)
        return;
    MSGS_DocDrawEnt draw{object, 1};
    view->Msg(MSG_DocDrawEnt, &draw);
}
