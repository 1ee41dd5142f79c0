#include "imagefiles/ImgFileIO.h"

#include "basekit/services/Services.h"

bool SaveViaFile(IImage* image, const char16_t* path, uint32_t (*save)(IImage*, void**))
{
    IMObject* svc = pgp[hServices];
    if (!path || !svc || !KvSystem())
        return false;
    void* data = nullptr;
    uint32_t size = save(image, &data);
    if (!size)
        return false;
    // The services object writes a new file and renames it over the old one,
    // so a failed write leaves the old file as it was.
    MSGS_SvcWriteFile m{path, data, size};
    bool written = MsgBool(svc->Msg(MSG_SvcWriteFile, &m));
    SysFree(data);
    return written;
}

const IMGBITS* SavableBits(IImage* image)
{
    const IMGBITS* bits = image ? image->ImgGetBits() : nullptr;
    if (!bits || !bits->pixels || !ImgSizeOk(bits->width, bits->height))
        return nullptr;
    return bits;
}

uint8_t* AllocBlock(uint32_t size)
{
    return KvSystem() ? static_cast<uint8_t*>(SysAlloc(size)) : nullptr;
}
