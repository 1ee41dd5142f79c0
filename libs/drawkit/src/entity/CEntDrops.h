#pragma once
// The entity's part in drag and drop: the dragged entity offers itself to a
// target, a target takes what is dropped on it (through its events first),
// and a newly dropped entity finds its target. Made for one call on the
// stack; the drag itself belongs to the drag command.

#include "drawkit/entity/CDbEntity.h"

class CEntDrops {
public:
    explicit CEntDrops(CDbEntity& entity) : m_ent(entity) {}

    void* OnDropSend(IMObject* target);
    void* OnDropRcv(void* dropped);
    void* OnDropRcvOk(IMObject* dropped);
    void* OnDropRcvParent(void* dropped);
    void* OnDropRcvSWO(IMObject* dropped);
    void* OnNewEntityDrop();

private:
    // Makes the dropped object this entity's last child; false when the
    // tree refuses (the dropped object holds this entity).
    bool Adopt(IMObject* dropped);

    CDbEntity& m_ent;
};
