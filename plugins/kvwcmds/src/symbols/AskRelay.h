#pragma once
// The question dialog keeps its asker as a plain pointer and cannot be told
// to forget it. A command that may end while its question is still open
// asks through the relay instead: the dialog reports to the relay, which
// hands the answer on only while the command that asked is still there.

#include <cstdint>

#include <drawkit.h>

class CAskRelay {
public:
    // Opens the question dialog for the command; answers the ticket that
    // the command gives back to Forget when it ends (0 when none opened).
    static uintptr_t Ask(IMObject* command, const char16_t* title, const char16_t* question, IDialog** dialog);
    static void Forget(uintptr_t ticket);
};
