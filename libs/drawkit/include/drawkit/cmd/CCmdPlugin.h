#pragma once
// The plug-in object of a command plug-in: it hangs in the plug-in list
// under the plug-in's id and, while it is made, fills in the library's
// record (module, object, plug-in number, text base). The plug-in's own
// class registers its table in its constructor. After that the object only
// answers the object-kind query; the commands are reached through their
// start functions.

#include <cstdint>

#include <basekit.h>

#include "drawkit/cmd/CmdKit.h"
#include "drawkit/core/Export.h"

class DRAWKIT_API CCmdPlugin : public CDbObject {
public:
    // A full plug-in table answers -1 for the plug-in number: the commands
    // are still registered and their texts resolve to what the resource
    // manager gives an unknown id.
    CCmdPlugin(uint32_t xpid, void* module, CmdPluginLib& lib);

    void* Msg(MSGDISPATCH) override;
};
