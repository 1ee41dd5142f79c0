#pragma once
// METADATA: pick an entity and open the metadata viewer on it.

#include <drawkit.h>

class CCmdMetadata : public CCmd {
public:
    CCmdMetadata();

    void* Msg(MSGDISPATCH) override;

    // Marks the undo step and runs the pick request.
    void Begin();

private:
    void* OnRestore();
    void* OnEntity(MSGP);
};

IMObject* StartCmdMetadata();
