#pragma once
// The network plug-in object: it hangs in the plug-in list under id 4109
// and, while it is made, puts the network service into slot 43. At the
// program's end it stops the service's requests: new ones are refused,
// running ones have their connections shut and are waited for, so that no
// worker outlives the main queue it answers through.

#include <basekit.h>

class CWirehubXP : public CDbObject {
public:
    explicit CWirehubXP(void* module);

    void* Msg(MSGDISPATCH) override;
};
