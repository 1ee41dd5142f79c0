#pragma once
// The bounded binary reader behind IBDScan.

#include "basekit/binread/IBDScan.h"

class CBDScan final : public IBDScan {
public:
    CBDScan(const uint8_t* data, size_t length);

    void Release() override;
    const uint8_t* GetPos() override;
    void SetPos(const uint8_t* pos) override;
    void Skip(int32_t n) override;

    int8_t GetInt8() override;
    uint8_t GetUInt8() override;
    int16_t GetInt16() override;
    uint16_t GetUInt16() override;
    int32_t GetInt32() override;
    uint32_t GetUInt32() override;
    int64_t GetInt64() override;
    uint64_t GetUInt64() override;
    float GetFloat() override;
    double GetDouble() override;
    int16_t GetInt16BE() override;
    uint16_t GetUInt16BE() override;
    int32_t GetInt32BE() override;
    uint32_t GetUInt32BE() override;
    int64_t GetInt64BE() override;
    uint64_t GetUInt64BE() override;
    float GetFloatBE() override;
    double GetDoubleBE() override;

    bool Failed() override;
    size_t Remaining() override;

private:
    template <class T> T ReadLE();
    template <class T> T ReadBE();
    // Claims the next n bytes: their address, or null (and failed set) when
    // fewer than n remain. The read pointer moves past them.
    const uint8_t* Take(size_t n);

    const uint8_t* m_start;
    const uint8_t* m_pos;
    const uint8_t* m_end;
    bool m_failed = false;
};
