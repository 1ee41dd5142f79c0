#pragma once
// The root of the object tree and keeper of undo, seen through its messages.
// The master list is a tree node, so the view derives from the node's
// implementation.

#include "basekit/tree/CDbObject.h"

enum : uint32_t {
    MSG_DbMLOpNow = 769,
    MSG_DbMLMarkUndo = 770,
    MSG_DbMLUndo = 771,
    MSG_DbMLRollbackUndo = 772,
    MSG_DbMLRedo = 773,
    MSG_DbMLRedoAll = 774,
    MSG_DbMLFlip = 775,
    MSG_DbMLPurge = 776,
    MSG_DbMLMarkLimit = 777,
    MSG_DbMLWalk = 778,
    MSG_DbMLNotifyErased = 779,
    MSG_DbMLNotifyUnerased = 780,
};

class KV_EXPORT IDbMasterList : public CDbObject {
public:
    using CDbObject::CDbObject;

    uint32_t DbMLOpNow() { return MsgU32(Msg(MSG_DbMLOpNow, nullptr)); }
    void DbMLMarkUndo() { Msg(MSG_DbMLMarkUndo, nullptr); }
    void DbMLUndo() { Msg(MSG_DbMLUndo, nullptr); }
    void DbMLRollbackUndo() { Msg(MSG_DbMLRollbackUndo, nullptr); }
    void DbMLRedo() { Msg(MSG_DbMLRedo, nullptr); }
    void DbMLRedoAll() { Msg(MSG_DbMLRedoAll, nullptr); }
    void DbMLFlip() { Msg(MSG_DbMLFlip, nullptr); }
    void DbMLPurge() { Msg(MSG_DbMLPurge, nullptr); }
    void DbMLMarkLimit() { Msg(MSG_DbMLMarkLimit, nullptr); }
    void DbMLNotifyErased() { Msg(MSG_DbMLNotifyErased, nullptr); }
    void DbMLNotifyUnerased() { Msg(MSG_DbMLNotifyUnerased, nullptr); }
};
