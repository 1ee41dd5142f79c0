/*
 * Eight layer commands share CCmdLayer and differ only by Kind. Begin sets an undo mark, runs
 * $REQLAYER seeded with the current layer id, and the chosen id comes back in OnCmdLayer. Most
 * kinds change layer records at once, redraw and release. MOVELAYER and COPYLAYER instead run a
 * pick request; the picked set arrives in OnCmdSelSet, whose members are duplicated through
 * OnEachMember. LAYER1 and SWLAYER enumerate the layers through OnEnumItem to hide all but the
 * chosen one.
 */
#include "commands/properties/CCmdLayer.h"

#include <new>

#include "basekit/attributes/ISelSet.h"
#include "basekit/index/IIndex.h"
#include "basekit/protocol/DocMgrMsgs.h"
#include "basekit/protocol/DocMsgs.h"
#include "basekit/protocol/LayerMsgs.h"
#include "basekit/tree/IDbMasterList.h"
#include "cmd/CmdSend.h"
#include "drawkit/cmd/CmdStarts.h"
#include "drawkit/entity/IEntity.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

constexpr char16_t kLayerRequest[] = u"$REQLAYER";
constexpr char16_t kPickRequest[] = u"$REQPICKSS";
constexpr uint32_t kRscLayerPrompt = 459;
// The layers SWLAYER keeps in sight whatever layer it switches to.
constexpr const char16_t* kKeptLayers[] = {u"Tools", u"Merge", u"Standard"};

IMObject* Status(uintptr_t s)
{
    return reinterpret_cast<IMObject*>(s);
}

template <CCmdLayer::Kind kind>
IMObject* StartLayerCmd()
{
    // With no canvas document the start returns CMDSTART_INVALIDDOC before anything is allocated.
    IMObject* doc = CanvasDocument();
    if (!doc)
        return Status(CMDSTART_INVALIDDOC);
    auto* cmd = new (std::nothrow) CCmdLayer(kind, doc);
    if (!cmd)
        return Status(CMDSTART_DONE);
    cmd->Begin();
    return cmd;
}

}  // namespace

void RegisterLayerCmds(IMObject* cmdMgr)
{
    static constexpr CmdRow kRows[] = {
        {1, u"LAYER", &StartLayerCmd<CCmdLayer::kLayer>, false},
        {2, u"LAYER1", &StartLayerCmd<CCmdLayer::kLayer1>, false},
        {3, u"SHOW", &StartLayerCmd<CCmdLayer::kShow>, false},
        {4, u"HIDE", &StartLayerCmd<CCmdLayer::kHide>, false},
        {5, u"SWLAYER", &StartLayerCmd<CCmdLayer::kSwLayer>, false},
        {6, u"TLAYER", &StartLayerCmd<CCmdLayer::kTLayer>, false},
        {7, u"MOVELAYER", &StartLayerCmd<CCmdLayer::kMoveLayer>, false},
        {8, u"COPYLAYER", &StartLayerCmd<CCmdLayer::kCopyLayer>, false},
    };
    static_assert(CmdRowsInOrder(kRows));
    RegisterCmdRows(cmdMgr, kRows);
}

CCmdLayer::CCmdLayer(Kind kind, IMObject* document) : CCmd(CMDTYPE_NORMAL), m_doc(document), m_kind(kind)
{
    fRepeatable = 1;
    fCmdIdsOnly = 1;
}

void CCmdLayer::Begin()
{
    SendSlot(hDbMasterList, MSG_DbMLMarkUndo);
    CmdMgrRunCmd(kLayerRequest);
    // The request offers the current layer first.
    if (IMObject* req = pgp[hCurCmd]; req && req != this)
        req->Msg(MSG_CmdReqStyleInit, Send(m_doc, MSG_LayerGetCurId));
    Msg(MSG_CmdRestore, nullptr);
}

void* CCmdLayer::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SSEachMember: return OnEachMember(MPPTR);
    case MSG_LayerEnumItem: return OnEnumItem(MPPTR);
    }
    return CCmd::OnOther(MSGID, MPPTR);
}

void* CCmdLayer::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(kRscLayerPrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

LAYERREC* CCmdLayer::RecordOf(uint32_t id)
{
    MSGS_IndexSend m{id, MSG_LayerGetRec, nullptr};
    return static_cast<LAYERREC*>(Send(m_doc, MSG_IndexSend, &m));
}

void CCmdLayer::SetHidden(uint32_t id, bool hidden)
{
    if (LAYERREC* rec = RecordOf(id))
        rec->hidden = hidden ? 1 : 0;
}

void CCmdLayer::ShowAlone()
{
    // MSG_LayerEnum passes each layer to OnEnumItem, which hides every layer whose id differs from
    // m_layer; only after that is m_layer made current.
    Send(m_doc, MSG_LayerEnum, this);
    Send(m_doc, MSG_LayerSetCur, MsgParm(m_layer));
}

void CCmdLayer::Redraw()
{
    Send(m_doc, MSG_DocRedraw);
}

void* CCmdLayer::OnCmdLayer(MSGP)
{
    m_layer = MsgU32(MPPTR);
    // A zero id ends the command without changing anything.
    if (!m_layer) {
        Release();
        return IM_RTN_NOTHING;
    }
    Kind kind = m_kind;
    // TLAYER toggles the layer: one whose record has hidden=1 goes through the kShow branch, while
    // a visible one, or one with no record, goes through kHide.
    if (kind == kTLayer) {
        const LAYERREC* rec = RecordOf(m_layer);
        kind = rec && rec->hidden ? kShow : kHide;
    }
    switch (kind) {
    case kLayer: Send(m_doc, MSG_LayerSetCur, MsgParm(m_layer)); break;
    case kLayer1:
        ShowAlone();
        Redraw();
        break;
    case kShow:
        SetHidden(m_layer, false);
        Redraw();
        break;
    case kHide:
        // The layer new entities go on always stays in sight.
        if (MsgU32(Send(m_doc, MSG_LayerGetCurId)) != m_layer)
            SetHidden(m_layer, true);
        Redraw();
        break;
    case kSwLayer:
        ShowAlone();
        // After everything but the chosen layer is hidden, each kept layer found by name is shown
        // again; a name that is not found gives id 0 and is skipped.
        for (const char16_t* name : kKeptLayers)
            if (uint32_t id = MsgU32(Send(m_doc, MSG_LayerFindByName, const_cast<char16_t*>(name))))
                SetHidden(id, false);
        Redraw();
        break;
    case kMoveLayer:
    // These two return without Release, so the command stays alive to receive the picked set in
    // OnCmdSelSet.
    case kCopyLayer: CmdMgrRunCmd(kPickRequest); return IM_RTN_NOTHING;
    case kTLayer: break;
    }
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdLayer::OnEnumItem(MSGP)
{
    MPARMPTR(LAYERREC*, rec);
    if (rec)
        rec->hidden = rec->id != m_layer ? 1 : 0;
    return IM_RTN_NOTHING;
}

void* CCmdLayer::OnCmdSelSet(MSGP)
{
    MPARMPTR(ISelSet*, set);
    ObjRef<ISelSet> held(set);   // the request's only reference
    if (set) {
        // The document is marked modified, the cursor erased and a further undo mark set before
        // any member is duplicated.
        Send(m_doc, MSG_DocSetModified);
        Send(m_doc, MSG_DocEraseCursor, MsgParm(0));
        SendSlot(hDbMasterList, MSG_DbMLMarkUndo);
        set->SSForEach(this, MSG_SSEachMember);
        Redraw();
    }
    // Release runs whether or not a set arrived, so an empty pick also ends the command.
    Release();
    return IM_RTN_NOTHING;
}

// MOVELAYER's copy takes the member's place (the member kept for undo);
// COPYLAYER's joins the member's parent as a new object.
void* CCmdLayer::OnEachMember(MSGP)
{
    MPARMPTR(IDbObject*, member);
    if (!member)
        return IM_RTN_NOTHING;
    // Each member is deselected before it is duplicated; the duplicate flag is 1 for MOVELAYER and
    // 0 for COPYLAYER.
    member->DbSetSelected(false);
    MSGS_EntDuplicate dup{static_cast<uint8_t>(m_kind == kMoveLayer ? 1 : 0), nullptr};
    auto* copy = static_cast<IMObject*>(member->Msg(MSG_EntDuplicate, &dup));
    // The copy's property block is changed in place: its layer slot is set to the chosen id.
    if (auto* props = static_cast<uint32_t*>(Send(copy, MSG_EntGetProps)))
        props[ENTPROP_LAYER] = m_layer;
    return IM_RTN_NOTHING;
}
