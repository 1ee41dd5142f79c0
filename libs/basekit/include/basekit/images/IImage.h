#pragma once
// The one pixel image of the system. Every image answers the same messages
// (class 0x700); IImage is a view whose methods each send one fixed id.
//
// Pixel layout of every image: 32-bit pixels, bytes blue, green, red, alpha
// (0xAARRGGBB as a little-endian word), straight alpha, rows packed and stored
// bottom-up: pixel (x, y) counted from the top is at index
// (height - 1 - y) * width + x.

#include <cstdint>

#include "basekit/core/IMObject.h"

class IArray;

constexpr uint32_t MSGC_IMAGE = 0x700;

enum : uint32_t {
    MSG_ImgIsImage = 0x700,
    MSG_ImgCopy = 0x701,
    MSG_ImgGetBits = 0x702,
    MSG_ImgResize = 0x709,
    MSG_ImgUpdate = 0x70A,
    MSG_ImgReleasing = 0x70C,
    MSG_ImgSetOwner = 0x70D,
    MSG_ImgLockUpdate = 0x70E,
    MSG_ImgUnlockUpdate = 0x70F,
    MSG_ImgFlatten = 0x715,
    MSG_ImgClear = 0x724,
    MSG_ImgPresent = 0x725,
    MSG_ImgGetDevice = 0x728,
    MSG_ImgGetHostDevice = 0x729,
    MSG_ImgGetDC = 0x732,
    MSG_ImgSetLayered = 0x733,
    MSG_ImgGetBitmap = 0x734,
    MSG_ImgSaveFile = 0x73C,
    MSG_ImgSaveFileA = 0x73D,
    MSG_ImgSaveMem = 0x73E,
    MSG_ImgSaveMemA = 0x73F,
};

// The pixel-buffer record every image hands out with MSG_ImgGetBits.
struct IMGBITS {
    uint32_t* pixels;        // the first pixel
    uint32_t* end;           // one past the last pixel
    uint32_t byteSize;       // width * height * 4
    uint32_t rowBytes;       // width * 4
    uint32_t bytesPerPixel;  // always 4
    uint32_t width;
    uint32_t height;
    int32_t extra1;          // x of the image's origin
    int32_t extra2;          // y of the image's origin
    uint8_t alpha;           // 1 when the pixels carry meaningful alpha
};

struct MSGS_ImgSaveMem {     // 0x73E
    const char16_t* name;    // its extension chooses the format
    void** out;              // receives a block from MSG_SysAlloc
};

struct MSGS_ImgSaveMemA {    // 0x73F
    const char* name;
    void** out;
};

constexpr uint32_t kImgOpaqueBlack = 0xFF000000;

// Limits on the images the system makes, so that outside data naming a huge
// size is refused before any memory is taken.
constexpr uint32_t kImgMaxSide = 32768;
constexpr uint64_t kImgMaxPixels = uint64_t(1) << 26;   // 256 MiB of pixels

// Whether an image of w by h pixels may be made: both sides non-zero and at
// most kImgMaxSide, and w * h at most kImgMaxPixels.
inline bool ImgSizeOk(uint64_t w, uint64_t h)
{
    return w != 0 && h != 0 && w <= kImgMaxSide && h <= kImgMaxSide && w * h <= kImgMaxPixels;
}

class KV_EXPORT IImage : public IMObject {
public:
    bool ImgIsImage() { return MsgBool(Msg(MSG_ImgIsImage, nullptr)); }
    IImage* ImgCopy() { return static_cast<IImage*>(Msg(MSG_ImgCopy, nullptr)); }
    IMGBITS* ImgGetBits() { return static_cast<IMGBITS*>(Msg(MSG_ImgGetBits, nullptr)); }
    IImage* ImgFlatten(uint32_t pixel) { return static_cast<IImage*>(Msg(MSG_ImgFlatten, MsgParm(pixel))); }
    void ImgClear() { Msg(MSG_ImgClear, nullptr); }
    bool ImgSaveFile(const char16_t* path) { return MsgBool(Msg(MSG_ImgSaveFile, const_cast<char16_t*>(path))); }
    bool ImgSaveFileA(const char* path) { return MsgBool(Msg(MSG_ImgSaveFileA, const_cast<char*>(path))); }
    uint32_t ImgSaveMem(const char16_t* name, void** out)
    {
        MSGS_ImgSaveMem m{name, out};
        return MsgU32(Msg(MSG_ImgSaveMem, &m));
    }
    uint32_t ImgSaveMemA(const char* name, void** out)
    {
        MSGS_ImgSaveMemA m{name, out};
        return MsgU32(Msg(MSG_ImgSaveMemA, &m));
    }
};

// Factories: each answers a new image with one reference, or null. The system
// object (slot 1) must exist: pixel memory comes from it.
// An opaque black image of w by h pixels; null when ImgSizeOk refuses the size.
BASEKIT_API IImage* MakeImage(uint32_t w, uint32_t h);
// A copy of src's pixels.
BASEKIT_API IImage* MakeImage(IImage* src);
// Reads the serialised form (width, height, then every pixel, each 32 bits)
// at the stream's cursor; null when the stream holds less.
BASEKIT_API IImage* MakeImage(IArray* stream);
// The image file at path, its format chosen by the extension.
BASEKIT_API IImage* MakeImage(const char16_t* path);
// An image file held in memory, its format chosen by the extension of name.
BASEKIT_API IImage* MakeImage(const char16_t* name, const void* data, uint32_t size);
