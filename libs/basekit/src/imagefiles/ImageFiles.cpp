// Choosing the image format by the file's extension.

#include "basekit/imagefiles/ImageFiles.h"

#include "basekit/services/Services.h"
#include "basekit/system/ISystem.h"
#include "imagefiles/ImgFileIO.h"
#include "basekit/services/SvcExpandedPath.h"
#include "hostkit/Files.h"
#include "hostkit/Utf.h"

#include <string>
#include <vector>

namespace {

// The largest picture file read from a path.
constexpr uint64_t kMaxImageFileBytes = 64u << 20;

// In the order they are compared.
struct ExtType {
    const char16_t* ext;
    IMGFILETYPE type;
};
constexpr ExtType kExtTypes[] = {
    {u".png", IMGFT_PNG},  {u".pfimg", IMGFT_PFIMG}, {u".ico", IMGFT_ICO},   {u".bmp", IMGFT_BMP},
    {u".jpg", IMGFT_JPG},  {u".jpeg", IMGFT_JPG},    {u".tiff", IMGFT_TIFF}, {u".tif", IMGFT_TIFF},
};

// Pixels of alpha 0 become 0 entirely, so that nothing of their colour
// shows when they are blended or scaled.
IImage* ClearTransparent(IImage* image)
{
    if (IMGBITS* bits = image ? image->ImgGetBits() : nullptr) {
        for (uint32_t* p = bits->pixels; p != bits->end; ++p) {
            if ((*p >> 24) == 0)
                *p = 0;
        }
    }
    return image;
}

// Decodes by the name's extension; from memory the pixels of alpha 0 are
// cleared, from a file they stay as the file has them.
IImage* DecodeImg(const char16_t* name, const void* data, uint32_t size, bool clear)
{
    auto cleared = [clear](IImage* image) { return clear ? ClearTransparent(image) : image; };
    switch (GetImageFileType(name)) {
    case IMGFT_BMP: return cleared(LoadBmpMem(data, size));
    case IMGFT_PNG: return cleared(LoadPngMem(data, size));
    case IMGFT_JPG: return cleared(LoadJpgMem(data, size));
    case IMGFT_TIFF: return cleared(LoadTiffMem(data, size));
    // The icon reader does not use its size arguments, so asking again with
    // other sizes could not give another answer.
    case IMGFT_ICO: return LoadIcoMem(data, size, 32, 256);
    case IMGFT_PFIMG: return LoadPFImgMem(data, size);
    case IMGFT_NONE: break;
    }
    return nullptr;
}

} // namespace

IMGFILETYPE GetImageFileType(const char16_t* path)
{
    IMObject* svc = pgp[hServices];
    if (!path || !svc)
        return IMGFT_NONE;
    auto* ext = static_cast<const char16_t*>(svc->Msg(MSG_SvcFileExt, const_cast<char16_t*>(path)));
    if (!ext || !*ext)
        return IMGFT_NONE;
    for (const ExtType& et : kExtTypes) {
        MSGS_SvcWCmpI m{ext, et.ext};
        if (MsgI32(svc->Msg(MSG_SvcWCmpI, &m)) == 0)
            return et.type;
    }
    return IMGFT_NONE;
}

// A picture file is often named by outside data (a drawing, a drop): it is
// read whole through the bounded reader, which opens it without blocking
// and takes only a regular file of at most kMaxImageFileBytes, and decoded
// from its bytes, so that a FIFO or a device named as a picture never hangs.
IImage* LoadImgFile(const char16_t* path)
{
    if (!path || !pgp[hServices] || GetImageFileType(path) == IMGFT_NONE)
        return nullptr;
    const std::u16string expanded = SvcExpandedPath(path);
    std::vector<uint8_t> bytes;
    if (expanded.empty() || !hk::ReadPlainFile(hk::Utf16ToUtf8(expanded), kMaxImageFileBytes, &bytes))
        return nullptr;
    if (bytes.size() > UINT32_MAX)
        return nullptr;
    return DecodeImg(path, bytes.data(), static_cast<uint32_t>(bytes.size()), false);
}

IImage* LoadImgFromMem(const char16_t* name, const void* data, uint32_t size)
{
    return DecodeImg(name, data, size, true);
}

bool SaveImgFile(const char16_t* path, IImage* image)
{
    switch (GetImageFileType(path)) {
    case IMGFT_BMP: return SaveBmpFile(image, path);
    case IMGFT_PNG: return SavePngFile(image, path);
    case IMGFT_ICO: return SaveIcoFile(image, path);
    case IMGFT_PFIMG: return SavePFImgFile(image, path);
    case IMGFT_JPG: return SaveJpgFile(image, path);
    case IMGFT_TIFF: return SaveTiffFile(image, path);
    case IMGFT_NONE: break;
    }
    return false;
}

uint32_t SaveImgToMem(IImage* image, IMGFILETYPE type, void** out)
{
    switch (type) {
    case IMGFT_BMP: return SaveBmpMem(image, out, false);
    case IMGFT_PNG: return SavePngMem(image, out);
    case IMGFT_ICO: return SaveIcoMem(image, out);
    case IMGFT_PFIMG: return SavePFImgMem(image, out);
    case IMGFT_JPG: return SaveJpgMem(image, out);
    case IMGFT_TIFF: return SaveTiffMem(image, out);
    case IMGFT_NONE: break;
    }
    return 0;
}
