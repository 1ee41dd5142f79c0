#pragma once
// The named image cache (slot 26): images asked for by name are loaded once
// and shared.

#include <cstdint>

#include "basekit/images/IImage.h"
#include "panekit/core/Export.h"

constexpr uint32_t MSGC_IMGMGR = 0x6F00;

enum : uint32_t {
    MSG_ImgMgrFind = 0x6F01,      // name: the cached image, no reference added, or null
    MSG_ImgMgrGet = 0x6F02,       // name: the image with a reference for the caller, loaded at need
    MSG_ImgMgrSet = 0x6F03,       // MSGS_ImgMgrSet*
    MSG_ImgMgrRelease = 0x6F04,   // IImage*
};

struct MSGS_ImgMgrSet {
    const char16_t* name;
    IImage* image;
};

class KV_EXPORT IImageMgr : public IMObject {
public:
    IImage* ImgMgrFind(const char16_t* name) { return static_cast<IImage*>(Msg(MSG_ImgMgrFind, const_cast<char16_t*>(name))); }
    IImage* ImgMgrGet(const char16_t* name) { return static_cast<IImage*>(Msg(MSG_ImgMgrGet, const_cast<char16_t*>(name))); }
    void ImgMgrSet(const char16_t* name, IImage* image)
    {
        MSGS_ImgMgrSet m{name, image};
        Msg(MSG_ImgMgrSet, &m);
    }
    void ImgMgrRelease(IImage* image) { Msg(MSG_ImgMgrRelease, image); }
};

// A new, empty cache with one reference; null when memory runs out.
PANEKIT_API IImageMgr* MakeImageMgr();
