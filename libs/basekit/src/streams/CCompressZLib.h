#pragma once
// The compressing filter: every written block leaves as deflate output
// flushed to a byte boundary; the end of the run finishes the zlib stream.

#include "streams/CZLibFilter.h"

class CCompressZLib : public CZLibFilter {
public:
    static CCompressZLib* Make();
    ~CCompressZLib() override;
    void* Msg(MSGDISPATCH) override;

private:
    CCompressZLib() = default;

    void* OnBegin();
    void* OnWrite(MSGP);
    void* OnEnd();
    bool Start();
    bool Finish();
    void Stop();
};
