#pragma once
// A named root list of the object tree, seen through its messages.

#include "basekit/tree/IDbObject.h"

class KV_EXPORT IDbList : public IDbObject {
public:
    uint32_t DbListType() { return MsgU32(Msg(MSG_DbListType, nullptr)); }
    char16_t* DbListName() { return static_cast<char16_t*>(Msg(MSG_DbListName, nullptr)); }
};
