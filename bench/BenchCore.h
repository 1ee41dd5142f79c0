#pragma once
// The core objects a benchmark needs in their slots: the system object and
// the services object, made for the benchmark's run and released after it.

#include <basekit.h>

class BenchCore {
public:
    BenchCore()
    {
        GetGPAdr();
        InitGPPtrs();
        MakeSystemObject(0);
        pgp[hServices] = MakeServices();
    }
    ~BenchCore()
    {
        pgp[hServices]->Release();
        pgp[hServices] = nullptr;
        pgp[hSystem]->Release();
    }
    BenchCore(const BenchCore&) = delete;
    BenchCore& operator=(const BenchCore&) = delete;
};
