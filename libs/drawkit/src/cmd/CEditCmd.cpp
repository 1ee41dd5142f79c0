/*
 * Base for editing commands, steered by a row that names their prompt texts, a command to run at
 * start and one to run after a pick. Begin marks the undo step before anything changes. The copy
 * helpers deselect each selected object, duplicate it and collect the copies in m_copies, which
 * TransformCopies moves by a matrix and redraws. EndUndoing releases the command and then undoes
 * the step.
 */
#include "drawkit/cmd/CEditCmd.h"

#include "drawkit/cmd/DrawCmdSteps.h"
#include "drawkit/cmd/ICmdMgr.h"

CEditCmd::CEditCmd(const EditCmdRow& row, CMDTYPE type) : CCmd(type), m_row(row)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

void CEditCmd::Begin()
{
    MarkUndo();
    OnBegin();
    // Runs after OnBegin, so the command's own start work is done when the named command starts.
    if (m_row.start)
        CmdMgrRunCmd(m_row.start);
}

void* CEditCmd::OnCmdRestore(MSGP)
{
    if (m_row.prompts.empty())
        return CCmd::OnCmdRestore(MPPTR);
    // A state outside the prompts shows no text, the same as a prompt id of 0 in Prompt.
    const bool hasText = state >= 0 && size_t(state) < m_row.prompts.size();
    Prompt(hasText ? m_row.prompts[size_t(state)] : 0);
    return IM_RTN_NOTHING;
}

void* CEditCmd::OnCmdSelected(MSGP)
{
    if (!m_row.afterPick)
        return CCmd::OnCmdSelected(MPPTR);
    // Only a pick in state 0 runs the after-pick command; moving to state 1 makes later picks do
    // nothing.
    if (state != 0)
        return IM_RTN_NOTHING;
    state = 1;
    CmdMgrRunCmd(m_row.afterPick);
    return IM_RTN_NOTHING;
}

void CEditCmd::Prompt(uint32_t n)
{
    DrawCmdPrompt(n ? m_row.text(n) : nullptr);
}

void CEditCmd::PromptWith(uint32_t n, const char16_t* types, double value)
{
    DrawCmdPromptWith(m_row.text(n), types, value);
}

void CEditCmd::MarkUndo()
{
    DrawCmdMarkUndo();
    m_marked = true;
}

void CEditCmd::RollbackUndo()
{
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLRollbackUndo, nullptr);
}

void CEditCmd::EndUndoing()
{
    // The document is read before Release and used after it for the redraw.
    IMObject* doc = hDoc;
    Release();
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLUndo, nullptr);
    if (doc)
        doc->Msg(MSG_DocRedraw, nullptr);
}

std::vector<IMObject*> CEditCmd::SelectedObjects() const
{
    std::vector<IMObject*> out;
    if (!hDoc)
        return out;
    ObjRef<IDbEnumObj> walk(static_cast<IDbEnumObj*>(hDoc->Msg(MSG_DocGetEntEnum, nullptr)));
    if (!walk)
        return out;
    while (IDbObject* o = walk->DbEnumNext())
        if (MsgBool(o->Msg(MSG_DbIsSelected, nullptr)))
            out.push_back(o);
    return out;
}

IMObject* CEditCmd::ReplaceByCopy(IMObject* object, const TMATD* m, bool draw)
{
    // Deselected first, so the original is drawn unselected when CopySelected redraws it.
    object->Msg(MSG_DbSetSelected, MsgParm(0));
    MSGS_EntDuplicate dup{1, nullptr};
    auto* copy = static_cast<IMObject*>(object->Msg(MSG_EntDuplicate, &dup));
    if (!copy)
        return nullptr;
    if (m)
        copy->Msg(MSG_EntTransform, const_cast<TMATD*>(m));
    if (draw && hDoc) {
        MSGS_DocDrawEnt drawCopy{copy, 0};
        hDoc->Msg(MSG_DocDrawEnt, &drawCopy);
    }
    return copy;
}

void CEditCmd::CopySelected(bool drawCopies)
{
    const std::vector<IMObject*> objects = SelectedObjects();
    if (hDoc)
        hDoc->Msg(MSG_DocEraseCursor, MsgParm(0));
    for (IMObject* o : objects) {
        IMObject* copy = ReplaceByCopy(o, nullptr, drawCopies);
        if (hDoc) {
            MSGS_DocDrawEnt old{o, 0};
            hDoc->Msg(MSG_DocDrawEnt, &old);
        }
        // An object whose duplicate fails is still redrawn but adds no copy.
        if (copy)
            m_copies.push_back(copy);
    }
    if (hDoc)
        hDoc->Msg(MSG_DocRefreshViews, nullptr);
}

void CEditCmd::TransformCopies(TMATD* m)
{
    // Each call applies m on top of earlier calls, so two calls with a move of 5 move the copies
    // by 10.
    for (IMObject* copy : m_copies) {
        copy->Msg(MSG_EntTransform, m);
        if (hDoc) {
            MSGS_DocDrawEnt draw{copy, 0};
            hDoc->Msg(MSG_DocDrawEnt, &draw);
        }
    }
    if (hDoc)
        hDoc->Msg(MSG_DocRefreshViews, nullptr);
}
