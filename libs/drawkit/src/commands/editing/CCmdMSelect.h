#pragma once
// MSELECT: the user picks a set, which is then handed to the drag command;
// the first press and drag moves it.

#include <drawkit.h>

class CCmdMSelect : public CCmd {
public:
    CCmdMSelect();

    void* Msg(MSGDISPATCH) override;

private:
    void* OnSelSet(MSGP);
};

// Registered under "MSELECT".
IMObject* StartCmdMSelect();
