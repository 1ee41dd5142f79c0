#pragma once
// The worker of one upload: a file sent as multipart/form-data in a POST,
// answered once with Digest when the server asks and the URL carries a
// user and a password.

#include <basekit.h>

#include <string>

#include "http/CURLObj.h"

class CHTTPPostUploadSvc : public IMObject {
public:
    // Takes over url, bytes (or null), result and queue; path is the
    // caller's and stays valid until the reply.
    CHTTPPostUploadSvc(CURLObj* url, IMObject* replyTo, const char16_t* path, IArray* bytes, IData* result,
                       IMsgQueue* queue);
    ~CHTTPPostUploadSvc() override;

    void* Msg(uint32_t id, void* parm) override;

private:
    int32_t Upload();
    ObjRef<CURLObj> m_url;
    IMObject* m_replyTo;
    const char16_t* m_path;
    ObjRef<IArray> m_bytes;
    IData* m_result;
    IMsgQueue* m_queue;
};
