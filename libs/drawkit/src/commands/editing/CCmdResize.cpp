#include "commands/editing/CCmdResize.h"

#include <new>

#include "cmd/CmdSend.h"
#include "commands/editing/EditCmdSteps.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr uint32_t kRscPickToResize = 442;   // "Pick object to resize:"
constexpr uint32_t kRscResizeObject = 443;   // "Resize object:"
// The prompts are the command's own (by phase): the row names where its
// texts come from.
const EditCmdRow kResizeRow{RscText, {}, nullptr, nullptr};
constexpr uint32_t kCursorHand = 10;

}  // namespace

CCmdResize::CCmdResize() : CEditCmd(kResizeRow)
{
    m_doc = pgp[hCsrDoc];
}

CCmdResize::~CCmdResize()
{
    Send(m_doc, MSG_DocEraseCursor, MsgParm(0));
    if (m_entity)
        m_entity->Msg(MSG_DbResizeFrameOff, nullptr);
    if (editcmd::EditRedrawOn())
        Send(m_doc, MSG_DocRedraw);
    SendSlot(hCmdMgr, MSG_CmdMgrPromptOn);
}

void CCmdResize::TakeEntity(IMObject* entity)
{
    m_fromObject = 1;
    Hold(entity);
}

void* CCmdResize::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CmdResizeDrag: return &m_drag;
    }
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdResize::OnCmdRestore(VOIDP)
{
    Prompt(m_entity ? kRscResizeObject : kRscPickToResize);
    return IM_RTN_NOTHING;
}

// The object is shown with its handles and the prompt box steps aside.
void CCmdResize::Hold(IMObject* entity)
{
    m_entity = entity;
    SendSlot(hCurCmd, MSG_CmdSelActiveObj, entity);
    entity->Msg(MSG_DbResizeFrameOn, nullptr);
    MSGS_DocDrawEnt draw{entity, 1};
    Send(m_doc, MSG_DocDrawEnt, &draw);
    SendSlot(hCmdMgr, MSG_CmdMgrPromptOff);
}

void* CCmdResize::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, p);
    SendSlot(hWinMgr, MSG_WinMgrSetCursor, MsgParm(kCursorHand));
    if (!p || !pgp[hOverGDraw] || MBDynPan(p))
        return IM_RTN_NOTHING;
    switch (p->code) {
    case MC_LDOWN:
        if (m_entity) {
            Begin(p);
            break;
        }
        {
            MSGS_CmdEntOpHitTest q{nullptr, 1};
            auto* hit = static_cast<IMObject*>(Msg(MSG_CmdEntOpHitTest, &q));
            if (!hit)
                return Msg(MSG_CmdAbort, nullptr);
            m_doc = pgp[hCsrDoc];
            Hold(hit);
        }
        break;
    case MC_LDRAG:
        if (m_resizing)
            DragStep(p);
        break;
    case MC_LUP:
        if (!m_resizing)
            break;
        m_resizing = 0;
        // From the object's popup one resize is all; typed, the command
        // waits for the next press on a handle.
        if (m_fromObject)
            Release();
        break;
    }
    return IM_RTN_NOTHING;
}

void CCmdResize::Begin(MOUSEPKT* p)
{
    if (!MsgBool(m_entity->Msg(MSG_EntCheckResize, p))) {
        Release();   // not on a handle: nothing changes
        return;
    }
    m_resizing = 1;
    MarkUndo();
    m_entity->Msg(MSG_DbResizeFrameOff, nullptr);
    MSGS_EntDuplicate dup{1, nullptr};
    auto* copy = static_cast<IMObject*>(m_entity->Msg(MSG_EntDuplicate, &dup));
    if (copy)
        m_entity = copy;
    m_entity->Msg(MSG_DbResizeFrameOn, nullptr);
    // The views' picture is made without the object; while the handle is
    // dragged the object is drawn through the command's cursor.
    m_entity->Msg(MSG_DbErase, MsgParm(1));
    MSGS_DocDrawEnt draw{m_entity, 0};
    Send(m_doc, MSG_DocDrawEnt, &draw);
    editcmd::RefreshAfterEdit(m_doc);
    m_entity->Msg(MSG_DbErase, MsgParm(0));
    SendSlot(hCurCmd, MSG_CmdSelActiveObj, m_entity);
    MouseToPt3(p, &m_start);
    DragStep(p);
}

void CCmdResize::DragStep(MOUSEPKT* p)
{
    MouseToPt3(p, &m_current);
    GPOINT2D to{m_current.x, m_current.y};
    m_entity->Msg(MSG_EntPrepResize, &to);
    MSGS_DocDrawCursor draw{this, nullptr};
    Send(m_doc, MSG_DocDrawCursor, &draw);
}

void* CCmdResize::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (m && m->engine && m_entity)
        m_entity->Msg(MSG_EntDraw, m->engine);
    return IM_RTN_NOTHING;
}

IMObject* StartCmdResize()
{
    return StartCmdResizeEnt(nullptr, nullptr);
}

IMObject* StartCmdResizeEnt(IMObject* entity, IMObject*)
{
    auto* cmd = new (std::nothrow) CCmdResize();
    if (!cmd)
        return nullptr;
    if (entity)
        cmd->TakeEntity(entity);
    cmd->Msg(MSG_CmdRestore, nullptr);
    return cmd;
}
