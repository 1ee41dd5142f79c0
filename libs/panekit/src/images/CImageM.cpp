/*
 * Implements the window image and its factories. Each CImageM keeps copies of its host device and
 * of its own device, and holds its pixels as a memory image that OnResize replaces every time,
 * telling the owner before and after. OnUpdate has the host draw its frame and then copies the
 * image, or part of it, to the host window, unless updates are locked. OnPresent does the same
 * while ignoring the lock. Every factory builds through Made, which releases an image whose pixels
 * could not be made and answers null.
 */
#include "images/CImageM.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "hostkit/Display.h"
#include "hostkit/WindowPresent.h"

namespace {

// Full opacity, passed to HostWindowPresent.
constexpr uint8_t kOpaque = 255;

// The corners are inclusive: a 640 by 480 image gets {0, 0, 639, 479}.
RECT ExtentOf(uint32_t w, uint32_t h) { return RECT{0, 0, int32_t(w) - 1, int32_t(h) - 1}; }

CImageM* Made(CImageM* image)
{
    if (image->HasPixels())
        return image;
    image->Release();
    return nullptr;
}

}  // namespace

CImageM::CImageM(const DEVICE& host, const RECT& extent, const RECT& placement, bool followHost)
    : m_host(host), m_placement(placement), m_followHost(followHost)
{
    m_own = DEVICE{this, nullptr, nullptr, extent, extent, 1, kDeviceDefaultDpi, kDeviceDefaultDpi, kDeviceKindImage};
    // The first resize makes the pixels; a refused size leaves none, which Made then detects.
    OnResize(nullptr);
}

// The owner is not told: it may be gone already, and the pixels go with the
// image.
CImageM::~CImageM() = default;

void* CImageM::Msg(MSGDISPATCH)
{
    switch (MSGID) {
    case MSG_ObjCopy:
    // Window images are never copied; both copy messages answer null.
    case MSG_ImgCopy: return IM_RTN_NULL;
    case MSG_ImgResize: return OnResize(MPPTR);
    case MSG_ImgUpdate: return OnUpdate(MPPTR);
    // Answers the previous owner.
    case MSG_ImgSetOwner: return std::exchange(m_owner, static_cast<IMObject*>(MPPTR));
    // Locks nest as a count; OnUpdate draws only while the count is zero.
    case MSG_ImgLockUpdate: ++m_lock; return IM_RTN_NOTHING;
    case MSG_ImgUnlockUpdate: --m_lock; return IM_RTN_NOTHING;
    case MSG_ImgPresent: return OnPresent();
    case MSG_ImgGetDevice: return &m_own;
    case MSG_ImgGetHostDevice: return &m_host;
    case MSG_ImgGetDC: return m_own.dc;
    case MSG_ImgSetLayered: return OnSetLayered(MPPTR);
    case MSG_ImgGetBitmap: return m_pixels.Get();
    case MSG_ImgFlatten: return OnFlatten(MPPTR);
    // Only the value 2 makes the image translucent; any other value turns it off.
    case MSG_WinSetTranslucency: m_translucent = MsgI32(MPPTR) == 2; return IM_RTN_NOTHING;
    }
    // Any other message goes to the pixels, and is ignored while there are none.
    return m_pixels ? m_pixels->Msg(MSGID, MPPTR) : IM_RTN_IGNORED;
}

void* CImageM::OnResize(MSGP)
{
    MPARMPTR(const RECT*, r);
    // The owner is told before the pixels go, and again once the new ones exist.
    if (m_owner)
        m_owner->Msg(MSG_ImgReleasing, nullptr);
    m_pixels.Reset();
    if (m_followHost) {
        // A given rectangle first replaces the host's rectangle, and the image then takes the
        // host's size.
        if (r)
            m_host.rect = *r;
        m_own.rect = m_host.rect;
    }
    // The sizes are worked out in 64 bits, so a rectangle spanning most of the int32 range cannot
    // wrap; left 0 and right 99 give a width of 100.
    const int64_t w = int64_t(m_own.rect.right) - m_own.rect.left + 1;
    const int64_t h = int64_t(m_own.rect.bottom) - m_own.rect.top + 1;
    // An empty or oversized extent leaves the image without pixels.
    if (w > 0 && h > 0 && ImgSizeOk(uint64_t(w), uint64_t(h)))
        m_pixels.Reset(MakeImage(uint32_t(w), uint32_t(h)));
    // The alpha byte means something only once the image is layered.
    if (m_pixels)
        m_pixels->ImgGetBits()->alpha = m_layered ? 1 : 0;
    m_own.word = m_pixels ? 0 : 1;
    if (m_owner)
        m_owner->Msg(MSG_ImgResize, MPPTR);
    return IM_RTN_NOTHING;
}

void* CImageM::OnUpdate(MSGP)
{
    MPARMPTR(const RECT*, r);
    // An update made while locked is dropped, not put off until later.
    if (m_lock != 0)
        return IM_RTN_NOTHING;
    if (m_host.owner)
        m_host.owner->Msg(MSG_WinDrawFrame, nullptr);
    Present(r ? *r : m_own.rect);
    return IM_RTN_NOTHING;
}

// The image is only read: presenting never changes its pixels.
void CImageM::Present(const RECT& r)
{
    if (!m_pixels || !m_host.window)
        return;
    const IMGBITS* b = m_pixels->ImgGetBits();
    const HostPixels src{b->pixels, b->width, b->height};
    // A layered image is always presented whole, at 0,0 and with its alpha, whatever r asks for.
    if (m_layered) {
        HostWindowPresent(m_host.window, src, 0, 0, int32_t(b->width), int32_t(b->height), 0, 0, true,
                          m_translucent ? kTranslucentOpacity : kOpaque);
        return;
    }
    const int64_t w = int64_t(r.right) - r.left + 1;
    const int64_t h = int64_t(r.bottom) - r.top + 1;
    if (w <= 0 || h <= 0)
        return;
    // For example, with the host's left at 10, the image's left at 0 and r.left at 5, a
    // host-following image lands at dx 15.
    int64_t dx = m_placement.left;
    int64_t dy = m_placement.top;
    if (m_followHost) {
        dx = int64_t(m_host.rect.left) - m_own.rect.left + r.left;
        dy = int64_t(m_host.rect.top) - m_own.rect.top + r.top;
    }
    // Each value is clamped into int32 range before it reaches the host.
    auto clamp32 = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    HostWindowPresent(m_host.window, src, r.left, r.top, clamp32(w), clamp32(h), clamp32(dx), clamp32(dy), false,
                      kOpaque);
}

void* CImageM::OnPresent()
{
    // The lock count is restored afterwards, so Lock and Unlock pairs that are still open stay
    // balanced.
    const int32_t lock = std::exchange(m_lock, 0);
    OnUpdate(nullptr);
    m_lock = lock;
    return IM_RTN_NOTHING;
}

void* CImageM::OnSetLayered(MSGP)
{
    // Any non-null parameter turns layering on. Turning it off leaves the alpha flag set until the
    // next resize resets it to 0.
    m_layered = MPPTR != nullptr;
    if (m_layered && m_pixels)
        m_pixels->ImgGetBits()->alpha = 1;
    return IM_RTN_TRUE;
}

void* CImageM::OnFlatten(MSGP)
{
    if (!m_pixels)
        return IM_RTN_NULL;
    // ObjRef releases the flattened image once its pixels are copied.
    ObjRef<IImage> flat(m_pixels->ImgFlatten(MsgU32(MPPTR)));
    if (!flat)
        return IM_RTN_NULL;
    const IMGBITS* fb = flat->ImgGetBits();
    // The copy has the flattened size, keeps this image's placement and does not follow the host.
    auto* out = new CImageM(m_host, ExtentOf(fb->width, fb->height), m_placement, false);
    if (!Made(out))
        return IM_RTN_NULL;
    std::memcpy(out->ImgGetBits()->pixels, fb->pixels, fb->byteSize);
    return out;
}

IBkImage* MakeBkImage(const DEVICE* host)
{
    if (!host)
        return nullptr;
    // This image follows the host's rectangle on every resize.
    return Made(new CImageM(*host, host->rect, RECT{}, true));
}

IBkImage* MakeBkImage(uint32_t w, uint32_t h, const DEVICE* host, const RECT* placement)
{
    if (!host || !ImgSizeOk(w, h))
        return nullptr;
    // The pixels of a new memory image are opaque black already.
    return Made(new CImageM(*host, ExtentOf(w, h), placement ? *placement : RECT{}, false));
}

IBkImage* MakeMemDrawImage(uint32_t w, uint32_t h, void** dc)
{
    // *dc is cleared first, so every path leaves it null.
    if (dc)
        *dc = nullptr;
    if (!ImgSizeOk(w, h))
        return nullptr;
    const RECT extent = ExtentOf(w, h);
    // The host device has no window, so Present does nothing for this image.
    const DEVICE host{nullptr, nullptr, nullptr, extent, extent, 0, kDeviceDefaultDpi, kDeviceDefaultDpi,
                      kDeviceKindImage};
    CImageM* image = Made(new CImageM(host, extent, RECT{}, false));
    if (image)
        image->Msg(MSG_ImgClear, nullptr);
    return image;
}

IBkImage* MakeBkImage(IBkImage* src)
{
    if (!src)
        return nullptr;
    const IMGBITS* sb = src->ImgGetBits();
    const DEVICE* sd = src->ImgGetDevice();
    if (!sb || !sd)
        return nullptr;
    CImageM* image = Made(new CImageM(*sd, ExtentOf(sb->width, sb->height), RECT{}, false));
    if (!image)
        return nullptr;
    IMGBITS* b = image->ImgGetBits();
    std::memcpy(b->pixels, sb->pixels, sb->byteSize);
    // When the source's alpha means nothing, every copied pixel is forced to full alpha.
    if (!sb->alpha)
        for (uint32_t* p = b->pixels; p != b->end; ++p)
            *p |= 0xFF000000u;
    return image;
}

IBkImage* MakeScreenCapture()
{
    std::vector<uint32_t> screen;
    int32_t w = 0, h = 0;
    if (!hk::HostCaptureScreen(&screen, &w, &h) || w <= 0 || h <= 0)
        return nullptr;
    IBkImage* image = MakeMemDrawImage(uint32_t(w), uint32_t(h), nullptr);
    if (!image)
        return nullptr;
    // The screen comes top row first; images keep their bottom row first.
    IMGBITS* b = image->ImgGetBits();
    // Row y of the screen goes to row h-1-y; with h = 3, row 0 goes to row 2.
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(b->pixels + size_t(h - 1 - y) * size_t(w), screen.data() + size_t(y) * size_t(w),
                    size_t(w) * sizeof(uint32_t));
    return image;
}
