#pragma once
// The core objects of BenchCore with the pack manager and the resource
// manager, so that panekit's embedded pack and its resource script are loaded.

#include <basekit.h>

#include "BenchCore.h"

class BenchRsc : public BenchCore {
public:
    BenchRsc()
    {
        DbInitMasterList();
        pgp[hXPMgr] = MakeXPMgr();
        pgp[hPackMgr] = MakePackMgr();
        MakeRscMgr();
    }
    ~BenchRsc()
    {
        for (size_t slot : {hRscMgr, hPackMgr, hXPMgr, hDbMasterList}) {
            pgp[slot]->Release();
            pgp[slot] = nullptr;
        }
    }
};
