/*
 * Runs six property-change commands (line colour, fill colour, line style, fill style, layer and
 * weight) with one class whose Kind picks the table row. A start needs the canvas document and
 * opens an edit command. The picked set arrives in OnCmdSelSet, which moves to state 1 and asks
 * for the value, seeded from the document's current one. Every value handler goes through OnValue,
 * which walks the set once, writes the value into a duplicate of each member, redraws, and
 * releases the command. OnAbort walks the same set with m_aborting set, so members are only
 * unselected and redrawn, then undoes the step.
 */
#include "change/CCmdChangeC.h"

#include <cassert>
#include <iterator>
#include <new>

#include <drawkit/cmd/CmdStarts.h>
#include "base/KvwCmdsText.h"

namespace {

constexpr char16_t kChgPickSetRequest[] = u"$REQPICKSS";
constexpr uint32_t kChgTextPickObjects = 39;

// What each kind asks for, and its prompts: state 0 waits for the objects,
// 1 for the value. The start (StartEditCmd) opens the undo step first.
struct ChangeKind {
    const char16_t* request;
    uint32_t prompts[2];
};
// Indexed by Kind, as kChgRows is, so both tables keep the enum's order; a new kind needs a row in
// each.
constexpr ChangeKind kChgKinds[] = {
    {u"$REQCOLOR", {kChgTextPickObjects, 38}}, {u"$REQCOLOR", {kChgTextPickObjects, 83}},
    {u"$REQLSTYLE", {kChgTextPickObjects, 84}}, {u"$REQFSTYLE", {kChgTextPickObjects, 85}},
    {u"$REQLAYER", {kChgTextPickObjects, 86}}, {u"$REQINT", {kChgTextPickObjects, 89}},
};
// Each row borrows its prompts from the matching kChgKinds entry, and every row asks for the pick
// set first.
const EditCmdRow kChgRows[] = {
    {KvwCmdsText, kChgKinds[0].prompts, kChgPickSetRequest, nullptr},
    {KvwCmdsText, kChgKinds[1].prompts, kChgPickSetRequest, nullptr},
    {KvwCmdsText, kChgKinds[2].prompts, kChgPickSetRequest, nullptr},
    {KvwCmdsText, kChgKinds[3].prompts, kChgPickSetRequest, nullptr},
    {KvwCmdsText, kChgKinds[4].prompts, kChgPickSetRequest, nullptr},
    {KvwCmdsText, kChgKinds[5].prompts, kChgPickSetRequest, nullptr},
};

template <CCmdChangeC::Kind kind>
IMObject* StartChangeCmd()
{
    IMObject* doc = CanvasDocument();
    if (!doc)
        return CmdStartStatus(CMDSTART_INVALIDDOC);
    IMObject* cmd = StartEditCmd<CCmdChangeC>(doc, kind);
    // A null from StartEditCmd is reported as a finished start, not as an invalid document.
    return cmd ? cmd : CmdStartStatus(CMDSTART_DONE);
}

uint32_t AskU32(IMObject* doc, uint32_t msg)
{
    return MsgU32(MsgTo(doc, msg));
}

} // namespace

IMObject* StartCmdChangeLC()
{
    return StartChangeCmd<CCmdChangeC::kLineColor>();
}

IMObject* StartCmdChangeFC()
{
    return StartChangeCmd<CCmdChangeC::kFillColor>();
}

IMObject* StartCmdChangeLS()
{
    return StartChangeCmd<CCmdChangeC::kLineStyle>();
}

IMObject* StartCmdChangeFS()
{
    return StartChangeCmd<CCmdChangeC::kFillStyle>();
}

IMObject* StartCmdChangeLyr()
{
    return StartChangeCmd<CCmdChangeC::kLayer>();
}

IMObject* StartCmdChangeLW()
{
    return StartChangeCmd<CCmdChangeC::kWeight>();
}

CCmdChangeC::CCmdChangeC(IMObject* document, Kind kind) : CEditCmd(kChgRows[kind]), m_doc(document), m_kind(kind) {}

CCmdChangeC::~CCmdChangeC()
{
    if (m_selection)
        m_selection->Release();
}

void* CCmdChangeC::OnCmdSelSet(MSGP)
{
    MPARMPTR(ISelSet*, set);
    // A second set replaces the first, which is let go before the new one is kept.
    if (m_selection)
        m_selection->Release();
    m_selection = set;
    state = 1;
    AskValue();
    return IM_RTN_NOTHING;
}

// The new request is current (slot 101) once started: it takes its start
// value from the document's current one.
void CCmdChangeC::AskValue()
{
    assert(m_kind >= 0 && m_kind < int32_t(std::size(kChgKinds)));
    DrawCmdRequest(kChgKinds[m_kind].request, false);
    IMObject* request = pgp[hCurCmd];
    switch (m_kind) {
    case kLineColor:
    case kFillColor: {
        MSGS_EntSetColor init{AskU32(m_doc, m_kind == kLineColor ? MSG_DocGetLineColor : MSG_DocGetFillColor),
                              m_kind == kLineColor ? 0 : 1};
        MsgTo(request, MSG_CmdReqColorInit, &init);
        break;
    }
    case kLineStyle: MsgTo(request, MSG_CmdReqStyleInit, MsgParm(AskU32(m_doc, MSG_LStyleGetCurId))); break;
    case kFillStyle: MsgTo(request, MSG_CmdReqStyleInit, MsgParm(AskU32(m_doc, MSG_FStyleGetCurId))); break;
    case kLayer: MsgTo(request, MSG_CmdReqStyleInit, MsgParm(AskU32(m_doc, MSG_LayerGetCurId))); break;
    // The weight gets no start value from the document: it begins at 0.
    case kWeight: m_weight = 0; break;
    }
}

void* CCmdChangeC::OnCmdInt(MSGP)
{
    return OnValue(MSG_CmdInt, MPPTR);
}

void* CCmdChangeC::OnCmdColor(MSGP)
{
    return OnValue(MSG_CmdColor, MPPTR);
}

void* CCmdChangeC::OnCmdLayer(MSGP)
{
    return OnValue(MSG_CmdLayer, MPPTR);
}

void* CCmdChangeC::OnCmdLStyle(MSGP)
{
    return OnValue(MSG_CmdLStyle, MPPTR);
}

void* CCmdChangeC::OnCmdFStyle(MSGP)
{
    return OnValue(MSG_CmdFStyle, MPPTR);
}

void* CCmdChangeC::OnValue(uint32_t msg, MSGP)
{
    switch (msg) {
    // The layer and both style messages land in m_tableId; m_kind later decides which property it
    // goes to.
    case MSG_CmdColor: m_color = static_cast<int32_t>(MsgU32(MPPTR)); break;
    case MSG_CmdInt: m_weight = static_cast<int32_t>(MsgU32(MPPTR)); break;
    default: m_tableId = MsgU32(MPPTR); break;
    }
    // Kept in a local before Release, since the command is gone after it and the redraw still
    // needs the document.
    IMObject* doc = m_doc;
    WalkMembers();
    MsgTo(doc, MSG_DocRedraw);
    Release();
    return IM_RTN_NOTHING;
}

void CCmdChangeC::WalkMembers()
{
    if (!m_selection)
        return;
    // Each member comes back to this command as MSG_SSEachMember, which OnOther hands to
    // OnEachMember.
    MSGS_SSForEach each{this, MSG_SSEachMember};
    m_selection->Msg(MSG_SSForEach, &each);
}

void* CCmdChangeC::OnOther(MSGDISPATCH)
{
    if (MSGID == MSG_SSEachMember)
        return OnEachMember(MPPTR);
    return CEditCmd::OnOther(MSGID, MPPTR);
}

void* CCmdChangeC::OnEachMember(MSGP)
{
    auto* object = static_cast<IMObject*>(MPPTR);
    if (!object)
        return IM_RTN_NOTHING;
    // Unselect and redraw come before the abort check, so an abort does only these.
    static_cast<IDbObject*>(object)->DbSetSelected(false);
    MSGS_DocDrawEnt draw{object, 0};
    MsgTo(m_doc, MSG_DocDrawEnt, &draw);
    if (m_aborting)
        return IM_RTN_NOTHING;
    MSGS_EntDuplicate replace{1, nullptr};
    // The value is written into the duplicate, not the member; a member that gives no copy is left
    // as it was.
    auto* copy = static_cast<IMObject*>(object->Msg(MSG_EntDuplicate, &replace));
    if (!copy)
        return IM_RTN_NOTHING;
    // Either record may be null; then the kinds that need it leave this copy unchanged.
    auto* props = static_cast<uint32_t*>(copy->Msg(MSG_EntGetProps, nullptr));
    auto* fill = static_cast<MSGS_FStyleFillRec*>(copy->Msg(MSG_FStyleGetFillRec, nullptr));
    switch (m_kind) {
    case kLineColor: if (props) props[ENTPROP_COLOR] = static_cast<uint32_t>(m_color); break;
    case kFillColor: if (fill) fill->color = static_cast<uint32_t>(m_color); break;
    case kLineStyle: if (props) props[ENTPROP_LSTYLE] = m_tableId; break;
    case kFillStyle: if (fill) fill->styleId = m_tableId; break;
    case kLayer: if (props) props[ENTPROP_LAYER] = m_tableId; break;
    case kWeight: if (props) props[ENTPROP_WEIGHT] = static_cast<uint32_t>(m_weight); break;
    }
    copy->Msg(MSG_EntDataChanged, nullptr);
    return IM_RTN_NOTHING;
}

// The objects are let go as they were, and the step opened at the start is
// taken back. What is needed after the command ends is taken first.
void* CCmdChangeC::OnAbort(VOIDP)
{
    // Set before the walk so OnEachMember stops after unselecting and redrawing each member.
    m_aborting = 1;
    WalkMembers();
    IMObject* doc = m_doc;
    Release();
    if (IMObject* ml = pgp[hDbMasterList])
        ml->Msg(MSG_DbMLUndo, nullptr);
    MsgTo(doc, MSG_DocRedraw);
    return IM_RTN_NOTHING;
}
