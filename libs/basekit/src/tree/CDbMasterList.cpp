#include "basekit/tree/CDbMasterList.h"

#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/tree/CDbList.h"
#include "tree/DbWalk.h"

namespace {

struct RootList {
    GPSlot slot;
    const char16_t* name;
    uint32_t type;
};

// In the order they are made, which is their order under the master list.
constexpr RootList kRootLists[] = {
    {hCtlList, u"Controls", 0x20001},
    {hCmdList, u"Commands", 0x20005},
    {hDocList, u"Documents", 0x20006},
    {hImageList, u"Images", 0x20007},
    {hXPList, u"XP Plug-Ins", 0x20004},
    {hIntFontList, u"Integer Fonts", 0x2000A},
    {hIntFaceList, u"Integer Font Faces", 0x2000A},
    {hUIStyleList, u"UI Styles", 0x2000C},
};

} // namespace

CDbMasterList::CDbMasterList() : IDbMasterList(nullptr, 0)
{
    m_parent = this;
    if (pgp)
        pgp[hDbMasterList] = this;
    OnNeedSL();
}

void CDbMasterList::CountSelected(bool on)
{
    if (on)
        ++m_selected;
    else if (m_selected > 0)
        --m_selected;
    else
        m_selectedUnsure = true;
}

CDbMasterList::~CDbMasterList()
{
    // Everything behind the master list goes, whatever its count: nodes,
    // markers and the root lists.
    while (m_next)
        m_next->Release();
    m_slEnd = nullptr;
    m_prior = nullptr;
    m_parent = nullptr;
    if (pgp && pgp[hDbMasterList] == this)
        pgp[hDbMasterList] = nullptr;
}

void* CDbMasterList::Msg(MSGDISPATCH)
{
    if ((MSGID & MSGC_MASK) == MSGC_DBOBJ)
        return MSGFWDBASE(CDbObject, MSGID);
    switch (MSGID) {
    case MSG_DbOType: return MRTNVAL(DBOTYPE_MASTERLIST);
    case MSG_DbMLOpNow: return MRTNVAL(m_opNow);
    case MSG_DbMLMarkUndo: return OnMarkUndo();
    case MSG_DbMLUndo: return OnUndo();
    case MSG_DbMLRollbackUndo: return OnRollbackUndo();
    case MSG_DbMLRedo: return OnRedo();
    case MSG_DbMLRedoAll: return OnRedoAll();
    case MSG_DbMLFlip: return OnFlip();
    case MSG_DbMLPurge: return OnPurgeAll();
    case MSG_DbMLMarkLimit: return OnMarkLimit();
    case MSG_DbMLWalk: return OnWalk();
    }
    return IM_RTN_IGNORED;
}

bool CDbMasterList::Advance()
{
    // Past the last number a new step would stamp its objects "never
    // erased" on erasure; the present step stays open instead.
    if (m_opNow >= kDbOpLast)
        return false;
    ++m_opNow;
    return true;
}

void CDbMasterList::Reevaluate()
{
    DbOp now = m_opNow;
    WalkAfter([now](CDbObject* x) {
        if (!DbAsk(x, MSG_DbIsUndoable))
            return;
        if (DbVisibleAt(x->m_createOp, x->m_eraseOp, now)) {
            x->Msg(MSG_DbSetErased, IM_RTN_FALSE);
            x->Msg(MSG_DbMLNotifyUnerased, nullptr);
        } else {
            x->Msg(MSG_DbSetErased, IM_RTN_TRUE);
            if (!DbAsk(x, MSG_DbIsEdited))
                x->Msg(MSG_DbMLNotifyErased, nullptr);
        }
    });
}

// Objects stamped above the current operation exist only after an undo;
// without them a mark changes nothing for an object that stands quietly,
// and when every Undoable object does, the walk is left out: the step costs
// what the command touched, not what the tree holds.
bool CDbMasterList::CommitStep()
{
    if (m_wentBack || DbMarkMustWalk())
        WalkToCommit();
    bool advanced = Advance();
    m_redoTop = m_opNow;
    m_flipped = 0;
    return advanced;
}

void CDbMasterList::WalkToCommit()
{
    DbOp now = m_opNow;
    WalkAfter([now](CDbObject* x) {
        if (!DbAsk(x, MSG_DbIsUndoable))
            return;
        if (x->m_createOp > now) {
            // Made in a step that has been undone: gone for good.
            x->Msg(MSG_DbSetErased, IM_RTN_TRUE);
            if (!DbAsk(x, MSG_DbIsEdited))
                x->Msg(MSG_DbMLNotifyErased, nullptr);
            x->DropFromUndo();
        } else if (x->m_eraseOp > now) {
            // Alive now, even if an undone step had erased it: alive for good.
            x->m_eraseOp = kDbOpNotErased;
            x->Recount();
            x->Msg(MSG_DbSetErased, IM_RTN_FALSE);
            x->Msg(MSG_DbMLNotifyUnerased, nullptr);
        }
    });
    m_wentBack = false;
}

void* CDbMasterList::OnMarkUndo()
{
    CommitStep();
    return IM_RTN_NOTHING;
}

void* CDbMasterList::OnUndo()
{
    m_flipped = 1;
    if (m_opNow > m_limit) {
        --m_opNow;
        m_wentBack = true;
        Reevaluate();
    }
    return IM_RTN_NOTHING;
}

void* CDbMasterList::OnRedo()
{
    m_flipped = 0;
    if (m_redoTop != kDbOpNoRedo && m_opNow < m_redoTop) {
        ++m_opNow;
        Reevaluate();
    }
    return IM_RTN_NOTHING;
}

void* CDbMasterList::OnRedoAll()
{
    m_flipped = 0;
    if (m_redoTop != kDbOpNoRedo && m_opNow < m_redoTop) {
        m_opNow = m_redoTop;
        Reevaluate();
    }
    return IM_RTN_NOTHING;
}

void* CDbMasterList::OnFlip()
{
    return m_flipped ? OnRedo() : OnUndo();
}

void* CDbMasterList::OnRollbackUndo()
{
    OnUndo();
    if (CommitStep())
        --m_opNow;
    m_redoTop = m_opNow;
    return IM_RTN_NOTHING;
}

void* CDbMasterList::OnPurgeAll()
{
    PurgeAfter(m_opNow);
    Advance();
    m_limit = m_redoTop = m_opNow;
    m_flipped = 0;
    return IM_RTN_NOTHING;
}

void* CDbMasterList::OnMarkLimit()
{
    Advance();
    m_limit = m_redoTop = m_opNow;
    m_flipped = 0;
    return IM_RTN_NOTHING;
}

void* CDbMasterList::OnWalk()
{
    CheckLinksTo(nullptr);
    return IM_RTN_NOTHING;
}

IDbMasterList* DbInitMasterList()
{
    if (!pgp)
        return nullptr;
    if (pgp[hDbMasterList])
        return AsView<IDbMasterList>(pgp[hDbMasterList]);
    CDbMasterList* ml = new (std::nothrow) CDbMasterList();
    if (!ml)
        return nullptr;
    for (const RootList& root : kRootLists) {
        CDbList* list = new (std::nothrow) CDbList(ml, root.type, root.type, root.name);
        if (!list)
            continue;
        list->DbNeedSL();
        pgp[root.slot] = list;
    }
    return ml;
}
