#pragma once
// The core objects the fuzz targets need, made once per process: the
// system and services objects, the object tree, the plug-in and pack managers.
#include <basekit.h>

struct FuzzCore {
    FuzzCore()
    {
        GetGPAdr();
        InitGPPtrs();
        MakeSystemObject(0);
        pgp[hServices] = MakeServices();
        DbInitMasterList();
        pgp[hXPMgr] = MakeXPMgr();
        pgp[hPackMgr] = MakePackMgr();
    }
};
