/*
 * Places copies of another drawing's objects. StartCmdPart opens the file dialog in state 0.
 * OnOther routes the dialog's answer and the tracker's matrix reports. OnFileResult drops the
 * dialog, loads the part, makes the tracker once and asks for a point with the tracker attached.
 * While the user moves the mouse, OnMatrixChanged keeps the latest matrix and OnCmdDrawCsr draws
 * the part through it. Each point then places transformed copies as one undo step and asks again.
 * Abort and cancel only release the command; the destructor frees the dialog, tracker and part.
 */
#include "parts/CCmdPart.h"

#include <new>

#include "base/DraftopsText.h"

namespace {

constexpr uint32_t kTextPlacePoint = 16;
constexpr uint32_t kTextPartFile = 17;
// State 0 the file dialog, 1 the placements. Each placement marks its own
// step: none is marked at the start.
constexpr uint32_t kPartPrompts[] = {kTextPartFile, kTextPlacePoint};
const EditCmdRow kPartRow{DraftopsText, kPartPrompts, nullptr, nullptr};

}  // namespace

parts::PartChoice& PartFileChoice()
{
    // A function-local static, so the chosen name and type persist from one run to the next.
    static parts::PartChoice choice;
    return choice;
}

IMObject* StartCmdPart()
{
    auto* cmd = new (std::nothrow) CCmdPart();
    if (!cmd)
        return nullptr;
    cmd->ChooseFile();
    return cmd;
}

CCmdPart::CCmdPart() : CEditCmd(kPartRow)
{
    TMIdentity(&m_matrix);
}

// However the command ends, the part and the tracker go, and a dialog still
// open answers nobody.
CCmdPart::~CCmdPart()
{
    parts::DropDialog(this, &m_dialog);
    if (m_tracker)
        m_tracker->Release();
    if (m_part)
        m_part->Release();
}

void CCmdPart::ChooseFile()
{
    m_dialog = parts::OpenDialog(this, hDoc, &PartFileChoice());
    OnCmdRestore(nullptr);
}

void* CCmdPart::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DTMatrixChanged: return OnMatrixChanged(MPPTR);
    case MSG_DlgFileResult: return OnFileResult(MPPTR);
    case MSG_DlgFileCancel: return OnFileCancel();
    }
    return CEditCmd::OnOther(MSGID, MPPTR);
}

// Every placement made stays.
void* CCmdPart::OnAbort(VOIDP)
{
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdPart::OnFileResult(MSGP)
{
    MPARMPTR(const MSGS_DlgFileResult*, r);
    // Answers arriving outside state 0, or without a path, are ignored.
    if (state != 0 || !r || !r->path)
        return IM_RTN_NOTHING;
    parts::DropDialog(this, &m_dialog);
    state = 1;
    m_part = parts::LoadPart(r->path);
    // LoadPart has already alerted the user, so the command just ends.
    if (!m_part) {
        Release();
        return IM_RTN_NOTHING;
    }
    // The tracker is made once and reused for every placement.
    if (!m_tracker)
        m_tracker = MakeDynTrak(this);
    AskPoint();
    return IM_RTN_NOTHING;
}

void* CCmdPart::OnFileCancel()
{
    parts::DropDialog(this, &m_dialog);
    Release();
    return IM_RTN_NOTHING;
}

// The tracker follows the mouse from the part's origin and reports its
// matrix to the command.
void CCmdPart::AskPoint()
{
    CmdMgrRunCmd(u"$REQPT3");
    IMObject* request = pgp[hCurCmd];
    // When no new request became current, no tracker is attached.
    if (!m_tracker || !request || request == this)
        return;
    m_tracker->DTSetBase(nullptr);
    request->Msg(MSG_CmdSetNotify, m_tracker);
}

void* CCmdPart::OnMatrixChanged(MSGP)
{
    MPARMPTR(const DYNTRAKREC*, rec);
    if (rec)
        CopyTM(&m_matrix, &rec->matrix);
    return IM_RTN_NOTHING;
}

void* CCmdPart::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    IGeoProc* engine = m ? m->engine : nullptr;
    ITMStack* stack = engine && m_part ? engine->GPGetTMStack() : nullptr;
    if (!stack)
        return IM_RTN_NOTHING;
    // Each push is popped and the engine is told both times, so later drawing uses the restored
    // matrix.
    stack->Msg(MSG_TMPush, nullptr);
    stack->Msg(MSG_TMSet, &m_matrix);
    engine->Msg(MSG_GPTMChanged, nullptr);
    parts::ForEachObject(m_part, [engine](IDbObject* o) { o->Msg(MSG_EntDraw, engine); });
    stack->Msg(MSG_TMPop, nullptr);
    engine->Msg(MSG_GPTMChanged, nullptr);
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdPart::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given || state != 1 || !m_part)
        return IM_RTN_NOTHING;
    // Copied before AskPoint starts the next request.
    const GPOINT3D at = *given;
    Place(at);
    AskPoint();
    return IM_RTN_NOTHING;
}

void CCmdPart::Place(const GPOINT3D& at)
{
    if (!hDoc)
        return;
    // The cursor preview is erased before real objects are added.
    hDoc->Msg(MSG_DocEraseCursor, MsgParm(0));
    if (m_tracker)
        m_tracker->DTSetPoint(&at);
    // Each placement marks its own undo step.
    MarkUndo();
    IMObject* group = m_tracker && m_tracker->DTGroupParts() ? parts::MakePlacementGroup(hDoc) : nullptr;
    IMObject* doc = hDoc;
    parts::ForEachObject(m_part, [this, doc, group](IDbObject* o) {
        MSGS_DocAddCopy add{o, group};
        auto* copy = static_cast<IMObject*>(doc->Msg(MSG_DocAddCopy, &add));
        // A copy the document refuses is skipped; the other copies are still placed.
        if (!copy)
            return;
        copy->Msg(MSG_EntTransform, &m_matrix);
        DrawCmdDraw(doc, copy);
    });
    // The group hears once, after all copies are in it.
    if (group)
        group->Msg(MSG_EntDataChanged, nullptr);
    doc->Msg(MSG_DocRedraw, nullptr);
}
