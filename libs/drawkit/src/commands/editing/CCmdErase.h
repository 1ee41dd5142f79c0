#pragma once
// ERASE: the user picks entities, and every picked entity at the top level
// of the drawing is erased in one undo step. An empty Enter afterwards
// runs ERASE again.

#include <drawkit.h>

#include "drawkit/cmd/CEditCmd.h"

class CCmdErase : public CEditCmd {
public:
    CCmdErase();

private:
    void* OnCmdSelected(MSGP) override;
    static void EraseOne(IMObject* doc, IMObject* o);
};

// Registered under "ERASE": marks the undo step and asks for the entities.
IMObject* StartCmdErase();
