#include "basekit/tree/CDbObject.h"

#include <cassert>
#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/core/ObjRef.h"
#include "basekit/protocol/AtrMsgs.h"
#include "basekit/tree/CDbEnumObj.h"
#include "basekit/tree/CDbMasterList.h"
#include "basekit/tree/CDbSLMarker.h"
#include "basekit/strings/IStr.h"
#include "basekit/tree/IDbMasterList.h"
#include "tree/DbWalk.h"

namespace {

// What the attribute searches ask of attribute objects (MSG_AtrGetRefId,
// MSG_AtrEventType, MSG_AtrMatch). The attributes themselves belong to the
// graphics engine; only these answers are relied on, and the match record
// is laid out as that engine's MSGS_AtrMatch.
struct AtrMatchRec {
    const char16_t* name;
    const char16_t* value;
};

constexpr char16_t kToolbarTag[] = u"toolbar";

bool IsNamedAttribute(uint32_t atrType)
{
    return atrType == ATRTYPE_TAG || atrType == ATRTYPE_TOOLBAR;
}

bool ParmSet(void* parm)
{
    return parm != nullptr;
}

// The tree's own fields of a node the tree links to; every node in a tree
// is one of ours, so anything else is a caller's fault.
CDbObject* AsNode(IMObject* o)
{
    assert(!o || dynamic_cast<CDbObject*>(o));
    return static_cast<CDbObject*>(o);
}

// The parent of a node as it answers it; a node that is its own parent is
// the master list, where every climb stops.
IMObject* ParentOf(IMObject* o)
{
    return static_cast<IMObject*>(o->Msg(MSG_DbParent, nullptr));
}

CDbMasterList* MasterList()
{
    return pgp ? dynamic_cast<CDbMasterList*>(pgp[hDbMasterList]) : nullptr;
}

void CountSelected(bool on)
{
    if (CDbMasterList* ml = MasterList())
        ml->CountSelected(on);
}

// Undoable objects that a mark must tell something even when nothing has
// been undone. Process-wide rather than the master list's, so that objects
// made before it, or outliving it, are counted all the same; objects live on
// the user-interface thread only.
uint32_t g_markWalkers = 0;

// How many sub-list releases may nest on the stack, and where the children
// met deeper down wait for the outermost release.
constexpr uint32_t kMaxNestedRelease = 32;
thread_local uint32_t t_releaseDepth = 0;
thread_local CDbObject* t_releaseQueue = nullptr;

} // namespace

bool DbAnySelected()
{
    CDbMasterList* ml = MasterList();
    return !ml || ml->AnySelected();
}

bool DbMarkMustWalk()
{
    return g_markWalkers != 0;
}

DbOp DbCurrentOp()
{
    IMObject* ml = pgp ? pgp[hDbMasterList] : nullptr;
    return ml ? MsgU32(ml->Msg(MSG_DbMLOpNow, nullptr)) : 0;
}

CDbObject::CDbObject(IMObject* parent, uint32_t id) : m_id(id), m_createOp(DbCurrentOp())
{
    if (parent)
        parent->Msg(MSG_DbAppend, this);
}

// A copy starts uncounted and takes the other node's fields as an
// assignment does, which counts it by its own state.
CDbObject::CDbObject(const CDbObject& o) : IDbObject(o), m_id(o.m_id), m_createOp(o.m_createOp)
{
    *this = o;
}

// Every field as the other node has it, but the count for marks, which
// follows this node's own state.
CDbObject& CDbObject::operator=(const CDbObject& o)
{
    if (this == &o)
        return *this;
    IDbObject::operator=(o);
    m_prior = o.m_prior;
    m_next = o.m_next;
    m_slEnd = o.m_slEnd;
    m_parent = o.m_parent;
    m_atrType = o.m_atrType;
    m_id = o.m_id;
    m_createOp = o.m_createOp;
    m_eraseOp = o.m_eraseOp;
    m_quietStanding = o.m_quietStanding;
    Recount();
    return *this;
}

CDbObject::~CDbObject()
{
    if (m_countedForMark)
        --g_markWalkers;
    if (m_flags & DBF_SELECTED)
        CountSelected(false);
    OnDelSL();
    Unlink();
}

void* CDbObject::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_DbPrior: return m_prior;
    case MSG_DbNext: return m_next;
    case MSG_DbFirstSL: return OnFirstSL();
    case MSG_DbNextMain: return OnNextMain();
    case MSG_DbPriorMain: return OnPriorMain();
    case MSG_DbSLEnd: return m_slEnd;
    case MSG_DbParent: return m_parent;
    case MSG_DbId: return MRTNVAL(m_id);
    case MSG_DbIsErased: return TestFlag(DBF_ERASED);
    case MSG_DbIsSelected: return TestFlag(DBF_SELECTED);
    case MSG_DbInsNext: return OnInsNext(MPPTR);
    case MSG_DbInsAfter: return OnInsAfter(MPPTR);
    case MSG_DbInsBefore: return OnInsBefore(MPPTR);
    case MSG_DbGetEnum: return OnGetEnum();
    case MSG_DbNeedSL: return OnNeedSL();
    case MSG_DbAppend: return OnAppend(MPPTR);
    case MSG_DbRemove: Unlink(); return IM_RTN_NOTHING;
    case MSG_DbDelSL: return OnDelSL();
    case MSG_DbSetSelectedSL: return OnSelectSL(MPPTR);
    case MSG_DbSetId: m_id = MsgU32(MPPTR); return IM_RTN_NOTHING;
    case MSG_DbErase: return OnErase(MPPTR);
    case MSG_DbSetErased: return OnInternalErase(MPPTR);
    case MSG_DbSetSelected: return SetFlag(DBF_SELECTED, MPPTR);
    case MSG_DbOTime: return OnOTime(MPPTR);
    case MSG_DbDropSend: return OnDropSend(MPPTR);
    case MSG_DbDropRcv: return OnDropRcvOk(MPPTR);
    case MSG_DbFindChildId: return OnFindChildId(MPPTR);
    case MSG_DbFindChild: return OnFindChild(MPPTR);
    case MSG_DbFindParent: return OnFindParent(MPPTR);
    case MSG_DbSLEmpty: return OnSLEmpty();
    case MSG_DbSendAll: return OnSendAll(MPPTR);
    case MSG_DbIsTemp: return TestFlag(DBF_TEMP);
    case MSG_DbSetTemp: return SetFlag(DBF_TEMP, MPPTR);
    case MSG_DbIsVisible: return TestFlag(DBF_VISIBLE);
    case MSG_DbSetVisible: return SetFlag(DBF_VISIBLE, MPPTR);
    case MSG_DbIsUndoable: return TestFlag(DBF_UNDOABLE);
    case MSG_DbSetUndoable: return SetFlag(DBF_UNDOABLE, MPPTR);
    case MSG_DbHasChanged: return TestFlag(DBF_CHANGED);
    case MSG_DbSetChanged:
        // A change always leaves the extents to be worked out again.
        SetFlag(DBF_CHANGED, MPPTR);
        return SetFlag(DBF_EXTINVALID, IM_RTN_TRUE);
    case MSG_DbSendImmediate: return OnSendImmediate(MPPTR);
    case MSG_DbSetEdited: return SetFlag(DBF_EDITED, MPPTR);
    case MSG_DbDebugScan: return OnDebugScan();
    case MSG_DbHasSL: return OnHasSL();
    case MSG_DbFlagsAdr: return &m_flags;
    case MSG_DbIsEdited: return TestFlag(DBF_EDITED);
    case MSG_DbIsChildOf: return OnIsChildOf(MPPTR);
    case MSG_DbGetSLEnt: return OnGetSLEnt(MPPTR);
    case MSG_DbIsExtInvalid: return TestFlag(DBF_EXTINVALID);
    case MSG_DbSetExtInvalid: return SetFlag(DBF_EXTINVALID, MPPTR);
    case MSG_DbGetAtrType: return MRTNVAL(m_atrType);
    case MSG_DbFindAtr: return OnFindAttribute(MPPTR);
    case MSG_DbDelAtr: return OnDelAttribute(MPPTR);
    case MSG_DbSendAtrMsg: return OnSendAtrMsg(MPPTR);
    case MSG_DbFindEvent: return OnFindEvent(MPPTR);
    case MSG_DbFindTag: return OnFindTag(MPPTR);
    case MSG_DbFindEventId: return OnFindEventId(MPPTR);
    case MSG_DbAskHasContents: return OnAskHasContents();
    case MSG_DbLastSL: return OnLastSL();
    case MSG_DbLastMainSL: return OnLastMainSL();
    case MSG_DbIsAtr: return MRTNVAL(m_atrType);
    case MSG_DbIsVisRef: return TestFlag(DBF_VISREF);
    case MSG_DbSetVisRef: return SetFlag(DBF_VISREF, MPPTR);
    case MSG_DbIsTempFlag: return TestFlag(DBF_TEMPFLAG);
    case MSG_DbSetTempFlag: return SetFlag(DBF_TEMPFLAG, MPPTR);
    case MSG_DbMoveToFirst: return OnMoveToFirst();
    case MSG_DbMoveToLast: return OnMoveToLast();
    case MSG_DbFindToolbar: return OnFindToolbar(MPPTR);
    case MSG_DbIsUsedFlag: return TestFlag(DBF_USEDFLAG);
    case MSG_DbSetUsedFlag: return SetFlag(DBF_USEDFLAG, MPPTR);
    case MSG_DbAppendSL: return OnAppendSL(MPPTR);
    case MSG_DbDragFrameOn: return SetFlag(DBF_DRAGFRAME, IM_RTN_TRUE);
    case MSG_DbDragFrameOff: return SetFlag(DBF_DRAGFRAME, IM_RTN_FALSE);
    case MSG_DbDragFrame: return TestFlag(DBF_DRAGFRAME);
    case MSG_DbResizeFrameOn: return SetFlag(DBF_RESIZEFRAME, IM_RTN_TRUE);
    case MSG_DbResizeFrameOff: return SetFlag(DBF_RESIZEFRAME, IM_RTN_FALSE);
    case MSG_DbResizeFrame: return TestFlag(DBF_RESIZEFRAME);
    case MSG_DbMLPurge: return OnPurge();
    }
    return IM_RTN_IGNORED;
}

// ---- the flat list ----

bool CDbObject::BlockHolds(IMObject* o)
{
    if (o == this)
        return true;
    if (!m_slEnd)
        return false;
    // Everything inside the block descends from this node.
    for (IMObject* p = o; p;) {
        if (p == this)
            return true;
        IMObject* up = AsNode(p)->m_parent;
        if (up == p)
            break;
        p = up;
    }
    return false;
}

bool CDbObject::Adopt(CDbObject* ref)
{
    // A block cannot be placed inside itself; that would cut it out of the list.
    if (!ref || BlockHolds(ref))
        return false;
    m_parent = ref->m_parent;
    if (m_createOp == 0)
        m_createOp = DbCurrentOp();
    Unlink();
    return true;
}

void* CDbObject::OnInsNext(MSGP)
{
    MPARMPTR(CDbObject*, ref);
    if (Adopt(ref))
        PlaceBehind(ref);
    return IM_RTN_NOTHING;
}

void* CDbObject::OnInsAfter(MSGP)
{
    MPARMPTR(CDbObject*, ref);
    if (Adopt(ref))
        PlaceBehind(ref->BlockEnd());
    return IM_RTN_NOTHING;
}

void* CDbObject::OnInsBefore(MSGP)
{
    MPARMPTR(CDbObject*, ref);
    if (Adopt(ref))
        Link(ref->m_prior, ref);
    return IM_RTN_NOTHING;
}

void* CDbObject::OnMoveToFirst()
{
    CDbObject* parent = AsNode(m_parent);
    if (!parent || parent == this)
        return IM_RTN_NOTHING;
    Unlink();
    PlaceBehind(parent);
    return IM_RTN_NOTHING;
}

void* CDbObject::OnMoveToLast()
{
    CDbObject* parent = AsNode(m_parent);
    if (!parent || parent == this || !parent->m_slEnd)
        return IM_RTN_NOTHING;
    Unlink();
    Link(parent->m_slEnd->m_prior, parent->m_slEnd);
    return IM_RTN_NOTHING;
}

// ---- sub-lists ----

void* CDbObject::OnNeedSL()
{
    if (m_slEnd)
        return IM_RTN_NOTHING;
    CDbObject* marker = AsNode(DbMakeSLMarker());
    if (!marker)
        return IM_RTN_NOTHING;
    marker->OnInsNext(this);
    m_slEnd = marker;
    marker->m_parent = this;
    return IM_RTN_NOTHING;
}

void* CDbObject::OnAppend(MSGP)
{
    MPARMPTR(IMObject*, child);
    OnNeedSL();
    if (child && m_slEnd)
        child->Msg(MSG_DbInsBefore, m_slEnd);
    return IM_RTN_NOTHING;
}

void* CDbObject::OnAppendSL(MSGP)
{
    MPARMPTR(IDbObject*, other);
    OnNeedSL();
    // Taking over an ancestor's children would take this node in as well.
    if (!other || AsNode(other)->BlockHolds(this))
        return IM_RTN_NOTHING;
    while (IMObject* child = static_cast<IMObject*>(other->Msg(MSG_DbFirstSL, nullptr))) {
        OnAppend(child);
        if (other->Msg(MSG_DbFirstSL, nullptr) == child)
            break;   // the child would not move; stop rather than spin
    }
    return IM_RTN_NOTHING;
}

void* CDbObject::OnDelSL()
{
    if (!m_slEnd)
        return IM_RTN_NOTHING;
    // A child leaves the list only when its count reaches 0, so the same
    // child is released until it is gone: every child goes, whatever its count.
    auto releaseChildren = [](CDbObject* of) {
        for (CDbObject* o = of->m_next; o && o != of->m_slEnd; o = of->m_next) {
            if (DbKindOf(o) == DBOTYPE_SCANMARKER) {
                // An enumeration still running in here: its cursor is taken
                // out of the list, which ends that walk, and its enumerator
                // keeps it.
                o->Unlink();
                continue;
            }
            o->Release();
        }
    };
    // Moves every child, with its block, to the end of to's sub-list.
    auto handChildren = [](CDbObject* from, CDbObject* to) {
        CDbObject* first = from->m_next;
        CDbObject* last = from->m_slEnd->m_prior;
        to->OnNeedSL();
        if (first == from->m_slEnd || !to->m_slEnd)
            return;   // nothing to move, or nowhere to: released here after all
        for (CDbObject* o = first; o && o != from->m_slEnd; o = o->NextMain())
            o->m_parent = to;
        from->m_next = from->m_slEnd;
        from->m_slEnd->m_prior = from;
        CDbObject* end = to->m_slEnd;
        CDbObject* before = end->m_prior;
        before->m_next = first;
        first->m_prior = before;
        last->m_next = end;
        end->m_prior = last;
    };
    // Releasing a child releases its own sub-list from its destructor, so a
    // deep tree would nest one release per level on the stack. Past a few
    // levels the children are handed to the outermost release instead, which
    // goes on releasing them after its own children: no tree is too deep.
    if (t_releaseDepth >= kMaxNestedRelease) {
        if (!t_releaseQueue)
            t_releaseQueue = new (std::nothrow) CDbObject(nullptr, 0);
        if (t_releaseQueue)
            handChildren(this, t_releaseQueue);
    }
    bool outermost = t_releaseDepth == 0;
    ++t_releaseDepth;
    releaseChildren(this);
    while (outermost && t_releaseQueue) {
        CDbObject* queue = t_releaseQueue;
        releaseChildren(queue);
        t_releaseQueue = nullptr;
        queue->Release();
    }
    --t_releaseDepth;
    CDbObject* marker = m_slEnd;
    m_slEnd = nullptr;
    marker->Unlink();
    marker->Release();
    return IM_RTN_NOTHING;
}

void* CDbObject::OnHasSL()
{
    return MRTNVAL(HasChildren() ? 1 : 0);
}

void* CDbObject::OnSLEmpty()
{
    return MRTNVAL(HasChildren() ? 0 : 1);
}

void* CDbObject::OnFirstSL()
{
    return HasChildren() ? m_next : nullptr;
}

void* CDbObject::OnLastSL()
{
    return HasChildren() ? m_slEnd->m_prior : nullptr;
}

void* CDbObject::OnLastMainSL()
{
    if (!HasChildren())
        return nullptr;
    CDbObject* last = m_slEnd->m_prior;
    return DbKindOf(last) == DBOTYPE_SLMARKER ? last->m_parent : last;
}

void* CDbObject::OnNextMain()
{
    return NextMain();
}

void* CDbObject::OnPriorMain()
{
    IMObject* prior = m_prior;
    if (prior && DbKindOf(prior) == DBOTYPE_SLMARKER)
        prior = AsNode(prior)->m_parent;
    return prior == m_parent ? nullptr : prior;
}

void* CDbObject::OnGetSLEnt(MSGP)
{
    uint32_t n = MsgU32(MPPTR);
    if (!m_slEnd)
        return nullptr;
    CDbObject* o = m_next;
    for (uint32_t k = 0; k < n && o && o != m_slEnd; ++k)
        o = o->m_next;
    return (o && o != m_slEnd) ? o : nullptr;
}

void* CDbObject::OnGetEnum()
{
    return m_slEnd ? DbMakeEnumObj(m_next, m_slEnd) : nullptr;
}

void* CDbObject::OnSelectSL(MSGP)
{
    ObjRef<IDbEnumObj> e(static_cast<IDbEnumObj*>(OnGetEnum()));
    if (!e)
        return IM_RTN_NOTHING;
    e->DbEnumNested();
    while (IDbObject* o = e->DbEnumNext())
        o->Msg(MSG_DbSetSelected, MsgParmBool(ParmSet(MPPTR)));
    return IM_RTN_NOTHING;
}

void CDbObject::CheckLinksTo(CDbObject* end)
{
    for (CDbObject* o = this; o != end && o->m_next; o = o->m_next)
        ERRTRAP(o->m_next->m_prior != o, u"object tree: broken back link");
}

void* CDbObject::OnDebugScan()
{
    if (m_slEnd)
        CheckLinksTo(m_slEnd);
    return IM_RTN_NOTHING;
}

// ---- flags, erasure, identity ----

void* CDbObject::SetFlag(uint16_t bit, void* parm)
{
    const uint16_t was = m_flags;
    if (ParmSet(parm))
        m_flags = static_cast<uint16_t>(m_flags | bit);
    else
        m_flags = static_cast<uint16_t>(m_flags & ~bit);
    if ((was ^ m_flags) & DBF_SELECTED)
        CountSelected((m_flags & DBF_SELECTED) != 0);
    if ((was ^ m_flags) & (DBF_UNDOABLE | DBF_ERASED))
        Recount();
    return IM_RTN_NOTHING;
}

// An Undoable object is told at a mark when its class wants every notice,
// or when it is hidden (Erased flag set) though no step erased it: the mark
// clears that flag.
bool CDbObject::NeedsMarkWalk() const
{
    if (!(m_flags & DBF_UNDOABLE))
        return false;
    return !m_quietStanding || ((m_flags & DBF_ERASED) && m_eraseOp == kDbOpNotErased);
}

void CDbObject::Recount()
{
    const bool need = NeedsMarkWalk();
    if (need == m_countedForMark)
        return;
    m_countedForMark = need;
    if (need)
        ++g_markWalkers;
    else
        --g_markWalkers;
}

void CDbObject::StandQuietly()
{
    m_quietStanding = true;
    Recount();
}

void* CDbObject::OnInternalErase(MSGP)
{
    return SetFlag(DBF_ERASED, MPPTR);
}

void* CDbObject::OnErase(MSGP)
{
    bool erase = ParmSet(MPPTR);
    Msg(MSG_DbSetErased, MsgParmBool(erase));
    m_eraseOp = erase ? DbCurrentOp() : kDbOpNotErased;
    Recount();
    return IM_RTN_NOTHING;
}

void* CDbObject::OnOTime(MSGP)
{
    MPARMPTR(int64_t*, time);
    if (time)
        *time = static_cast<int64_t>(m_createOp);
    return IM_RTN_NOTHING;
}

// ---- finding ----

void* CDbObject::OnFindChildId(MSGP)
{
    uint32_t id = MsgU32(MPPTR);
    // Only the node's own block is searched: a node without a sub-list has
    // no children to find.
    if ((m_flags & DBF_ERASED) || !m_slEnd)
        return nullptr;
    for (CDbObject* o = m_next; o && o != m_slEnd; o = o->m_next)
        if (o->m_id == id)
            return o;
    return nullptr;
}

void* CDbObject::OnFindChild(MSGP)
{
    MPARMPTR(MSGS_DbFindChild*, rec);
    if (!rec || (m_flags & DBF_ERASED) || !m_slEnd)
        return nullptr;
    uint32_t want = rec->type & rec->mask;
    for (CDbObject* o = m_next; o && o != m_slEnd; o = o->m_next)
        if ((DbKindOf(o) & rec->mask) == want)
            return o;
    return nullptr;
}

void* CDbObject::OnFindParent(MSGP)
{
    MPARMPTR(MSGS_DbFindParent*, rec);
    if (!rec)
        return nullptr;
    uint32_t want = rec->type & rec->mask;
    for (IMObject* p = m_parent; p;) {
        IMObject* up = ParentOf(p);
        if (up == p)
            return nullptr;   // the master list
        if ((DbKindOf(p) & rec->mask) == want)
            return p;
        p = up;
    }
    return nullptr;
}

void* CDbObject::OnIsChildOf(MSGP)
{
    MPARMPTR(IMObject*, ancestor);
    for (IMObject* p = m_parent; p && ancestor;) {
        IMObject* up = ParentOf(p);
        if (up == p)
            break;   // the master list never matches
        if (p == ancestor)
            return IM_RTN_TRUE;
        p = up;
    }
    return IM_RTN_FALSE;
}

void* CDbObject::OnAskHasContents()
{
    if (!m_slEnd)
        return IM_RTN_FALSE;
    // Scan markers are the cursors of enumerations, not contents.
    for (CDbObject* c = m_next; c && c != m_slEnd; c = c->NextMain())
        if (c->m_atrType == ATRTYPE_NONE && DbKindOf(c) != DBOTYPE_SCANMARKER && !DbAsk(c, MSG_DbIsErased))
            return IM_RTN_TRUE;
    return IM_RTN_FALSE;
}

// ---- broadcasts ----

void* CDbObject::OnSendAll(MSGP)
{
    MPARMPTR(MSGS_DbSendAll*, rec);
    if (!rec || !m_slEnd)
        return IM_RTN_NOTHING;
    for (CDbObject* o = m_next; o && o != m_slEnd; o = o->m_next)
        o->Msg(rec->msg, rec->parm);
    return IM_RTN_NOTHING;
}

void* CDbObject::OnSendImmediate(MSGP)
{
    MPARMPTR(MSGS_DbSendImmediate*, rec);
    if (!rec || !m_slEnd)
        return IM_RTN_NOTHING;
    DbOp now = DbCurrentOp();
    for (CDbObject* c = m_next; c && c != m_slEnd; c = c->NextMain())
        if (DbVisibleAt(c->m_createOp, c->m_eraseOp, now))
            c->Msg(rec->msg, rec->parm);
    return IM_RTN_NOTHING;
}

// ---- purge ----

void CDbObject::DropFromUndo()
{
    m_flags = static_cast<uint16_t>(m_flags & ~DBF_UNDOABLE);
    Recount();
    Release();
}

void CDbObject::PurgeAfter(DbOp o)
{
    WalkAfter([o](CDbObject* x) {
        if (!DbAsk(x, MSG_DbIsUndoable) || DbVisibleAt(x->m_createOp, x->m_eraseOp, o))
            return;
        x->Msg(MSG_DbSetErased, IM_RTN_TRUE);
        x->DropFromUndo();
    });
}

void* CDbObject::OnPurge()
{
    if (m_flags & DBF_UNDOABLE)
        PurgeAfter(DbCurrentOp());
    if (IMObject* ml = pgp ? pgp[hDbMasterList] : nullptr)
        ml->Msg(MSG_DbMLMarkLimit, nullptr);
    return IM_RTN_NOTHING;
}

// ---- drops ----

void* CDbObject::OnDropSend(MSGP)
{
    MPARMPTR(IMObject*, target);
    return target ? target->Msg(MSG_DbDropRcv, this) : MRTNVAL(DROP_REFUSED);
}

void* CDbObject::OnDropRcvOk(MSGP)
{
    MPARMPTR(IMObject*, dropped);
    if (!dropped)
        return MRTNVAL(DROP_REFUSED);
    OnAppend(dropped);
    return MRTNVAL(DROP_ACCEPTED);
}

// ---- attributes ----

template <class Test>
CDbObject* CDbObject::FindAmongChildren(IDbObject* after, Test test)
{
    if (!m_slEnd)
        return nullptr;
    CDbObject* c = after ? AsNode(after)->m_next : m_next;
    for (; c && c != m_slEnd; c = c->NextMain())
        if (test(c))
            return c;
    return nullptr;
}

void* CDbObject::OnFindAttribute(MSGP)
{
    MPARMPTR(MSGS_DbFindAtr*, rec);
    if (!rec)
        return nullptr;
    return FindAmongChildren(rec->after, [rec](CDbObject* c) { return c->m_atrType == rec->type; });
}

void* CDbObject::OnFindEvent(MSGP)
{
    MPARMPTR(MSGS_DbFindEvent*, rec);
    if (!rec)
        return nullptr;
    return FindAmongChildren(rec->after, [rec](CDbObject* c) {
        return c->m_atrType == ATRTYPE_EVENT && MsgU32(c->Msg(MSG_AtrEventType, nullptr)) == rec->event;
    });
}

void* CDbObject::OnFindEventId(MSGP)
{
    MPARMPTR(MSGS_DbFindEventId*, rec);
    if (!rec)
        return nullptr;
    return FindAmongChildren(rec->after, [rec](CDbObject* c) {
        return c->m_atrType == ATRTYPE_EVENT && MsgU32(c->Msg(MSG_AtrEventType, nullptr)) == rec->event
            && MsgU32(c->Msg(MSG_AtrGetRefId, nullptr)) == rec->refId;
    });
}

void* CDbObject::OnFindTag(MSGP)
{
    MPARMPTR(MSGS_DbFindTag*, rec);
    if (!rec)
        return nullptr;
    AtrMatchRec match{rec->name, rec->value};
    return FindAmongChildren(rec->after, [&match](CDbObject* c) {
        return IsNamedAttribute(c->m_atrType) && c->Msg(MSG_AtrMatch, &match) != nullptr;
    });
}

void* CDbObject::OnFindToolbar(MSGP)
{
    MPARMPTR(const char16_t*, name);
    AtrMatchRec match{kToolbarTag, name};
    return FindAmongChildren(nullptr, [&match](CDbObject* c) {
        return IsNamedAttribute(c->m_atrType) && c->Msg(MSG_AtrMatch, &match) != nullptr;
    });
}

void* CDbObject::OnSendAtrMsg(MSGP)
{
    MPARMPTR(MSGS_DbSendAtrMsg*, rec);
    if (!rec || !m_slEnd)
        return nullptr;
    for (CDbObject* c = m_next; c && c != m_slEnd; c = c->NextMain()) {
        if (rec->type != ATRTYPE_NONE && c->m_atrType != rec->type)
            continue;
        if (void* r = c->Msg(rec->msg, rec->parm))
            return r;
    }
    return nullptr;
}

void* CDbObject::OnDelAttribute(MSGP)
{
    uint32_t kind = MsgU32(MPPTR);
    if (!m_slEnd)
        return IM_RTN_NOTHING;
    for (CDbObject* c = m_next; c && c != m_slEnd;) {
        CDbObject* next = c->NextMain();
        // A scan marker belongs to its enumeration, whatever is asked here.
        if (c->m_atrType == kind && (kind != ATRTYPE_NONE || DbKindOf(c) != DBOTYPE_SCANMARKER))
            c->Release();
        c = next;
    }
    return IM_RTN_NOTHING;
}

// ---- record text ----

uint32_t CDbObject::SizeText(IStr* text)
{
    return 2 * (text ? text->StrLength() : 0) + 2;
}

void CDbObject::SaveText(uint8_t** cursor, IStr* text)
{
    uint8_t* out = *cursor;
    uint32_t n = text ? text->StrLength() : 0;
    const char16_t* units = n ? text->StrText() : nullptr;
    for (uint32_t i = 0; i <= n; ++i) {
        char16_t u = i < n ? units[i] : 0;
        *out++ = static_cast<uint8_t>(u & 0xFF);
        *out++ = static_cast<uint8_t>(u >> 8);
    }
    *cursor = out;
}

bool CDbObject::LoadText(uint8_t** cursor, IStr* text, const uint8_t* end)
{
    auto unitAt = [](const uint8_t* p) { return static_cast<char16_t>(p[0] | (p[1] << 8)); };
    const uint8_t* in = *cursor;
    if (end) {
        // Find the terminator within the data before anything changes.
        const uint8_t* p = in;
        while (end - p >= 2 && unitAt(p) != 0)
            p += 2;
        if (end - p < 2) {
            if (text)
                text->StrClear();
            return false;
        }
    }
    if (text)
        text->StrClear();
    for (char16_t u; (u = unitAt(in)) != 0; in += 2)
        if (text)
            text->StrAppendChar(u);
    *cursor = const_cast<uint8_t*>(in) + 2;
    return true;
}
