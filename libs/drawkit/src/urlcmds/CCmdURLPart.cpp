/*
 * Runs URLPART from the fetched reply to repeated placement. The reply handler stores the file,
 * loads it as a part and switches m_state to STATE_PLACING. It then makes the tracker and asks for
 * the first point. The tracker keeps m_matrix current through its matrix notices, and the same
 * matrix both draws the cursor preview and transforms each inserted copy. Every given point
 * inserts the part's objects that are not erased and asks for the next point, until the command is
 * released.
 */
#include "urlcmds/CCmdURLPart.h"

#include "cmd/CmdSend.h"
#include "urlcmds/UrlCmdStarts.h"
#include "basekit/protocol/ObjKinds.h"

using cmdeng::Send;
using cmdeng::SendSlot;

namespace {

// "Insert part at (INS = options):"
constexpr uint32_t kRscUrlPartPrompt = 516;

}  // namespace

IMObject* StartCmdURLPart()
{
    // The text request asks for the URL. When UrlCmdRefusal finds no document or no network
    // service, its code is returned instead.
    return StartUrlCmd<CCmdURLPart>(u"$REQTEXT");
}

CCmdURLPart::CCmdURLPart(IMObject* doc) : CCmdUrlFetch(doc)
{
    // Starts from identity, so a cursor draw before the tracker's first matrix notice shows the
    // part untransformed.
    TMIdentity(&m_matrix);
    // m_state is still STATE_URL here, so the URL prompt is shown.
    OnCmdRestore(nullptr);
}

CCmdURLPart::~CCmdURLPart()
{
    // The tracker is made in OnReply and released only here.
    if (m_tracker)
        m_tracker->Release();
}

// The reply and the tracker's matrix notice have no CCmd handler of their own, so they are routed
// here. Everything else goes to the base class.
void* CCmdURLPart::OnOther(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_NetReply: return OnReply(MPPTR);
    case MSG_DTMatrixChanged: return OnMatrixChanged(MPPTR);
    }
    return CCmdUrlFetch::OnOther(MSGID, MPPTR);
}

void* CCmdURLPart::OnCmdRestore(VOIDP)
{
    CmdMgrFocus();
    CmdMgrPrompt(RscText(m_state == STATE_URL ? kRscUrlPrompt : kRscUrlPartPrompt));
    CmdMgrUpdate();
    return IM_RTN_NOTHING;
}

void* CCmdURLPart::OnAbort(VOIDP)
{
    Release();
    return IM_RTN_NOTHING;
}

void* CCmdURLPart::OnReply(MSGP)
{
    // StoreReply has already shown the alert on failure, so an empty path only ends the command.
    const std::u16string path = StoreReply(static_cast<IData*>(MPPTR));
    if (path.empty()) {
        Release();
        return IM_RTN_NOTHING;
    }
    m_state = STATE_PLACING;
    // The cached file is loaded as a data document. m_part keeps it for every later cursor draw
    // and insertion.
    m_part.Reset(static_cast<IMObject*>(SendSlot(hDocMgr, MSG_DMgrLoadDataDoc, const_cast<char16_t*>(path.c_str()))));
    // What does not load as a drawing ends the command without a word.
    if (!m_part || !m_part->Msg(MSG_DocGetEntList, nullptr)) {
        Release();
        return IM_RTN_NOTHING;
    }
    // The tracker is made only once, so a later reply reuses it.
    if (!m_tracker)
        m_tracker = MakeDynTrak(this);
    AskPoint();
    return IM_RTN_NOTHING;
}

void CCmdURLPart::AskPoint()
{
    CmdMgrRunCmd(u"$REQPT3");
    IMObject* request = pgp[hCurCmd];
    // If the point request did not become the current command, there is nothing to attach the
    // tracker to.
    if (!m_tracker || !request || request == this)
        return;
    m_tracker->DTSetBase(nullptr);
    request->Msg(MSG_CmdSetNotify, m_tracker);
}

template <class Fn>
void CCmdURLPart::ForEachPartObject(Fn fn)
{
    // The entity list is asked for afresh on each walk. The walk stops at the list's end marker or
    // at a null link.
    auto* list = static_cast<IDbObject*>(m_part ? m_part->Msg(MSG_DocGetEntList, nullptr) : nullptr);
    if (!list)
        return;
    IDbObject* end = list->DbSLEnd();
    for (IDbObject* o = list->DbFirstSL(); o && o != end; o = o->DbNextMain())
        if (!MsgBool(o->Msg(MSG_DbIsErased, nullptr)))
            fn(o);
}

void* CCmdURLPart::OnMatrixChanged(MSGP)
{
    // The tracker's record starts with its matrix.
    MPARMPTR(const TMATD*, m);
    // A notice without a record leaves the previous matrix in place.
    if (m)
        CopyTM(&m_matrix, m);
    return IM_RTN_NOTHING;
}

void* CCmdURLPart::OnCmdDrawCsr(const MSGS_CmdDrawCsr* m)
{
    IGeoProc* engine = m ? m->engine : nullptr;
    // The preview is drawn only while placing, and only when the engine has a matrix stack.
    ITMStack* stack = engine && m_state == STATE_PLACING ? engine->GPGetTMStack() : nullptr;
    if (!stack)
        return IM_RTN_NOTHING;
    // The part's matrix is pushed for the preview and popped afterwards. Each change is announced
    // to the engine, so whatever is drawn next uses the restored transform.
    stack->Msg(MSG_TMPush, nullptr);
    stack->Msg(MSG_TMSet, &m_matrix);
    engine->Msg(MSG_GPTMChanged, nullptr);
    ForEachPartObject([engine](IDbObject* o) { o->Msg(MSG_EntDraw, engine); });
    stack->Msg(MSG_TMPop, nullptr);
    engine->Msg(MSG_GPTMChanged, nullptr);
    return IM_RTN_NOTHING;
}

// The point lives in the request that is ending: it is copied here.
void* CCmdURLPart::OnCmdGPoint3(MSGP)
{
    MPARMPTR(const GPOINT3D*, given);
    if (!given || m_state != STATE_PLACING)
        return IM_RTN_NOTHING;
    // AskPoint starts the next request right after, so the point is copied before that happens.
    const GPOINT3D at = *given;
    Insert(at);
    AskPoint();
    return IM_RTN_NOTHING;
}

void CCmdURLPart::Insert(const GPOINT3D& at)
{
    // The cursor preview is erased first, so it does not stay on screen over the new objects.
    Send(m_doc, MSG_DocEraseCursor, nullptr);
    if (m_tracker)
        m_tracker->DTSetPoint(&at);
    // The undo mark comes before any object is made, so the group and every copy fall into this
    // insertion's step.
    SendSlot(hDbMasterList, MSG_DbMLMarkUndo);
    IMObject* group = nullptr;
    if (m_tracker && m_tracker->DTGroupParts()) {
        // The group is made only when the tracker's grouping option is on. It is given an id and
        // properties before any copy is added to it.
        MSGS_DocMakeEnt make{OBJKIND_GROUP, nullptr};
        group = static_cast<IMObject*>(Send(m_doc, MSG_DocMakeEnt, &make));
        if (group) {
            group->Msg(MSG_DbSetTemp, MsgParm(0));
            Send(m_doc, MSG_DocAssignId, group);
            group->Msg(MSG_EntSetProps, nullptr);
        }
    }
    // Each object is copied into the document, into the group when there is one. The copy is moved
    // by m_matrix and drawn at once. A failed copy is skipped.
    ForEachPartObject([this, group](IDbObject* o) {
        MSGS_DocAddCopy add{o, group};
        auto* copy = static_cast<IMObject*>(Send(m_doc, MSG_DocAddCopy, &add));
        if (!copy)
            return;
        copy->Msg(MSG_EntTransform, &m_matrix);
        MSGS_DocDrawEnt draw{copy, 0};
        Send(m_doc, MSG_DocDrawEnt, &draw);
    });
    // The group hears of its changed data once, after all its copies are in.
    if (group)
        group->Msg(MSG_EntDataChanged, nullptr);
    Send(m_doc, MSG_DocRedraw);
}
