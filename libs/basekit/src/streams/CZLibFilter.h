#pragma once
// What the two zlib filters share: the 512 KB output buffer from the system
// object, the zlib stream state and the last zlib result.

#include <cstdint>

#include <zlib.h>

#include "streams/CDStream.h"

// The settings of every zlib stream the system writes.
constexpr int kZLibLevel = 4;
constexpr int kZLibWindowBits = 15;
constexpr int kZLibMemLevel = 8;

class CZLibFilter : public CDStream {
public:
    ~CZLibFilter() override;

protected:
    CZLibFilter() = default;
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
};
