#pragma once
// The worker of one GET or one prepared request: made by the service with
// everything the request needs, run on its own worker queue's thread, and
// gone after it posted its reply.

#include <basekit.h>

#include <string>

#include "http/CURLObj.h"

class CHTTPSvc : public IMObject {
public:
    // Takes over url, request (or null for a GET), result and queue.
    CHTTPSvc(CURLObj* url, IStr* request, IMObject* replyTo, IData* result, uint32_t replyRef, IMsgQueue* queue);
    ~CHTTPSvc() override;

    void* Msg(uint32_t id, void* parm) override;

private:
    int32_t Get();
    int32_t Prepared();
    ObjRef<CURLObj> m_url;
    ObjRef<IStr> m_request;
    IMObject* m_replyTo;
    IData* m_result;
    uint32_t m_replyRef;
    IMsgQueue* m_queue;
};
