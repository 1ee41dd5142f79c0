#pragma once
// What the two zlib filters share: the 512 KB output buffer from the system
// object, the zlib stream state and the last zlib result, how they are made,
// the handler that routes a run's begin, blocks and end, and the stop that
// lets go of zlib's state.

#include <cstdint>
#include <new>

#include <zlib.h>

#include "streams/CDStream.h"

// The settings of every zlib stream the system writes.
constexpr int kZLibLevel = 4;
constexpr int kZLibWindowBits = 15;
constexpr int kZLibMemLevel = 8;

class CZLibFilter : public CDStream {
public:
    ~CZLibFilter() override;
    void* Msg(MSGDISPATCH) override;

protected:
    using EndStream = int (*)(z_streamp);
    // endStream is zlib's end for the kind of stream the filter runs.
    explicit CZLibFilter(EndStream endStream) : m_endStream(endStream) {}

    // A filter with its buffer, or null when there is no memory for it.
    template <class Filter>
    static Filter* MakeFilter()
    {
        auto* f = new (std::nothrow) Filter();
        if (f && !f->AllocBuffer()) {
            delete f;
            return nullptr;
        }
        return f;
    }

    virtual void* OnBegin() = 0;
    virtual void* OnWrite(MSGP) = 0;
    virtual void* OnEnd() = 0;

    // Lets go of zlib's state, when a run left it behind.
    void Stop();
    bool AllocBuffer();
    // Points zlib's output at the whole buffer.
    void ResetOutput();
    uint32_t Produced() const { return m_bufferSize - m_zs.avail_out; }

    static constexpr uint32_t kOutputBufferSize = 0x80000;

    uint8_t m_needsInit = 1;
    uint8_t* m_buffer = nullptr;
    uint32_t m_bufferSize = 0;
    z_stream m_zs{};
    uint8_t m_zActive = 0;     // zlib's state is allocated and must be ended
    int m_lastResult = Z_OK;

private:
    EndStream m_endStream;
};
