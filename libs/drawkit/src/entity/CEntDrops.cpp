/*
 * Handles drag and drop for an entity. As the dragged object it offers itself to a target, and as
 * the target it takes dropped objects. Each receiving path runs the entity's drop events first,
 * and any non-null answer from them ends the handling. Only when no event answers is the dropped
 * object appended as a child. Adopt then checks the parent to learn whether the tree took it.
 */
#include "entity/CEntDrops.h"

#include "drawkit/attributes/IAtrEvent.h"
#include "drawkit/entity/EntityServices.h"

bool CEntDrops::Adopt(IMObject* dropped)
{
    m_ent.Msg(MSG_DbAppend, dropped);
    // The tree refuses to place an object inside itself: an entity dropped
    // onto one of its own descendants stays where it was.
    return dropped->Msg(MSG_DbParent, nullptr) == static_cast<IMObject*>(&m_ent);
}

void* CEntDrops::OnDropSend(IMObject* target)
{
    // An EVT_DROPON event that answers replaces the target's own handling of the drop.
    if (void* r = m_ent.PerformFirstEvent(EVT_DROPON, target))
        return r;
    return target ? target->Msg(MSG_DbDropRcv, static_cast<IMObject*>(&m_ent)) : MRTNVAL(DROP_REFUSED);
}

void* CEntDrops::OnDropRcv(void* dropped)
{
    return m_ent.PerformFirstEvent(EVT_DROPRCV, dropped);
}

void* CEntDrops::OnDropRcvOk(IMObject* dropped)
{
    if (void* r = m_ent.PerformFirstEvent(EVT_DROPRCV, dropped))
        return r;
    if (!dropped || !Adopt(dropped))
        return MRTNVAL(DROP_REFUSED);
    // A dropped entity takes this entity's document, so later document calls reach the right one.
    if (auto* ent = dynamic_cast<CDbEntity*>(dropped))
        ent->m_doc = m_ent.m_doc;
    MSGS_DocDrawEnt m{static_cast<IMObject*>(&m_ent), 1};
    if (IMObject* doc = m_ent.Doc())
        doc->Msg(MSG_DocDrawEnt, &m);
    return MRTNVAL(DROP_ACCEPTED);
}

// Passes the drop to the parent, which refuses it when there is no parent.
void* CEntDrops::OnDropRcvParent(void* dropped)
{
    auto* parent = static_cast<IMObject*>(m_ent.Msg(MSG_DbParent, nullptr));
    return parent ? parent->Msg(MSG_DbDropRcv, dropped) : MRTNVAL(DROP_REFUSED);
}

void* CEntDrops::OnDropRcvSWO(IMObject* dropped)
{
    // Accepts drops only while this entity is the cursor sheet. Unlike OnDropRcvOk, it changes no
    // document and asks for no redraw.
    if (GPObj(hCsrSheet) != static_cast<IMObject*>(&m_ent))
        return MRTNVAL(DROP_REFUSED);
    if (void* r = m_ent.PerformFirstEvent(EVT_DROPRCV, dropped))
        return r;
    if (!dropped || !Adopt(dropped))
        return MRTNVAL(DROP_REFUSED);
    return MRTNVAL(DROP_ACCEPTED);
}

void* CEntDrops::OnNewEntityDrop()
{
    IMObject* cmd = GPObj(hCurCmd);
    auto* target = cmd ? static_cast<IMObject*>(cmd->Msg(MSG_CmdEntTargetHitTest, static_cast<IMObject*>(&m_ent)))
                       : nullptr;
    // A target that is already the parent would change nothing, so it is refused.
    if (!target || target == static_cast<IMObject*>(m_ent.Msg(MSG_DbParent, nullptr)))
        return MRTNVAL(DROP_REFUSED);
    // The drop then goes through the entity's own drop-send message, so its EVT_DROPON events get
    // their turn.
    return m_ent.Msg(MSG_DbDropSend, target);
}
