#pragma once
// DYNEDIT: the user picks an entity, and the entity is told where it was
// picked; an entity that can be reshaped starts its own editing command
// from there (a line "$DELINE2", a path or polygon "$DEPATH2").

#include <drawkit.h>

class CCmdDynEdit : public CCmd {
public:
    CCmdDynEdit();

private:
    void* OnCmdRestore(MSGP) override;
    void* OnCmdEnt(MSGP) override;
};

// Registered under "DYNEDIT".
IMObject* StartCmdDynEdit();
