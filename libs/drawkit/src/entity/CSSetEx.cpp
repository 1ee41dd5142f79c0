// The document-aware selection set: drag feedback, move and copy by one
// matrix, and the kept-set protocol through which editing commands preview
// and commit replacements of the members.

#include "entity/CSSetEx.h"

#include <panekit.h>

#include "drawkit/entity/EntityServices.h"
#include "drawkit/entity/IEntity.h"
#include "drawkit/geoproc/IGeoProc.h"

// A walk reads the set's own cursor: an emptied slot answers null and so
// ends it, as it ends every cursor walk of a selection set.
template <class F>
void CSSetEx::Walk(ISelSet* set, F f)
{
    if (!set)
        return;
    set->SSFirst();
    while (IMObject* o = set->SSNext())
        f(o);
}

ISelSetEx* MakeSelSetEx(IMObject* doc, ISelSet* set)
{
    if (!set)
        set = MakeSelSet(doc);
    if (!set)
        return nullptr;
    return new CSSetEx(doc, set);
}

CSSetEx::CSSetEx(IMObject* doc, ISelSet* set) : m_doc(doc), m_set(set) {}

CSSetEx::~CSSetEx()
{
    // The kept objects are not released here: after a commit they are the
    // document's, and their reference went with them into its tree.
    if (m_kept)
        m_kept->Release();
    if (m_set)
        m_set->Release();
}

void* CSSetEx::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_SSDragStart: return OnDragStart();
    case MSG_SSDragDraw: return OnDragDraw(MPPTR, false);
    case MSG_SSMoveAll: return OnApplyAll(MPPTR, MSG_SSMoveOne);
    case MSG_SSMoveOne: return OnMoveOne(MPPTR);
    case MSG_SSDragEnd: return OnDragEnd();
    case MSG_SSCopyStart: return IM_RTN_NOTHING;
    case MSG_SSDrawXform: return OnDragDraw(MPPTR, true);
    case MSG_SSCopyAll: return OnApplyAll(MPPTR, MSG_SSCopyOne);
    case MSG_SSCopyOne: return OnCopyOne(MPPTR);
    case MSG_SSDeselectAll: return OnDeselectAll();
    case MSG_SSEraseAll: return OnEraseAll();
    case MSG_SSRestoreKept: return OnRestoreKept(MPPTR);
    case MSG_SSEraseKeep: return OnEraseKeep(MPPTR);
    case MSG_SSAbort: return IM_RTN_NOTHING;
    }
    if ((MSGID & MSGC_MASK) == MSGC_SELSET)
        return OnWrapped(MSGID, MPPTR);
    return IM_RTN_IGNORED;
}

// The members stop showing as selected and fade in place while they drag.
void* CSSetEx::OnDragStart()
{
    Walk(m_set, [](IMObject* o) {
        o->Msg(MSG_DbSetSelected, MsgParmBool(false));
        SetVisRefTree(o, true);
    });
    RedrawAll();
    return IM_RTN_NOTHING;
}

// The members drawn into gp under m. A drag draws them at full strength and
// leaves them faded again for the views; keepFlags leaves the flags alone.
void* CSSetEx::OnDragDraw(MSGP, bool keepFlags)
{
    MPARMPTR(const MSGS_SSDrawXform*, r);
    if (!r || !r->gp || !r->m)
        return IM_RTN_NOTHING;
    ITMStack* stack = r->gp->GPGetTMStack();
    if (!stack)
        return IM_RTN_NOTHING;
    // The matrix replaces the top for the time of the drawing: the members
    // are drawn where the drag puts them, not where the view put them.
    stack->Msg(MSG_TMPush, nullptr);
    stack->Msg(MSG_TMSet, r->m);
    r->gp->Msg(MSG_GPTMChanged, nullptr);
    Walk(m_set, [r, keepFlags](IMObject* o) {
        if (!keepFlags)
            SetVisRefTree(o, false);
        o->Msg(MSG_EntDraw, r->gp);
        if (!keepFlags)
            SetVisRefTree(o, true);
    });
    stack->Msg(MSG_TMPop, nullptr);
    r->gp->Msg(MSG_GPTMChanged, nullptr);
    return IM_RTN_NOTHING;
}

// One per-member message for every filled slot, the matrix held only for
// the duration of the call.
void* CSSetEx::OnApplyAll(MSGP, uint32_t perMember)
{
    if (!m_set)
        return IM_RTN_NOTHING;
    m_xform = static_cast<TMATD*>(MPPTR);
    if (m_doc)
        m_doc->Msg(MSG_DocEraseCursor, nullptr);
    m_set->SSForEach(this, perMember);
    m_xform = nullptr;
    RedrawAll();
    return IM_RTN_NOTHING;
}

// A move replaces the member by a transformed duplicate in its place (and
// in the undo history).
void* CSSetEx::OnMoveOne(MSGP)
{
    auto* member = static_cast<IMObject*>(MPPTR);
    if (!member)
        return IM_RTN_NOTHING;
    SetVisRefTree(member, false);
    TransformCopy(member, true);
    return IM_RTN_NOTHING;
}

// A copy adds a transformed duplicate with an id of its own.
void* CSSetEx::OnCopyOne(MSGP)
{
    if (auto* member = static_cast<IMObject*>(MPPTR))
        TransformCopy(member, false);
    return IM_RTN_NOTHING;
}

void* CSSetEx::OnDragEnd()
{
    if (!m_set)
        return IM_RTN_NOTHING;
    Walk(m_set, [](IMObject* o) {
        o->Msg(MSG_DbSetSelected, MsgParmBool(false));
        SetVisRefTree(o, false);
    });
    RedrawAll();
    return IM_RTN_NOTHING;
}

void* CSSetEx::OnDeselectAll()
{
    if (!m_set)
        return IM_RTN_NOTHING;
    Walk(m_set, [](IMObject* o) { o->Msg(MSG_DbSetSelected, MsgParmBool(false)); });
    RedrawAll();
    return IM_RTN_NOTHING;
}

void* CSSetEx::OnEraseAll()
{
    Walk(m_set, [](IMObject* o) { o->Msg(MSG_DbSetErased, MsgParmBool(true)); });
    RedrawAll();
    return IM_RTN_NOTHING;
}

// A preview: the replacements are shown as temporary objects and let go at
// once, so the next collection starts empty.
void* CSSetEx::OnRestoreKept(MSGP)
{
    MPARMPTR(const MSGS_SSRestoreKept*, r);
    if (!r)
        return IM_RTN_NOTHING;
    Collect(r->receiver);
    if (!m_kept)
        return IM_RTN_NOTHING;
    IMObject* doc = r->doc;
    Walk(m_kept, [doc](IMObject* o) {
        o->Msg(MSG_DbSetErased, MsgParmBool(false));
        o->Msg(MSG_DbSetTemp, MsgParmBool(true));
        if (doc) {
            MSGS_DocDrawEnt draw{o, 0};
            doc->Msg(MSG_DocDrawEnt, &draw);
        }
    });
    EmptyKept();
    return IM_RTN_NOTHING;
}

// A commit: the replacements become visible and stay in the kept set; the
// members are erased as one undoable change when asked.
void* CSSetEx::OnEraseKeep(MSGP)
{
    MPARMPTR(const MSGS_SSEraseKeep*, r);
    if (!r)
        return IM_RTN_NOTHING;
    Collect(r->receiver);
    if (r->erase)
        Walk(m_set, [](IMObject* o) { o->Msg(MSG_DbErase, MsgParmBool(true)); });
    Walk(m_kept, [](IMObject* o) { o->Msg(MSG_DbSetErased, MsgParmBool(false)); });
    return IM_RTN_NOTHING;
}

void* CSSetEx::OnWrapped(MSGDISPATCH)
{
    return m_set ? m_set->Msg(MSGID, MPPTR) : IM_RTN_IGNORED;
}

void CSSetEx::Collect(IMObject* receiver)
{
    if (!m_kept)
        m_kept = MakeSelSet(m_doc);
    else
        EmptyKept();
    if (!m_kept || !receiver)
        return;
    // The members are listed first: the receiver may add to the kept set
    // while it is asked, but never to the wrapped one.
    Walk(m_set, [this, receiver](IMObject* member) {
        MSGS_SSCollectKept c{member, m_kept};
        receiver->Msg(MSG_SSCollectKept, &c);
    });
}

// Each kept object gives up its id and the reference it handed over.
void CSSetEx::EmptyKept()
{
    if (!m_kept)
        return;
    IMObject** objects = m_kept->SSGetArray();
    const uint32_t n = m_kept->SSCount();
    for (uint32_t i = 0; objects && i < n; ++i) {
        if (IMObject* o = objects[i]) {
            objects[i] = nullptr;
            o->Msg(MSG_DbSetId, MsgParm(0));
            o->Release();
        }
    }
    m_kept->SSClear();
}

void CSSetEx::TransformCopy(IMObject* member, bool insert)
{
    MSGS_EntDuplicate dup{static_cast<uint8_t>(insert ? 1 : 0), nullptr};
    // A member that makes no copy is skipped; the others still go.
    auto* copy = static_cast<IMObject*>(member->Msg(MSG_EntDuplicate, &dup));
    if (copy && m_xform)
        copy->Msg(MSG_EntTransform, m_xform);
}

void CSSetEx::SetVisRefTree(IMObject* o, bool on)
{
    o->Msg(MSG_DbSetVisRef, MsgParmBool(on));
    MSGS_DbSendAll all{MSG_DbSetVisRef, MsgParmBool(on)};
    o->Msg(MSG_DbSendAll, &all);
}

void CSSetEx::RedrawAll()
{
    if (IMObject* docMgr = pgp[hDocMgr])
        docMgr->Msg(MSG_DMgrRedrawAll, nullptr);
}
