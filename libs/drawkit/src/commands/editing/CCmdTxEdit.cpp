#include "commands/editing/CCmdTxEdit.h"

#include <new>

#include "cmd/CmdSend.h"
#include "commands/editing/EditCmdSteps.h"
#include "drawkit/commands/EditCmdStarts.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr uint32_t kRscPickEditObject = 451;   // "Pick Edit Object:"
// The prompts are the command's own (by phase): the row names where its
// texts come from.
const EditCmdRow kTxEditRow{RscText, {}, nullptr, nullptr};
constexpr uint32_t kKeyMask = 0xFFFF;

}  // namespace

CCmdTxEdit::CCmdTxEdit(IMObject* entity, IStr* text) : CEditCmd(kTxEditRow), m_entity(entity), m_text(text)
{
    m_entityDoc = static_cast<IMObject*>(entity->Msg(MSG_EntGetDoc, nullptr));
    Send(m_entityDoc, MSG_DocSetModified, MsgParm(1));
}

CCmdTxEdit::~CCmdTxEdit()
{
    pgp[hActiveTextEdit] = nullptr;
    if (hDoc) {
        hDoc->Msg(MSG_DocEraseCursor, MsgParm(0));
        m_entity->Msg(MSG_DbErase, MsgParm(0));
        Send(m_entityDoc, MSG_DocRedraw);
        m_entity->Msg(MSG_TxEditEnd, nullptr);
        m_entity->Msg(MSG_EntDataChanged, m_text);
        hDoc->Msg(MSG_DocRedraw, nullptr);
    }
    if (IMObject* editor = pgp[hTxEdit]) {
        pgp[hTxEdit] = nullptr;
        editor->Release();
    }
    SendSlot(hCmdMgr, MSG_CmdMgrPromptOn);
}

IGTextEdit* CCmdTxEdit::Editor() const
{
    return static_cast<IGTextEdit*>(pgp[hTxEdit]);
}

bool CCmdTxEdit::Begin(bool enterEnds)
{
    SendSlot(hCmdMgr, MSG_CmdMgrPromptOff);
    MarkUndo();
    pgp[hTxEdit] = MakeGTextEdit(reinterpret_cast<IEntity*>(m_entity), m_text, enterEnds);
    m_entity->Msg(MSG_TxEditBegin, nullptr);
    // The duplicate is the object edited from now on; a text-bearing
    // object binds it and its text to the editor as it makes it.
    MSGS_EntDuplicate dup{1, nullptr};
    if (auto* copy = static_cast<IMObject*>(m_entity->Msg(MSG_EntDuplicate, &dup)))
        m_entity = copy;
    SendSlot(hCurCmd, MSG_CmdSelActiveObj, m_entity);
    hDoc = static_cast<IMObject*>(m_entity->Msg(MSG_EntGetDoc, nullptr));
    m_entity->Msg(MSG_EntDataChanged, m_text);
    // The views are drawn without the object; the editor draws its text.
    IMObject* active = pgp[hActiveTextEdit];
    pgp[hActiveTextEdit] = nullptr;
    m_entity->Msg(MSG_DbErase, MsgParm(1));
    Send(m_entityDoc, MSG_DocRedraw);
    pgp[hActiveTextEdit] = active;
    // The caret goes under the mouse that started the edit.
    if (const auto* now = static_cast<const MOUSEPKT*>(SendSlot(hWinMgr, MSG_WinMgrGetMousePkt))) {
        MOUSEPKT press = *now;
        press.code = MC_LDOWN;
        if (IGTextEdit* editor = Editor(); editor && editor->TxEditMouse(&press) != TXEDIT_GOON) {
            Release();
            return false;
        }
    }
    OnCmdRestore(nullptr);
    return true;
}

void* CCmdTxEdit::OnCmdAllowRClick(VOIDP)
{
    return IM_RTN_TRUE;
}

void* CCmdTxEdit::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_CmdSetColor: return OnSetColor(MPPTR);
    case MSG_EntViewClosing: return OnViewClosing(MPPTR);
    }
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdTxEdit::OnCmdRestore(VOIDP)
{
    Prompt(m_entity ? 0 : kRscPickEditObject);
    return IM_RTN_NOTHING;
}

void* CCmdTxEdit::OnCmdMouse(MSGP)
{
    MPARMPTR(MOUSEPKT*, p);
    if (!p || !pgp[hOverGDraw] || MBDynPan(p))
        return IM_RTN_NOTHING;
    if (p->code == MC_LDOWN) {
        // The object is looked for under the cursor as the views show it.
        m_entity->Msg(MSG_DbErase, MsgParm(0));
        MSGS_CmdEntOpHitTest q{nullptr, 1};
        auto* hit = static_cast<IMObject*>(Msg(MSG_CmdEntOpHitTest, &q));
        m_entity->Msg(MSG_DbErase, MsgParm(1));
        if (hit != m_entity) {
            Release();   // a press elsewhere ends the edit and keeps the text
            return IM_RTN_NOTHING;
        }
    }
    IGTextEdit* editor = Editor();
    if (!editor || editor->TxEditMouse(p) != TXEDIT_GOON)
        Release();
    return IM_RTN_NOTHING;
}

void* CCmdTxEdit::OnCmdKey(MSGP)
{
    IGTextEdit* editor = Editor();
    if (!editor || editor->TxEditKey(MsgU32(MPPTR) & kKeyMask) != TXEDIT_GOON)
        Release();
    return IM_RTN_TRUE;   // every key is the editor's
}

void* CCmdTxEdit::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    if (!m || !m->engine)
        return IM_RTN_NOTHING;
    m_entity->Msg(MSG_DbErase, MsgParm(0));
    m_entity->Msg(MSG_EntDraw, m->engine);
    m_entity->Msg(MSG_DbErase, MsgParm(1));
    return IM_RTN_NOTHING;
}

// A colour chosen during the edit applies to the object edited.
void* CCmdTxEdit::OnSetColor(MSGP)
{
    MPARMPTR(MSGS_CmdSetColor*, c);
    if (c)
        m_entity->Msg(MSG_EntSetColor, c);
    return IM_RTN_NOTHING;
}

void* CCmdTxEdit::OnViewClosing(MSGP)
{
    auto* shown = static_cast<IMObject*>(MPPTR);
    if (shown && (shown == m_entity || MsgBool(m_entity->Msg(MSG_DbIsChildOf, shown))))
        Release();
    return IM_RTN_NOTHING;
}

IMObject* StartCmdTxEdit(IEntity* entity, IStr* text, bool enterEnds)
{
    if (pgp[hTxEdit] || !entity || !text)
        return nullptr;
    auto* cmd = new (std::nothrow) CCmdTxEdit(reinterpret_cast<IMObject*>(entity), text);
    if (!cmd)
        return nullptr;
    return cmd->Begin(enterEnds) ? cmd : nullptr;
}
