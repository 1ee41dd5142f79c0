/*
 * Makes the 2-D polygon, a filled ring on the flat node-list base that caches its box; it accepts
 * drops and answers duplication and node setting itself, marking the box before either kind of
 * set.
 */
#include "entities/polys/CKvwPoly2.h"

namespace {

const KvwNodeClass kPoly2Class{KVWREC_POLY2, 111, 113, 114, u"poly2", true};

} // namespace

CKvwPoly2::CKvwPoly2(IMObject* doc, IMObject* owner) : CKvwNodeEntity2(doc, owner, kPoly2Class) {}

IMObject* MakeKvwPoly2(IMObject* doc, IMObject* owner)
{
    return new CKvwPoly2(doc, owner);
}

void* CKvwPoly2::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_EntCanRcvDrop: return IM_RTN_TRUE;
    case MSG_EntDuplicate: return DuplicateWithNodes(this, MPPTR);
    case MSG_EntSetPoint2: return OnSetPoint(MPPTR);
    case MSG_EntSetNodes2: return OnSetNodesHere(MPPTR);
    case MSG_EntGetNodes2: return OnGetNodes(MPPTR);
    }
    return CKvwNodeEntity2::Msg(MSGID, MPPTR);
}

// The box is out of date before the index is looked at.
void* CKvwPoly2::OnSetPoint(MSGP)
{
    MPARMPTR(const MSGS_EntSetPoint2*, m);
    Msg(MSG_DbSetExtInvalid, MsgParmBool(true));
    // Index 0 sets the closing node and moves the first with it; an index that names no node gives
    // false.
    return m && SetNode(m->index, m->pt) ? IM_RTN_TRUE : IM_RTN_FALSE;
}

void* CKvwPoly2::OnSetNodesHere(MSGP)
{
    MPARMPTR(const MSGS_EntSetNodes*, m);
    // Only a list at index 0 can be taken, so only then is the box marked.
    if (m && m->index == 0)
        Msg(MSG_DbSetExtInvalid, MsgParmBool(true));
    return OnSetNodes(MPPTR);
}
