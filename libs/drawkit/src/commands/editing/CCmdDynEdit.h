#pragma once
// DYNEDIT: the user picks an entity, and the entity is told where it was
// picked; an entity that can be reshaped starts its own editing command
// from there (a line "$DELINE2", a path or polygon "$DEPATH2").

#include <drawkit.h>

#include "drawkit/cmd/CEditCmd.h"

class CCmdDynEdit : public CEditCmd {
public:
    CCmdDynEdit();

private:
    void* OnCmdEnt(MSGP) override;
};

// Registered under "DYNEDIT".
IMObject* StartCmdDynEdit();
