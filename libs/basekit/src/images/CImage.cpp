/*
 * Creates the in-memory image and answers its messages. Make takes the pixel block from the system
 * allocator and fills in the bits record. The MakeImage forms build on it: they copy another
 * image, read a stream or hand off to the file loaders. Msg sends each message to a handler. The
 * serialize handler writes width, height and then one 32-bit word per pixel, the layout that
 * MakeImage(IArray*) reads back. The save handlers turn a name into a file type, or take a path,
 * and pass the image to the image-file savers.
 */
#include "images/CImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "basekit/arrays/IArray.h"
#include "basekit/core/ObjRef.h"
#include "basekit/imagefiles/ImageFiles.h"
#include "basekit/images/PixelMath.h"
#include "basekit/strings/IStr.h"
#include "basekit/system/ISystem.h"

namespace {

// A new string made from an 8-bit name, held for the length of a call.
ObjRef<IStr> Widen(const char* s)
{
    // A null name gives a null reference, so the callers' single null test covers both a missing
    // name and a failed MakeStr.
    return ObjRef<IStr>(s ? MakeStr(s) : nullptr);
}

} // namespace

CImage* CImage::Make(uint32_t w, uint32_t h, bool fill)
{
    if (!ImgSizeOk(w, h) || !KvSystem())
        return nullptr;
    CImage* img = new (std::nothrow) CImage();
    if (!img)
        return nullptr;
    // Computed in 32 bits; the ImgSizeOk check above comes before it.
    uint32_t count = w * h;
    auto* pixels = static_cast<uint32_t*>(SysAlloc(size_t(count) * 4));
    if (!pixels) {
        // The object was never handed out, so it is deleted directly rather than released.
        delete img;
        return nullptr;
    }
    if (fill)
        std::fill(pixels, pixels + count, kImgOpaqueBlack);
    IMGBITS& b = img->m_bits;
    b.pixels = pixels;
    b.end = pixels + count;
    // Example: 10 by 3 pixels gives count 30, byteSize 120 and rowBytes 40.
    b.byteSize = count * 4;
    b.rowBytes = w * 4;
    b.bytesPerPixel = 4;
    b.width = w;
    b.height = h;
    b.alpha = 1;
    return img;
}

CImage::~CImage()
{
    if (m_bits.pixels)
        SysFree(m_bits.pixels);
}

IImage* MakeImage(uint32_t w, uint32_t h)
{
    return CImage::Make(w, h, true);
}

IImage* MakeImage(IImage* src)
{
    IMGBITS* from = src ? src->ImgGetBits() : nullptr;
    if (!from)
        return nullptr;
    CImage* img = CImage::Make(from->width, from->height, false);
    if (!img)
        return nullptr;
    // Only the size and pixels are copied; the new record's extra1 and extra2 stay at the zero
    // from its initialiser.
    std::memcpy(img->Bits().pixels, from->pixels, img->Bits().byteSize);
    return img;
}

IImage* MakeImage(IArray* stream)
{
    uint32_t w = 0;
    uint32_t h = 0;
    if (!stream || !stream->ArrayRead32(&w) || !stream->ArrayRead32(&h) || !ImgSizeOk(w, h))
        return nullptr;
    // The stream must hold every pixel before any memory is taken for them.
    uint32_t pos = stream->ArrayGetPos();
    uint32_t total = stream->ArrayByteSize();
    // Example: pos 8 and total 408 hold a 10 by 10 image exactly (400 bytes); total 407 is
    // refused. The 64-bit product cannot wrap.
    if (pos > total || uint64_t(total - pos) < uint64_t(w) * h * 4)
        return nullptr;
    CImage* img = CImage::Make(w, h, false);
    if (!img)
        return nullptr;
    for (uint32_t* p = img->Bits().pixels; p != img->Bits().end; ++p) {
        if (!stream->ArrayRead32(p)) {
            // A read that fails partway gives the half-filled image up.
            img->Release();
            return nullptr;
        }
    }
    return img;
}

IImage* MakeImage(const char16_t* path)
{
    return LoadImgFile(path);
}

IImage* MakeImage(const char16_t* name, const void* data, uint32_t size)
{
    return LoadImgFromMem(name, data, size);
}

void* CImage::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ObjCopy:
    // Both copy messages return a new image with the same pixels.
    case MSG_ImgCopy: return MakeImage(this);
    case MSG_ObjDType: return MRTNVAL(DT_IMAGE);
    case MSG_ObjSerialize: return OnSerialize(MPPTR);
    case MSG_ImgIsImage: return IM_RTN_TRUE;
    case MSG_ImgGetBits: return &m_bits;
    case MSG_ImgFlatten: return OnFlatten(MPPTR);
    case MSG_ImgClear: return OnClear();
    case MSG_ImgSaveFile: return OnSaveFile(MPPTR);
    case MSG_ImgSaveFileA: return OnSaveFileA(MPPTR);
    case MSG_ImgSaveMem: return OnSaveMem(MPPTR);
    case MSG_ImgSaveMemA: return OnSaveMemA(MPPTR);
    }
    return IM_RTN_IGNORED;
}

void* CImage::OnSerialize(MSGP)
{
    MPARMPTR(IArray*, stream);
    if (!stream)
        return IM_RTN_FALSE;
    stream->ArrayWrite32(m_bits.width);
    stream->ArrayWrite32(m_bits.height);
    // The return values of the writes are not looked at, so any non-null stream gets true.
    for (const uint32_t* p = m_bits.pixels; p != m_bits.end; ++p)
        stream->ArrayWrite32(*p);
    return IM_RTN_TRUE;
}

void* CImage::OnFlatten(MSGP)
{
    uint32_t color = MsgU32(MPPTR);
    CImage* out = Make(m_bits.width, m_bits.height, false);
    if (!out)
        return IM_RTN_NULL;
    uint32_t cb = color & 0xFF;
    uint32_t cg = (color >> 8) & 0xFF;
    uint32_t cr = (color >> 16) & 0xFF;
    // The colour's alpha byte becomes the alpha of every output pixel. Each channel is mixed by
    // MixChannel from the pixel's own alpha, its channel and the colour's channel.
    uint32_t alpha = color & 0xFF000000;
    uint32_t* dst = out->m_bits.pixels;
    for (const uint32_t* p = m_bits.pixels; p != m_bits.end; ++p, ++dst) {
        uint32_t px = *p;
        uint32_t a = px >> 24;
        *dst = alpha | MixChannel(a, (px >> 16) & 0xFF, cr) << 16 | MixChannel(a, (px >> 8) & 0xFF, cg) << 8 |
               MixChannel(a, px & 0xFF, cb);
    }
    return out;
}

void* CImage::OnClear()
{
    // Every byte becomes zero, alpha included.
    std::memset(m_bits.pixels, 0, m_bits.byteSize);
    return IM_RTN_NOTHING;
}

void* CImage::OnSaveFile(MSGP)
{
    MPARMPTR(const char16_t*, path);
    return MsgParmBool(path && SaveImgFile(path, this));
}

void* CImage::OnSaveFileA(MSGP)
{
    ObjRef<IStr> path = Widen(static_cast<const char*>(MPPTR));
    // A null or unconvertible 8-bit path gives false without saving.
    return MsgParmBool(path && SaveImgFile(path->StrText(), this));
}

void* CImage::OnSaveMem(MSGP)
{
    MPARMPTR(MSGS_ImgSaveMem*, pmsg);
    if (!pmsg || !pmsg->name || !pmsg->out)
        return IM_RTN_NULL;
    // The file type comes from the name alone; the result is SaveImgToMem's, passed on.
    return MsgParm(SaveImgToMem(this, GetImageFileType(pmsg->name), pmsg->out));
}

void* CImage::OnSaveMemA(MSGP)
{
    MPARMPTR(MSGS_ImgSaveMemA*, pmsg);
    if (!pmsg || !pmsg->out)
        return IM_RTN_NULL;
    ObjRef<IStr> name = Widen(pmsg->name);
    if (!name)
        return IM_RTN_NULL;
    return MsgParm(SaveImgToMem(this, GetImageFileType(name->StrText()), pmsg->out));
}
