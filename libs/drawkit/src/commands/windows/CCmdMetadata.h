#pragma once
// METADATA: pick an entity and open the metadata viewer on it.
//
// It stands on CCmd's handlers alone: the pick only chooses what the viewer
// shows and changes nothing, so no rung above CCmd fits it.

#include <drawkit.h>

class CCmdMetadata : public CCmd {
public:
    CCmdMetadata();

    // Marks the undo step and runs the pick request.
    void Begin();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdEnt(MSGP) override;
};

IMObject* StartCmdMetadata();
