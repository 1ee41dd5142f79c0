#pragma once
// What the image-loader fuzz targets share: the system object that pixel
// memory comes from, and the check of what a loader answers.

#include <basekit.h>

#include <cstdint>
#include <cstdlib>

inline void FuzzInitCore()
{
    GetGPAdr();
    InitGPPtrs();
    MakeSystemObject(0);
}

// A loader answers null or a whole image: its record agrees with its size and
// every pixel can be read.
inline void FuzzCheckImage(IImage* img)
{
    if (!img)
        return;
    IMGBITS* b = img->ImgGetBits();
    if (!b || !ImgSizeOk(b->width, b->height) || uint64_t(b->width) * b->height * 4 != b->byteSize ||
        uint64_t(b->end - b->pixels) * 4 != b->byteSize || b->rowBytes != b->width * 4)
        std::abort();
    volatile uint32_t sum = 0;
    for (const uint32_t* p = b->pixels; p != b->end; ++p)
        sum = sum + *p;
    img->Release();
}

// One target per loader: every input is loaded once with its real size.
#define KV_FUZZ_IMAGE_LOADER(load)                                              \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                          \
    {                                                                           \
        FuzzInitCore();                                                         \
        return 0;                                                               \
    }                                                                           \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)     \
    {                                                                           \
        if (size <= UINT32_MAX)                                                 \
            FuzzCheckImage(load(data, uint32_t(size)));                         \
        return 0;                                                               \
    }
