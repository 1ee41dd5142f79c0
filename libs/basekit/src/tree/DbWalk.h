#pragma once
// The walk over the rest of the flat list that undo and purge share.

#include "basekit/tree/CDbObject.h"

template <class Visit>
void CDbObject::WalkAfter(Visit visit)
{
    CDbObject* o = m_next;
    while (o) {
        // The object in front of o is not part of o's block, so it outlives
        // whatever the visitor does to o: when o has left the list (removed,
        // or destroyed with its whole block), the walk goes on from there.
        CDbObject* before = o->m_prior;
        visit(o);
        o = (before->m_next == o) ? o->m_next : before->m_next;
    }
}

inline bool DbAsk(IMObject* o, uint32_t id)
{
    return o->Msg(id, nullptr) != nullptr;
}

inline uint32_t DbKindOf(IMObject* o)
{
    return MsgU32(o->Msg(MSG_DbOType, nullptr));
}

// False only when no Undoable object of the tree needs telling at a mark
// while nothing has been undone: each such object is counted as it becomes
// one and as it stops being one.
bool DbMarkMustWalk();
