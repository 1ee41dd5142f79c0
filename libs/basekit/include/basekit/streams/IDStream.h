#pragma once
// A push pipeline of byte streams: a source writes its data block by block
// into a chain of filters that ends in a sink. Sources read memory or a file;
// sinks collect into an array, a string, a fixed memory block or a file; the
// two filters compress and decompress with zlib.
//
// A chain is built from the sink backwards (each stream is connected to its
// upstream with MSG_DSConnect) and run synchronously by sending the source
// MSG_DSBegin. Errors travel as the status word: a status set anywhere stops
// the source and every filter, and a sink whose status is not 0 answers 0 to
// MSG_DSResultSize and writes no file.

#include <cstdint>

#include "basekit/arrays/IArray.h"
#include "basekit/core/IMObject.h"

class IStr;

constexpr uint32_t MSGC_DSTREAM = 0x2500;

enum : uint32_t {
    MSG_DSConnect = 0x2500,
    MSG_DSSetConsumer = 0x2501,
    MSG_DSBegin = 0x2502,
    MSG_DSStatus = 0x2503,
    MSG_DSEnd = 0x2504,
    MSG_DSWrite = 0x2505,        // MSGS_ArrayAppend {data, length}: bytes taken
    MSG_DSResultSize = 0x2506,
};

// The status word of a stream.
enum : uint32_t {
    DSSTATUS_OK = 0,
    DSSTATUS_FILE = 1,       // a file could not be read or written, or inflate could not start
    DSSTATUS_ZLIB = 2,       // deflate could not start, or the compressed data is damaged or cut short
    DSSTATUS_DEFLATE = 3,    // deflate failed
    DSSTATUS_FULL = 4,       // a sink could not take a block
};

class IDStream;

class KV_EXPORT IDStream : public IMObject {
public:
    void DSConnect(IDStream* upstream) { Msg(MSG_DSConnect, upstream); }
    void DSSetConsumer(IDStream* consumer) { Msg(MSG_DSSetConsumer, consumer); }
    void DSBegin() { Msg(MSG_DSBegin, nullptr); }
    uint32_t DSStatus(uint32_t status = DSSTATUS_OK) { return MsgU32(Msg(MSG_DSStatus, MsgParm(status))); }
    void DSEnd() { Msg(MSG_DSEnd, nullptr); }
    uint32_t DSWrite(const void* data, uint32_t n)
    {
        MSGS_ArrayAppend m{data, n};
        return MsgU32(Msg(MSG_DSWrite, &m));
    }
    uint32_t DSResultSize() { return MsgU32(Msg(MSG_DSResultSize, nullptr)); }
};

// Factories: each answers a new stream with one reference, or null.
// Appends every block to the array (a byte array grows by the block's bytes).
BASEKIT_API IDStream* MakeDSArySink(IArray* array);
// Appends every block to the string as UTF-16 units; an odd last byte is dropped.
BASEKIT_API IDStream* MakeDSStrSink(IStr* str);
// Copies into the given block; a block that would pass the capacity sets status 4.
BASEKIT_API IDStream* MakeDSMemSink(void* bytes, uint32_t capacity);
// Collects into a new string (text) or byte array and writes the file when the
// run ends with status 0; a failed write sets status 1.
BASEKIT_API IDStream* MakeDSFileSink(const char16_t* path, bool text);
// Delivers the bytes; with owns the data (from MSG_SysAlloc) is freed with the source.
BASEKIT_API IDStream* MakeDSMemSource(const void* data, uint32_t size, bool owns);
// Delivers a file: a text file as its UTF-16 units with their terminator, a
// binary file as its bytes. A file that cannot be read sets status 1, and a
// run of such a source passes the status on and delivers nothing.
BASEKIT_API IDStream* MakeDSFileSource(const char16_t* path, bool text);
BASEKIT_API IDStream* MakeCompressZLib();
BASEKIT_API IDStream* MakeUncompressZLib();

// One-shot forms. CompressZLib writes a zlib stream (level 4, window 15,
// memory level 8) and answers its length, or 0 when it does not fit the
// target. UnCompressZLib answers the bytes produced, or 0 unless the whole
// stream ends within the source and the target.
BASEKIT_API uint32_t CompressZLib(const void* src, uint32_t srcLen, void* dst, uint32_t dstCap);
BASEKIT_API uint32_t UnCompressZLib(const void* src, uint32_t srcLen, void* dst, uint32_t dstCap);
