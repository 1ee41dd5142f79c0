/*
 * Runs RESNAP: the start asks for a pick set, and when the set arrives OnCmdSelSet does the whole
 * job at once. It marks one undo step and asks the set to visit its members; each visit comes back
 * as MSG_SSEachMember through OnOther and replaces that object with a snapped duplicate. The
 * command releases itself after one set.
 */
#include "change/CCmdReSnap.h"

#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"

namespace {

constexpr char16_t kSnapPickSetRequest[] = u"$REQPICKSS";
constexpr uint32_t kSnapTextPickObjects = 66;
constexpr uint32_t kSnapPrompts[] = {kSnapTextPickObjects};
// The step is marked once the objects are known, not at the start.
const EditCmdRow kSnapRow{KvwCmdsText, kSnapPrompts, kSnapPickSetRequest, nullptr};
// Every defining point, and the lengths.
constexpr uint32_t kSnapSnapFlags = 3;

} // namespace

IMObject* StartCmdReSnap()
{
    IMObject* doc = CanvasDocument();
    if (!doc)
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdReSnap(doc);
    if (!cmd)
        return CmdStartStatus(CMDSTART_DONE);
    // The pick-set request is made only after the command exists, so the set it yields has a
    // command to reach.
    DrawCmdRequest(kSnapPickSetRequest, false);
    return cmd;
}

CCmdReSnap::CCmdReSnap(IMObject* document) : CEditCmd(kSnapRow), m_doc(document) {}

CCmdReSnap::~CCmdReSnap()
{
    if (m_selection)
        m_selection->Release();
}

void* CCmdReSnap::OnCmdSelSet(MSGP)
{
    MPARMPTR(ISelSet*, set);
    // A second set replaces the first, which is released here; the last one is released by the
    // destructor.
    if (m_selection)
        m_selection->Release();
    m_selection = set;
    IMObject* doc = m_doc;
    MsgTo(doc, MSG_DocEraseCursor, MsgParm(0));
    m_grid = static_cast<IMObject*>(MsgTo(doc, MSG_GridGetCur));
    // The step is marked before any duplicate is made, so every replacement falls in this one
    // step.
    MarkUndo();
    if (m_selection) {
        MSGS_SSForEach each{this, MSG_SSEachMember};
        m_selection->Msg(MSG_SSForEach, &each);
    }
    MsgTo(doc, MSG_DocRedraw);
    // The command ends after one set.
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdReSnap::OnOther(MSGDISPATCH)
{
    if (MSGID == MSG_SSEachMember)
        return OnEachMember(MPPTR);
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdReSnap::OnEachMember(MSGP)
{
    auto* object = static_cast<IMObject*>(MPPTR);
    if (!object)
        return IM_RTN_NOTHING;
    // The original is deselected and erased from the view even when no duplicate comes back.
    static_cast<IDbObject*>(object)->DbSetSelected(false);
    MSGS_EntDuplicate replace{1, nullptr};
    auto* copy = static_cast<IMObject*>(object->Msg(MSG_EntDuplicate, &replace));
    MSGS_DocDrawEnt erase{object, 0};
    MsgTo(m_doc, MSG_DocDrawEnt, &erase);
    if (!copy)
        return IM_RTN_NOTHING;
    MSGS_EntSnapPoints snap{m_grid, kSnapSnapFlags};
    copy->Msg(MSG_EntSnapPoints, &snap);
    MSGS_DocDrawEnt draw{copy, 0};
    MsgTo(m_doc, MSG_DocDrawEnt, &draw);
    return IM_RTN_NOTHING;
}
