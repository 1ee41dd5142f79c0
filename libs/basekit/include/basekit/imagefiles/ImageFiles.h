#pragma once
// Loading and saving images in BMP, ICO, JPEG, PNG, TIFF and the own format
// (".pfimg"). Every format has a pair working on memory blocks and a pair
// working on files; the dispatchers choose the format by extension.
//
// Loaders take the data's size and never read past it; damaged data gives
// null. The block stays the caller's. Savers hand out a block from the system
// object's MSG_SysAlloc (the caller frees it with MSG_SysFree) and answer its
// byte count, 0 on failure. File savers answer whether the file was written.

#include <cstdint>

#include "basekit/core/IMObject.h"
#include "basekit/images/IImage.h"

class CPngWriteMemory;

enum IMGFILETYPE : uint32_t {
    IMGFT_NONE = 0,
    IMGFT_BMP = 1,
    IMGFT_PNG = 2,
    IMGFT_ICO = 3,
    IMGFT_PFIMG = 4,
    IMGFT_JPG = 5,
    IMGFT_TIFF = 6,
};

// Dispatch.
BASEKIT_API IMGFILETYPE GetImageFileType(const char16_t* path);
BASEKIT_API IImage* LoadImgFile(const char16_t* path);
BASEKIT_API IImage* LoadImgFromMem(const char16_t* name, const void* data, uint32_t size);
BASEKIT_API bool SaveImgFile(const char16_t* path, IImage* image);
BASEKIT_API uint32_t SaveImgToMem(IImage* image, IMGFILETYPE type, void** out);

// BMP. LoadBmpMem2 reads from a 40-byte info header; size counts the bytes
// from the info header to the end of the data, and the pixels start
// pixelOffset bytes after the info header (40 when pixelOffset is 0).
BASEKIT_API IImage* LoadBmpMem(const void* data, uint32_t size);
BASEKIT_API IImage* LoadBmpMem2(const void* infoHeader, uint32_t size, uint32_t pixelOffset);
BASEKIT_API IImage* LoadBmpFile(const char16_t* path);
BASEKIT_API uint32_t SaveBmpMem(IImage* image, void** out, bool noFileHeader);
BASEKIT_API bool SaveBmpFile(IImage* image, const char16_t* path);

// ICO: the two integer arguments are kept for callers and not used.
BASEKIT_API IImage* LoadIcoMem(const void* data, uint32_t size, int32_t want, int32_t max);
BASEKIT_API IImage* LoadIcoFile(const char16_t* path, int32_t want, int32_t max);
BASEKIT_API uint32_t SaveIcoMem(IImage* image, void** out);
BASEKIT_API bool SaveIcoFile(IImage* image, const char16_t* path);

// JPEG, PNG and TIFF, through the system's libraries. The JPEG and TIFF code
// runs on one thread at a time.
BASEKIT_API IImage* LoadJpgMem(const void* data, uint32_t size);
BASEKIT_API IImage* LoadJpgFile(const char16_t* path);
BASEKIT_API uint32_t SaveJpgMem(IImage* image, void** out);
BASEKIT_API bool SaveJpgFile(IImage* image, const char16_t* path);

BASEKIT_API IImage* LoadPngMem(const void* data, uint32_t size);
BASEKIT_API IImage* LoadPngFile(const char16_t* path);
BASEKIT_API uint32_t SavePngMem(IImage* image, void** out);
// The same bytes, with libpng's and zlib's blocks taken from memory kept for
// a run of writes (null: from the heap, as SavePngMem).
BASEKIT_API uint32_t SavePngMemWith(IImage* image, void** out, CPngWriteMemory* memory);
BASEKIT_API bool SavePngFile(IImage* image, const char16_t* path);

BASEKIT_API IImage* LoadTiffMem(const void* data, uint32_t size);
BASEKIT_API IImage* LoadTiffFile(const char16_t* path);
BASEKIT_API uint32_t SaveTiffMem(IImage* image, void** out);
BASEKIT_API bool SaveTiffFile(IImage* image, const char16_t* path);

// The own format: a 64-byte header ("pcfi", sizes, origin, body length) and
// the pixels in memory order, zlib-compressed.
BASEKIT_API IImage* LoadPFImgMem(const void* data, uint32_t size);
BASEKIT_API IImage* LoadPFImgFile(const char16_t* path);
BASEKIT_API uint32_t SavePFImgMem(IImage* image, void** out);
BASEKIT_API bool SavePFImgFile(IImage* image, const char16_t* path);
