#pragma once
// MSELECT: the user picks a set, which is then handed to the drag command;
// the first press and drag moves it.

#include <drawkit.h>

class CCmdMSelect : public CCmd {
public:
    CCmdMSelect();

private:
    void* OnCmdSelSet(MSGP) override;
};

// Registered under "MSELECT".
IMObject* StartCmdMSelect();
