#pragma once
// The sources: memory blocks and files, delivered to the consumer in one run.

#include <cstdint>

#include "streams/CDStream.h"

class IStr;

class CDStreamSrc : public CDStream {
public:
    static CDStreamSrc* MakeMem(const void* data, uint32_t size, bool owns);
    static CDStreamSrc* MakeFile(const char16_t* path, bool text);

    ~CDStreamSrc() override;
    void* Msg(MSGDISPATCH) override;

private:
    CDStreamSrc() = default;

    void* OnBegin();
    void Run();

    IStr* m_text = nullptr;            // a text file's string, owned
    const uint8_t* m_data = nullptr;
    uint32_t m_size = 0;
    uint8_t m_ownsData = 0;
    const uint8_t* m_read = nullptr;
    uint32_t m_remaining = 0;
    uint8_t m_readFailed = 0;          // the file could not be read
};
