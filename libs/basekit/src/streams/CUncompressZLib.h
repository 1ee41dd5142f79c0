#pragma once
// The decompressing filter: written blocks are inflated and passed on; input
// after the end of the compressed stream is accepted and ignored, and a run
// that ends before the compressed stream does is an error.

#include "streams/CZLibFilter.h"

class CUncompressZLib : public CZLibFilter {
public:
    static CUncompressZLib* Make() { return MakeFilter<CUncompressZLib>(); }

private:
    friend class CZLibFilter;
    CUncompressZLib() : CZLibFilter(inflateEnd) {}

    void* OnBegin() override;
    void* OnWrite(MSGP) override;
    void* OnEnd() override;
    bool Start();

    uint32_t m_pending = 0;     // bytes of output not yet passed on
    uint8_t m_ended = 0;        // the compressed stream has ended
};
