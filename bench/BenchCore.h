#pragma once
// The core objects a benchmark needs in their slots: the system object and
// the services object, made for the benchmark's run and released after it.

#include <basekit.h>

#include <cstdio>
#include <cstdlib>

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

// A benchmark's check before it measures: a failed one names the benchmark
// and what failed, and ends the run, since figures of a wrong result mean
// nothing.
inline void BenchCheck(const char* bench, bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", bench, what);
        std::abort();
    }
}
