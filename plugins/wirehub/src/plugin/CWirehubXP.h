#pragma once
// The network plug-in object: it hangs in the plug-in list under id 4109
// and, while it is made, puts the network service into slot 43. At the
// program's end it stops the service's requests: new ones are refused,
// running ones have their connections shut and are waited for, so that no
// worker outlives the main queue it answers through. When the plug-in
// list lets it go, the service it made leaves slot 43 with it.

#include <basekit.h>

class CWirehubXP : public CDbObject {
public:
    explicit CWirehubXP(void* module);
    ~CWirehubXP() override;

    void* Msg(MSGDISPATCH) override;

private:
    IMObject* m_service = nullptr;   // the service this object put into slot 43
};
