#pragma once
// URLOPEN and URLCATALOG: ask for a URL, fetch it through the network
// service, keep it in the cache folder and open it as a document. Only a
// document type of the program opens it; nothing fetched is handed to the
// system to open.

#include "urlcmds/CCmdUrlFetch.h"

class CCmdURLOpen : public CCmdUrlFetch {
public:
    explicit CCmdURLOpen(IMObject* doc);

private:
    void* OnOther(MSGDISPATCH) override;
    void* OnCmdRestore(MSGP) override;
    void* OnReply(MSGP);
};
