#pragma once
// The compressing filter: every written block leaves as deflate output
// flushed to a byte boundary; the end of the run finishes the zlib stream.

#include "streams/CZLibFilter.h"

class CCompressZLib : public CZLibFilter {
public:
    static CCompressZLib* Make() { return MakeFilter<CCompressZLib>(); }

private:
    friend class CZLibFilter;
    CCompressZLib() : CZLibFilter(deflateEnd) {}

    void* OnBegin() override;
    void* OnWrite(MSGP) override;
    void* OnEnd() override;
    bool Start();
    bool Finish();
};
