#include "order/CCmdFront.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"

namespace {

constexpr char16_t kPickSetRequest[] = u"$REQPICKSS";
constexpr char16_t kPickOneRequest[] = u"$REQPICK1RO";
// The plug-in's prompts: the objects to move, then the reference for ABOVE
// and for BELOW.
constexpr uint32_t kTextPickObjects = 68;
constexpr uint32_t kTextPickAbove = 69;
constexpr uint32_t kTextPickBelow = 70;
constexpr uint32_t kAbovePrompts[] = {kTextPickObjects, kTextPickAbove};
constexpr uint32_t kBelowPrompts[] = {kTextPickObjects, kTextPickBelow};
// By kind: state 0 waits for the objects, 1 for the reference (FRONT and
// BACK never ask for one). The start (StartEditCmd) marks the undo step
// first.
const EditCmdRow kFrontRows[] = {
    {KvwCmdsText, kAbovePrompts, kPickSetRequest, nullptr},
    {KvwCmdsText, kAbovePrompts, kPickSetRequest, nullptr},
    {KvwCmdsText, kAbovePrompts, kPickSetRequest, nullptr},
    {KvwCmdsText, kBelowPrompts, kPickSetRequest, nullptr},
};

// Without a drawing there is nothing to move: the command manager reports
// the refusal with its own text.
template <CCmdFront::Kind kind>
IMObject* StartFrontCmd()
{
    IMObject* doc = CanvasDocument();
    if (!doc)
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    IMObject* cmd = StartEditCmd<CCmdFront>(doc, kind);
    return cmd ? cmd : CmdStartStatus(CMDSTART_DONE);
}

}  // namespace

IMObject* StartCmdFront()
{
    return StartFrontCmd<CCmdFront::kFront>();
}

IMObject* StartCmdBack()
{
    return StartFrontCmd<CCmdFront::kBack>();
}

IMObject* StartCmdAbove()
{
    return StartFrontCmd<CCmdFront::kAbove>();
}

IMObject* StartCmdBelow()
{
    return StartFrontCmd<CCmdFront::kBelow>();
}

CCmdFront::CCmdFront(IMObject* document, Kind kind) : CEditCmd(kFrontRows[kind]), m_doc(document), m_kind(kind) {}

CCmdFront::~CCmdFront()
{
    if (m_selection)
        m_selection->Release();
}

void* CCmdFront::OnCmdSelSet(MSGP)
{
    MPARMPTR(ISelSet*, set);
    if (m_selection)
        m_selection->Release();
    m_selection = set;
    MsgTo(m_doc, MSG_DocEraseCursor, MsgParm(0));
    if (m_kind == kFront || m_kind == kBack) {
        MoveMembers();
        Redraw();
        Release();
        return IM_RTN_NOTHING;
    }
    state = 1;
    DrawCmdRequest(kPickOneRequest, false);
    return IM_RTN_NOTHING;
}

// No reference picked: nothing moves.
void* CCmdFront::OnCmdEnt(MSGP)
{
    m_reference = static_cast<IMObject*>(MPPTR);
    if (m_reference)
        MoveMembers();
    Redraw();
    Release();
    return IM_RTN_NOTHING;
}

// The first member goes to its place, each next one right after the one
// before. A member asked to stand after itself, or inside its own sub-tree,
// is refused by the tree and stays where it is.
void CCmdFront::MoveMembers()
{
    if (!m_selection)
        return;
    m_selection->SSFirst();
    IMObject* previous = nullptr;
    for (IMObject* member = m_selection->SSNext(); member; member = m_selection->SSNext()) {
        if (previous) {
            member->Msg(MSG_DbInsAfter, previous);
        } else {
            switch (m_kind) {
            case kFront: member->Msg(MSG_DbMoveToLast, nullptr); break;
            case kBack: member->Msg(MSG_DbMoveToFirst, nullptr); break;
            case kAbove: member->Msg(MSG_DbInsAfter, m_reference); break;
            case kBelow: member->Msg(MSG_DbInsBefore, m_reference); break;
            }
        }
        previous = member;
    }
}

void CCmdFront::Redraw()
{
    MsgTo(m_doc, MSG_DocRedraw);
}
