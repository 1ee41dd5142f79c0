#pragma once
// The drawing-commands plug-in object: it hangs in the plug-in list under
// id 4101 and, while it is made, registers the plug-in's command names with
// the command manager. After that it only answers the object-kind query;
// the commands themselves are reached through their start functions.

#include <drawkit.h>

class CKvwCmds : public CCmdPlugin {
public:
    explicit CKvwCmds(void* module);
};
