#include "basekit/tree/CDbEnumObj.h"

#include <new>

#include "basekit/core/GPTable.h"
#include "basekit/tree/CDbObject.h"
#include "basekit/tree/CDbScanMarker.h"
#include "tree/DbWalk.h"

namespace {

constexpr uint32_t kStructureKinds = 0xFFFF0000u;

} // namespace

CDbEnumObj::CDbEnumObj(IMObject* first, IMObject* last)
    : m_first(static_cast<CDbObject*>(first)),
      m_last(static_cast<CDbObject*>(last)),
      m_marker(static_cast<CDbObject*>(DbMakeScanMarker()))
{
    if (m_last && m_last->m_parent) {
        CDbObject* owner = static_cast<CDbObject*>(m_last->m_parent);
        if (owner->m_slEnd == m_last && owner->m_next == m_first)
            m_owner = owner;
    }
    if (m_marker && m_first)
        m_marker->Msg(MSG_DbInsBefore, m_first);
}

CDbEnumObj::~CDbEnumObj()
{
    if (m_marker)
        m_marker->Release();   // its destructor takes it out of the list
}

void* CDbEnumObj::Msg(MSGDISPATCH)
{
    (void)MPPTR;   // no message of the enumerator takes a parameter
    switch (MSGID) {
    case MSG_DbEnumNext: return Step();
    case MSG_DbEnumNested: m_nested = 1; return IM_RTN_NOTHING;
    case MSG_DbEnumErasedOk: m_erasedOk = 1; return IM_RTN_NOTHING;
    case MSG_DbEnumSelected: m_selectedOnly = 1; return IM_RTN_NOTHING;
    case MSG_DbEnumRestart: return OnRestart();
    case MSG_DbEnumOnlySheets: m_sheetsOnly = 1; return IM_RTN_NOTHING;
    case MSG_DbEnumPrinting: m_printing = 1; return IM_RTN_NOTHING;
    }
    return IM_RTN_IGNORED;
}

inline void CDbEnumObj::MoveCursorBehind(CDbObject* o)
{
    // The move a scan marker makes on 268, without the creation stamp, which
    // means nothing for a cursor.
    CDbObject* c = m_marker;
    if (o == c)
        return;
    c->m_parent = o->m_parent;
    if (c->m_next != o) {
        c->Unlink();
        c->PlaceBehind(o);
        return;
    }
    // The usual step: the cursor trades places with the object behind it.
    CDbObject* before = c->m_prior;
    CDbObject* after = o->m_next;
    if (before)
        before->m_next = o;
    o->m_prior = before;
    o->m_next = c;
    c->m_prior = o;
    c->m_next = after;
    if (after)
        after->m_prior = c;
}

inline bool CDbEnumObj::Accept(CDbObject* o, CDbObject** resume)
{
    if (!(DbKindOf(o) & kStructureKinds))
        return false;
    if (!m_erasedOk && DbAsk(o, MSG_DbIsErased))
        return false;
    if (!m_selectedOnly || DbAsk(o, MSG_DbIsSelected))
        return true;
    // An unselected group may still hold selected objects.
    if (o->m_slEnd) {
        *resume = o;
        if (o == m_last)
            m_done = 1;
    }
    return false;
}

void* CDbEnumObj::OnNext()
{
    return Step();
}

void* CDbEnumObj::Step()
{
    if (m_done || !m_marker)
        return nullptr;
    // The walk goes on behind `at`. Objects that are only looked at and
    // stepped over are never handed to anyone, so the cursor itself moves
    // once, when the caller gets control back.
    CDbObject* at = m_marker;
    for (;;) {
        CDbObject* o = at->m_next;
        if (!o) {
            MoveCursorBehind(at);
            return nullptr;
        }
        // Start fetching the next object while this one answers its messages.
        __builtin_prefetch(o->m_next);
        if (o == m_last)
            m_done = 1;
        CDbObject* found = nullptr;
        if (m_sheetsOnly) {
            at = o->BlockEnd();
            if (DbAsk(o, MSG_DbAskIsSheet))
                found = o;
        } else if (!m_nested && DbAsk(o, MSG_DbAskIsSheet)) {
            // A sheet is not handed out at this level: the contents of a
            // visible (and, when printing, printable) sheet are walked here.
            o->Msg(MSG_DbNeedSL, nullptr);
            bool skip = (m_printing && !DbAsk(o, MSG_DbAskSheetPrint)) || !DbAsk(o, MSG_DbAskSheetVis);
            at = skip ? o->BlockEnd() : o;
        } else {
            at = m_nested ? o : o->BlockEnd();
            if (Accept(o, &at))
                found = o;
        }
        if (found || m_done) {
            MoveCursorBehind(at);
            return found;
        }
    }
}

void* CDbEnumObj::OnRestart()
{
    if (!m_marker)
        return IM_RTN_NOTHING;
    if (!m_marker->m_prior && !m_marker->m_next) {
        // The sub-list was deleted under the enumeration: nothing to walk.
        m_done = 1;
        return IM_RTN_NOTHING;
    }
    m_done = 0;
    if (m_owner) {
        MoveCursorBehind(m_owner);
    } else if (m_first) {
        m_marker->m_parent = m_first->m_parent;
        m_marker->Unlink();
        m_marker->Link(m_first->m_prior, m_first);
    }
    return IM_RTN_NOTHING;
}

IDbEnumObj* DbMakeEnumObj(IMObject* first, IMObject* last)
{
    CDbEnumObj* e = new (std::nothrow) CDbEnumObj(first, last);
    if (e && !e->HasCursor()) {
        e->Release();
        return nullptr;
    }
    return e;
}

IDbEnumObj* DbMakeEnumObjAll()
{
    IMObject* ml = pgp ? pgp[hDbMasterList] : nullptr;
    if (!ml)
        return nullptr;
    return DbMakeEnumObj(static_cast<IMObject*>(ml->Msg(MSG_DbFirstSL, nullptr)),
                         static_cast<IMObject*>(ml->Msg(MSG_DbSLEnd, nullptr)));
}
