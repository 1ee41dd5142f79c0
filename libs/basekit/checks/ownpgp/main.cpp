// Starts the core in a program that defines a table pointer of its own
// (OwnTablePointer.cpp) and sends one message: the core must neither answer
// the program's pointer as the table nor write through it. Exit status 0
// when the run went as it should; any other status names the step that
// failed.

#include <cstdio>

#include "basekit/core/GPTable.h"
#include "basekit/startup/CoreStartup.h"
#include "basekit/system/ISystem.h"

int main()
{
    // This file never names `pgp` itself: the header's hidden declaration
    // would otherwise hide the program's definition too.
    IMObject** table = GetGPAdr();
    if (!table) {
        std::fputs("GetGPAdr answered a null table\n", stderr);
        return 2;
    }
    InitGPPtrs();
    ISystem* sys = InitConApp();
    if (!sys || table[hSystem] != sys) {
        std::fputs("the system object is not in its slot of the table\n", stderr);
        return 3;
    }
    // One message through the table: the system object answers that this is
    // its main thread.
    if (!MsgBool(table[hSystem]->Msg(MSG_SysIsMainThread, nullptr))) {
        std::fputs("the system object did not answer\n", stderr);
        return 4;
    }
    sys->SysEndLib();
    if (table[hSystem] != nullptr) {
        std::fputs("the shutdown left the system object in its slot\n", stderr);
        return 5;
    }
    return 0;
}
