#pragma once
// A named root list of the object tree, seen through its messages. Every
// list is a tree node, so the view derives from the node's implementation.

#include "basekit/tree/CDbObject.h"

class KV_EXPORT IDbList : public CDbObject {
public:
    using CDbObject::CDbObject;

    uint32_t DbListType() { return MsgU32(Msg(MSG_DbListType, nullptr)); }
    char16_t* DbListName() { return static_cast<char16_t*>(Msg(MSG_DbListName, nullptr)); }
};
