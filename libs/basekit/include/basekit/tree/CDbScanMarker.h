#pragma once
// The scan marker: the cursor an enumeration keeps inside the flat list.

#include "basekit/tree/CDbObject.h"

class KV_EXPORT CDbScanMarker : public CDbObject {
public:
    CDbScanMarker(IMObject* parent, uint32_t id);
    void* Msg(MSGDISPATCH) override;
};

// A scan marker with no parent and id 0.
BASEKIT_API IDbObject* DbMakeScanMarker();
