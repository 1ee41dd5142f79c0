#pragma once
// The sinks: collect into a string, an array, a fixed memory block, or a file
// (through a string or array of their own, written when the run ends).

#include <cstdint>
#include <string>

#include "streams/CDStream.h"

class IArray;
class IStr;

class CDStreamSink : public CDStream {
public:
    static CDStreamSink* MakeStr(IStr* str, bool owns);
    static CDStreamSink* MakeArray(IArray* array, bool owns);
    static CDStreamSink* MakeMem(void* bytes, uint32_t capacity);

    ~CDStreamSink() override;
    void* Msg(MSGDISPATCH) override;

    void SetPath(std::u16string path) { m_path = std::move(path); }

private:
    CDStreamSink() = default;

    void* OnBegin();
    void* OnEnd();
    void* OnWrite(MSGP);
    void* OnResultSize();
    bool WriteFile();
    void AppendUnits(const uint8_t* data, uint32_t units);

    uint8_t m_ownsCollector = 0;      // set for file sinks
    IStr* m_str = nullptr;
    IArray* m_array = nullptr;
    uint8_t* m_memBase = nullptr;
    uint32_t m_memCapacity = 0;
    uint8_t* m_memWrite = nullptr;
    uint32_t m_memWritten = 0;
    std::u16string m_path;            // empty unless a file sink
};
