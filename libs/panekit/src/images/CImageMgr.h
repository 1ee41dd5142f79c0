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

    void* Msg(uint32_t id, void* parm) override;

private:
    void* OnFind(void* parm);
    void* OnGet(void* parm);
    void* OnSet(void* parm);
    void* OnRelease(void* parm);

    ObjRef<INameTree> m_names;
};
