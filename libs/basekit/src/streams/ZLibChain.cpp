/*
 * Builds a memory source, a zlib compress or decompress filter and a memory sink, wires them
 * source to filter to sink, and starts the run at the source; the sink's result size is reported
 * only when the source ends with an OK status.
 */
#include "streams/ZLibChain.h"

#include "basekit/core/ObjRef.h"
#include "basekit/streams/IDStream.h"

bool RunZLibChain(bool compress, const void* src, uint32_t srcLen, void* dst, uint32_t dstCap, uint32_t* written)
{
    *written = 0;
    ObjRef<IDStream> source(MakeDSMemSource(src, srcLen, false));
    ObjRef<IDStream> filter(compress ? MakeCompressZLib() : MakeUncompressZLib());
    ObjRef<IDStream> sink(MakeDSMemSink(dst, dstCap));
    if (!source.Get() || !filter.Get() || !sink.Get())
        return false;
    filter->DSConnect(source.Get());
    sink->DSConnect(filter.Get());
    source->DSBegin();
    if (source->DSStatus() != DSSTATUS_OK)
        return false;
    *written = sink->DSResultSize();
    return true;
}
