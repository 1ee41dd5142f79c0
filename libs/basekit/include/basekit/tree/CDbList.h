#pragma once
// A named list of the object tree; the root lists under the master list are
// made of these.

#include "basekit/tree/IDbList.h"

class KV_EXPORT CDbList : public IDbList {
public:
    // The name is the caller's text and is not copied.
    CDbList(IMObject* parent, uint32_t id, uint32_t type, const char16_t* name);
    ~CDbList() override;
    void* Msg(MSGDISPATCH) override;

protected:
    uint32_t m_listType;
    const char16_t* m_name;
};

// A new list under parent (the master list when parent is null) whose id and
// type are both `type`, given its sub-list marker at once.
BASEKIT_API IDbList* DbMakeList(IMObject* parent, uint32_t type, const char16_t* name);
