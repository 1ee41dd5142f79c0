/*
 * Shared steps for drawing commands: showing prompts, starting requests, checking whether the
 * document refuses an object kind, marking undo, making objects (temporary ones too), setting
 * their fields and points, and drawing them. Most helpers take objects that may be missing and
 * then do nothing or answer null or false; both DrawCmdSetPoint overloads and EntityOf expect a
 * real object. DrawCmdMakeTemp puts what it makes into the command-entity slot, so later steps of
 * a command reach the temporary object through that slot.
 */
#include "drawkit/cmd/DrawCmdSteps.h"

#include <cassert>
#include <string>

#include "drawkit/cmd/ICmdMgr.h"
#include "drawkit/docsvc/IDocFile.h"
#include "drawkit/entity/EntityServices.h"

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
    CmdMgrUpdate();
}

void DrawCmdPromptWith(const char16_t* format, const char16_t* types, double value)
{
    ObjRef<IStr> text(MakeStr());
    // Without a format, or when no string object can be made, the format is shown as it stands; a
    // null format gives focus and an update but no prompt text.
    if (!format || !text) {
        DrawCmdPrompt(format);
        return;
    }
    StrFormat(text.Get(), types, format, value);
    DrawCmdPrompt(text->StrText());
}

void DrawCmdRequest(const char16_t* name, bool fromBasePoint)
{
    CmdMgrRunCmd(name);
    if (!fromBasePoint)
        return;
    // The request just started sits in the current-command slot; only then can it be told to take
    // the base point.
    if (IMObject* request = pgp[hCurCmd])
        request->Msg(MSG_CmdSetBasePt, MsgParm(1));
}

bool DrawCmdRefusesKind(CCmd* cmd, uint32_t kind)
{
    // The document under the cursor wins; the command's own document is used only when that slot
    // is empty.
    IMObject* doc = pgp[hCsrDoc] ? pgp[hCsrDoc] : cmd->Doc();
    // Kept in a local string so the pointer in check stays valid for the whole message.
    const std::u16string refusal = RefusalText();
    MSGS_CmdDocInvalid check{doc, kind, refusal.c_str()};
    return MsgBool(cmd->Msg(MSG_CmdDocInvalid, &check));
}

void DrawCmdMarkUndo()
{
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLMarkUndo, nullptr);
}

IMObject* DrawCmdMake(IMObject* doc, uint32_t kind)
{
    MSGS_DocMakeEnt make{kind, nullptr};
    // Without a document nothing is sent and the answer is null.
    return doc ? static_cast<IMObject*>(doc->Msg(MSG_DocMakeEnt, &make)) : nullptr;
}

IMObject* DrawCmdMakeTemp(uint32_t kind)
{
    IMObject* object = DrawCmdMake(pgp[hCmdDoc], kind);
    if (!object)
        return nullptr;
    // The slot is set before the temporary mark, so the object is reachable there as soon as it
    // exists.
    pgp[hCmdEnt] = object;
    object->Msg(MSG_DbSetTemp, MsgParm(1));
    return object;
}

void DrawCmdCannotMake(CCmd* cmd)
{
    std::u16string refusal = RefusalText();
    cmd->Msg(MSG_CmdError, refusal.data());
}

bool DrawCmdGetField(IMObject* object, const char16_t* key, void* out, uint32_t type)
{
    auto* md = GPObj<IMetadata>(hMetadata);
    // False, with nothing read, when there is no metadata manager, no object or nowhere to write.
    return md && object && out && md->MDMObjGetData(object, key, out, type);
}

void DrawCmdSetField(IMObject* object, const char16_t* key, const void* value, uint32_t type)
{
    // A missing object or value is ignored, not reported.
    if (object && value)
        MDMObjSetData(object, key, value, type);
}

void DrawCmdSetPoint(IMObject* object, int32_t index, const GPOINT2D& p)
{
    MSGS_EntSetPoint2 set{index, 0, p};
    object->Msg(MSG_EntSetPoint2, &set);
}

void DrawCmdSetPoint(IMObject* object, int32_t index, const GPOINT3D& p)
{
    MSGS_EntSetValue set{};
    set.index = index;
    set.pt3 = p;
    object->Msg(MSG_EntSetPoint3, &set);
}

void DrawCmdDraw(IMObject* docOrView, IMObject* object, bool now)
{
    if (!docOrView || !object)
        return;
    MSGS_DocDrawEnt draw{object, now ? 1u : 0u};
    docOrView->Msg(MSG_DocDrawEnt, &draw);
}

void DrawCmdDrawNow(IMObject* view, IMObject* object)
{
    DrawCmdDraw(view, object, true);
}

IEntity* EntityOf(IMObject* object)
{
    // The check runs only in builds where assert is active; elsewhere any pointer is cast as it
    // is.
    assert(object && IsDrawingKind(MsgU32(object->Msg(MSG_DbOType, nullptr))) &&
           "only a drawing object is handed over");
    // IEntity is the drawing object's view as the command engine names it:
    // the same object, never a different address.
    return reinterpret_cast<IEntity*>(object);
}
