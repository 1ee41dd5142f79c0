#pragma once
// The named image cache: a name tree of name to image, each cached image
// holding one reference of the cache's.

#include <cstdint>

#include <basekit.h>

#include "panekit/images/IImageMgr.h"

class CImageMgr : public IImageMgr {
public:
    explicit CImageMgr(INameTree* names);
    ~CImageMgr() override;

    void* Msg(MSGDISPATCH) override;

private:
    void* OnFind(MSGP);
    void* OnGet(MSGP);
    void* OnSet(MSGP);
    void* OnRelease(MSGP);

    ObjRef<INameTree> m_names;
};
