/*
 * The DELSYM command. StartCmdDelSym makes the command on the canvas document, and Begin marks
 * undo and asks for a name. A typed name goes through OnCmdText. A first break opens the symbol
 * picker instead, whose answer reaches OnPicked through OnOther. A second break, or a picker that
 * fails to open, ends the command. Each path releases the command. OnAbort releases it and then
 * asks the master list to undo.
 */
#include "symbols/CCmdDelSym.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"
#include "symbols/SymbolSteps.h"

namespace {

constexpr char16_t kDelTextRequest[] = u"$REQTEXT";
constexpr uint32_t kDelTextName = 51;
constexpr char16_t kDelUsedTitle[] = u"Cannot delete currently-used symbol";

} // namespace

IMObject* StartCmdDelSym()
{
    // The cursor document is set before the command is made.
    pgp[hCsrDoc] = symbols::ActiveDocument();
    auto* cmd = new (std::nothrow) CCmdDelSym(CanvasDocument());
    if (!cmd)
        return CmdStartStatus(CMDSTART_DONE);
    cmd->Begin();
    return cmd;
}

CCmdDelSym::CCmdDelSym(IMObject* document) : CCmd(CMDTYPE_NORMAL), m_doc(document)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

CCmdDelSym::~CCmdDelSym()
{
    symbols::ClosePicker(m_picker);
}

void CCmdDelSym::Begin()
{
    DrawCmdMarkUndo();
    DrawCmdRequest(kDelTextRequest, false);
}

void* CCmdDelSym::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DlgPickSymResult: return OnPicked(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdDelSym::OnCmdRestore(VOIDP)
{
    DrawCmdPrompt(KvwCmdsText(kDelTextName));
    return IM_RTN_NOTHING;
}

void CCmdDelSym::DeleteUnlessUsed(IMObject* def, IStr* name)
{
    // Both callers send MSG_DocMarkUsed before this flag is read.
    if (static_cast<IDbObject*>(def)->DbIsUsedFlag()) {
        MakeDlgAlert(kDelUsedTitle, name->StrText(), nullptr);
        return;
    }
    MsgTo(m_doc, MSG_DocDeleteSymDef, name);
    MsgTo(m_doc, MSG_DocRedraw);
}

// A name no definition bears deletes nothing and says nothing.
void* CCmdDelSym::OnCmdText(MSGP)
{
    MPARMPTR(const char16_t*, text);
    MsgTo(m_doc, MSG_DocEraseCursor, MsgParm(1));
    MsgTo(m_doc, MSG_DocMarkUsed);
    ObjRef<IStr> name(MakeStr(text ? text : u""));
    auto* def = name ? static_cast<IMObject*>(MsgTo(m_doc, MSG_DocFindSymDef, name.Get())) : nullptr;
    if (def)
        DeleteUnlessUsed(def, name.Get());
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdDelSym::OnCmdBreak(VOIDP)
{
    // A second break ends the command. The first one opens the picker.
    if (m_dialogShown) {
        Release();
        return IM_RTN_NOTHING;
    }
    m_dialogShown = 1;
    m_picker = symbols::OpenPicker(m_doc, this);
    // Without a picker nothing is left to wait for.
    if (!m_picker)
        Release();
    return IM_RTN_NOTHING;
}

// The record is valid during the call only: the name is copied before
// anything else is done.
void* CCmdDelSym::OnPicked(MSGP)
{
    MPARMPTR(const MSGS_DlgPickSymResult*, r);
    // Cleared first, so the destructor's ClosePicker is given null rather than the dialog that has
    // answered.
    m_picker = nullptr;
    MsgTo(m_doc, MSG_DocMarkUsed);
    if (r && r->symbol && r->name) {
        ObjRef<IStr> name(MakeStr(r->name));
        if (name)
            DeleteUnlessUsed(r->symbol, name.Get());
    }
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdDelSym::OnAbort(VOIDP)
{
    // After Release only the master list is used, never a member.
    Release();
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLUndo, nullptr);
    return IM_RTN_NOTHING;
}
