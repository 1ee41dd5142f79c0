#pragma once
// The sub-list end marker: the node behind the last descendant of its owner.

#include "basekit/tree/CDbObject.h"

class KV_EXPORT CDbSLMarker : public CDbObject {
public:
    CDbSLMarker(IMObject* parent, uint32_t id);
    void* Msg(MSGDISPATCH) override;
};

// A marker with no parent and id 0.
BASEKIT_API IDbObject* DbMakeSLMarker();
