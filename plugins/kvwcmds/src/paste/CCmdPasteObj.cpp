/*
 * Reads the clipboard once as PASTEOBJ starts, trying an image, then a URL, then text, and keeps
 * the counted data in the command until a point is given. At that point the data and its kind go
 * to the document, which makes the object. The command then redraws what changed, marks the
 * drawing modified and ends.
 */
#include "paste/CCmdPasteObj.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include <drawkit/cmd/DrawCmdSteps.h>

#include "base/KvwCmdsText.h"
#include "text/TextCmdSteps.h"

namespace {

constexpr uint32_t kPastePrompt = 73;

IMObject* PasteFromWinMgr(uint32_t msg)
{
    IMObject* wm = pgp[hWinMgr];
    return wm ? static_cast<IMObject*>(wm->Msg(msg, nullptr)) : nullptr;
}

}  // namespace

uint32_t PasteKindOfText(const char16_t* text)
{
    IMObject* svc = pgp[hServices];
    if (!svc || !text)
        return kPasteKindText;
    MSGS_SvcWCmpN cmp{text, u"http", 4};
    return MsgI32(svc->Msg(MSG_SvcWCmpN, &cmp)) == 0 ? kPasteKindLink : kPasteKindText;
}

CCmdPasteObj::CCmdPasteObj(IMObject* data, uint32_t kind) : CCmd(CMDTYPE_NORMAL), m_data(data), m_kind(kind)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

CCmdPasteObj::~CCmdPasteObj()
{
    // Ended before a point was given: the clipboard's data goes.
    if (m_data)
        m_data->Release();
}

void CCmdPasteObj::Start()
{
    DrawCmdRequest(u"$REQPT2", false);
}

void* CCmdPasteObj::OnCmdRestore(VOIDP)
{
    DrawCmdPrompt(KvwCmdsText(kPastePrompt));
    return IM_RTN_NOTHING;
}

void* CCmdPasteObj::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (m && m->point && m->engine)
        m->engine->Msg(MSG_GPXHCsr2, m->point);
    return IM_RTN_NOTHING;
}

void* CCmdPasteObj::OnCmdGPoint2(VOIDP)
{
    DrawCmdMarkUndo();
    // The full cursor point, not the request's flat answer.
    const GPOINT3D* cursor = TextCmdCursor();
    GPOINT3D at = cursor ? *cursor : GPOINT3D{};
    if (IMObject* doc = hDoc) {
        MSGS_DocPasteObj paste{&at, m_data, m_kind};
        // The data is the document's now, whatever it answers.
        m_data = nullptr;
        if (auto* made = static_cast<IMObject*>(doc->Msg(MSG_DocPasteObj, &paste))) {
            IMObject* redraw = made;
            // The entity may replace redraw with the object to draw, or clear it to ask for a full
            // redraw.
            made->Msg(MSG_EntChgDraws, &redraw);
            if (redraw) {
                MSGS_DocDrawEnt draw{redraw, 1};
                doc->Msg(MSG_DocDrawEnt, &draw);
            } else {
                doc->Msg(MSG_DocRedraw, nullptr);
            }
            doc->Msg(MSG_DocSetModified, MsgParm(1));
        }
    }
    Release();
    return IM_RTN_NOTHING;
}

IMObject* StartCmdPasteObj()
{
    uint32_t kind = kPasteKindImage;
    IMObject* data = PasteFromWinMgr(MSG_WinMgrPasteImage);
    if (!data) {
        kind = kPasteKindLink;
        data = PasteFromWinMgr(MSG_WinMgrPasteURL);
    }
    if (!data) {
        data = PasteFromWinMgr(MSG_WinMgrPasteText);
        if (data)
            kind = PasteKindOfText(static_cast<IStr*>(data)->StrText());
    }
    // Nothing usable on the clipboard: the start reports done and no command is made.
    if (!data)
        return CmdStartStatus(CMDSTART_DONE);
    auto* cmd = new (std::nothrow) CCmdPasteObj(data, kind);
    // No command took the clipboard reference, so it is dropped here.
    if (!cmd) {
        data->Release();
        return nullptr;
    }
    cmd->Start();
    return cmd;
}
