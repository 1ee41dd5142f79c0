#pragma once
// MSELECT: the user picks a set, which is then handed to the drag command;
// the first press and drag moves it.

#include <drawkit.h>

#include "drawkit/cmd/CEditCmd.h"

class CCmdMSelect : public CEditCmd {
public:
    CCmdMSelect();

private:
    void* OnCmdSelSet(MSGP) override;
};

// Registered under "MSELECT".
IMObject* StartCmdMSelect();
