#pragma once
// URLOPEN and URLCATALOG: ask for a URL, fetch it through the network
// service, keep it in the cache folder and open it as a document. Only a
// document type of the program opens it; nothing fetched is handed to the
// system to open.

#include <drawkit.h>
#include <basekit/protocol/NetMsgs.h>

class CCmdURLOpen : public CCmd {
public:
    explicit CCmdURLOpen(IMObject* doc);

    void* Msg(MSGDISPATCH) override;

private:
    void* OnRestore();
    void* OnText(MSGP);
    void* OnReply(MSGP);

    [[maybe_unused]] IMObject* m_doc = nullptr;   // not counted
    ObjRef<IStr> m_url;
    ObjRef<IData> m_result;   // the service answers into it
};
