#pragma once
// LIKE and KEEP: pick an entity while another command builds one; the
// entity being built takes the picked one's properties and fill, and KEEP
// also makes them the drawing's current ones.
//
// They stand on CCmd's handlers alone: they run inside the command that
// builds the object and hand it properties; the undo step and the object
// are that command's, so no rung above CCmd fits them.

#include <drawkit.h>

class CCmdLike : public CCmd {
public:
    explicit CCmdLike(bool keep);

    // Runs the pick request.
    void Begin();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdEnt(MSGP) override;
    void* OnAbort(MSGP) override;

    uint8_t m_keep;
};

// Registers LIKE and KEEP in the command manager's immediate registry.
void RegisterLikeCmds(IMObject* cmdMgr);
