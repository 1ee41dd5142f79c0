#include "streams/ZLibChain.h"

#include "basekit/streams/IDStream.h"

namespace {

// Releases the chain's streams however the run ends.
class StreamRef {
public:
    explicit StreamRef(IDStream* s) : m_s(s) {}
    ~StreamRef()
    {
        if (m_s)
            m_s->Release();
    }
    StreamRef(const StreamRef&) = delete;
    StreamRef& operator=(const StreamRef&) = delete;
    IDStream* operator->() const { return m_s; }
    IDStream* get() const { return m_s; }

private:
    IDStream* m_s;
};

} // namespace

bool RunZLibChain(bool compress, const void* src, uint32_t srcLen, void* dst, uint32_t dstCap, uint32_t* written)
{
    *written = 0;
    StreamRef source(MakeDSMemSource(src, srcLen, false));
    StreamRef filter(compress ? MakeCompressZLib() : MakeUncompressZLib());
    StreamRef sink(MakeDSMemSink(dst, dstCap));
    if (!source.get() || !filter.get() || !sink.get())
        return false;
    filter->DSConnect(source.get());
    sink->DSConnect(filter.get());
    source->DSBegin();
    if (source->DSStatus() != DSSTATUS_OK)
        return false;
    *written = sink->DSResultSize();
    return true;
}
