/*
 * Tests the window-side images: memory draw images, X11 screen capture, images bound to a host
 * DEVICE, layered alpha, copies, and presenting to an SDL window. Host-bound images are covered
 * for their update lock, resizing and owner messages. RecordingOwner stands in for the object an
 * image or its host notifies, so tests can count the message ids it received. The capture test
 * needs a live X server, while the present tests use SDL's dummy video driver with a hidden
 * window.
 */
#include <KvCoreFixture.h>
#include <panekit.h>

#include <SDL.h>
#include <X11/Xlib.h>
#undef None
#undef Status
#undef Bool

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// A stand-in for the host window object: records the messages it gets.
class RecordingOwner : public IMObject {
public:
    // Records every id in order and answers null to all of them, so the image never gets a reply
    // from its owner.
    void* Msg(uint32_t id, void*) override
    {
        ids.push_back(id);
        return nullptr;
    }
    int Count(uint32_t id) const { return int(std::count(ids.begin(), ids.end(), id)); }
    std::vector<uint32_t> ids;
};

class WindowImageTest : public KvCoreFixture {
protected:
    // Both RECTs cover w x h with an inclusive right and bottom, so a 20-wide host has right 19.
    static DEVICE Host(IMObject* owner, void* window, int32_t w, int32_t h)
    {
        const RECT r{0, 0, w - 1, h - 1};
        return DEVICE{owner, nullptr, window, r, r, 0, 96, 96, 3};
    }
    // Returns a reference so tests can write pixels as well as read them. Rows are stored
    // bottom-up, so in a 4x3 image (0,0) is index (3-1-0)*4+0 = 8. x and y must lie inside the
    // image.
    static uint32_t& Px(IImage* img, int32_t x, int32_t y)
    {
        IMGBITS* b = img->ImgGetBits();
        return b->pixels[(b->height - 1 - uint32_t(y)) * b->width + uint32_t(x)];
    }
};

TEST_F(WindowImageTest, MemDrawImageIsClearedAndHasNoContext)
{
    // A non-null sentinel, so the test can see the call write null into it.
    void* dc = reinterpret_cast<void*>(1);
    ObjRef<IBkImage> img(MakeMemDrawImage(4, 3, &dc));
    ASSERT_TRUE(img);
    EXPECT_EQ(dc, nullptr);
    IMGBITS* b = img->ImgGetBits();
    EXPECT_EQ(b->width, 4u);
    EXPECT_EQ(b->height, 3u);
    for (uint32_t* p = b->pixels; p != b->end; ++p)
        EXPECT_EQ(*p, 0u);
    // The device rect is inclusive, and the device's owner is the image itself.
    EXPECT_EQ(img->ImgGetDevice()->rect.right, 3);
    EXPECT_EQ(img->ImgGetDevice()->owner, img.Get());
    EXPECT_EQ(img->ImgGetDevice()->kind, 3u);
    EXPECT_EQ(MakeMemDrawImage(0, 3, nullptr), nullptr);
}

TEST_F(WindowImageTest, ScreenCaptureWithoutDisplayIsNull)
{
    // Without an X display (a Wayland session alone included) the screen
    // cannot be read back: callers get null and report the capture as
    // unsupported.
    struct Saved {
        const char* name;
        std::string value;
        bool had;
    } saved[] = {{"DISPLAY", {}, false}, {"WAYLAND_DISPLAY", {}, false}};
    // Both variables are saved here and restored at the end, so later tests keep the environment
    // they started with.
    for (Saved& v : saved)
        if (const char* e = std::getenv(v.name)) {
            v.value = e;
            v.had = true;
        }
    unsetenv("DISPLAY");
    EXPECT_EQ(MakeScreenCapture(), nullptr);
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_EQ(MakeScreenCapture(), nullptr);
    for (const Saved& v : saved) {
        if (v.had)
            setenv(v.name, v.value.c_str(), 1);
        else
            unsetenv(v.name);
    }
}

TEST_F(WindowImageTest, ScreenCaptureReadsBackAWindowDisplay)
{
    ::Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr) << "needs an X display";
    constexpr unsigned long kColour = 0x3366CC;
    constexpr int kX = 40, kY = 30, kW = 64, kH = 48;
    XSetWindowAttributes a{};
    a.background_pixel = kColour;
    // Override-redirect keeps a window manager from moving or decorating the window, so it stays
    // at kX, kY.
    a.override_redirect = True;
    const Window w = XCreateWindow(x, DefaultRootWindow(x), kX, kY, kW, kH, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
    XMapRaised(x, w);
    XClearWindow(x, w);
    // XSync waits until the server has processed the map and the clear before the capture reads
    // the screen.
    XSync(x, False);
    ObjRef<IBkImage> shot(MakeScreenCapture());
    ASSERT_TRUE(shot);
    IMGBITS* b = shot->ImgGetBits();
    EXPECT_EQ(int(b->width), DisplayWidth(x, DefaultScreen(x)));
    EXPECT_EQ(int(b->height), DisplayHeight(x, DefaultScreen(x)));
    // The corners (40,30) and (103,77) and the inside point (50,50) must read as the window colour
    // made opaque.
    for (const auto& [px, py] : {std::pair{kX, kY}, std::pair{kX + kW - 1, kY + kH - 1}, std::pair{kX + 10, kY + 20}})
        EXPECT_EQ(Px(shot.Get(), px, py), 0xFF000000u | kColour) << px << "," << py;
    EXPECT_NE(Px(shot.Get(), kX + kW, kY + kH), 0xFF000000u | kColour);
    XDestroyWindow(x, w);
    XCloseDisplay(x);
}

TEST_F(WindowImageTest, FixedImageStartsOpaqueBlack)
{
    const DEVICE host = Host(nullptr, nullptr, 20, 20);
    const RECT place{5, 6, 0, 0};
    ObjRef<IBkImage> img(MakeBkImage(3, 2, &host, &place));
    ASSERT_TRUE(img);
    // Unlike a memory draw image, a fixed image starts opaque black. Its host device keeps the
    // host's 20x20 rect rather than the image's 3x2.
    EXPECT_EQ(Px(img.Get(), 2, 1), 0xFF000000u);
    EXPECT_EQ(img->ImgGetHostDevice()->rect.right, 19);
}

TEST_F(WindowImageTest, UpdateWhileLockedDoesNothingButPresentDoes)
{
    RecordingOwner win;
    const DEVICE host = Host(&win, nullptr, 4, 4);
    ObjRef<IBkImage> img(MakeBkImage(&host));
    ASSERT_TRUE(img);
    // Updates send MSG_WinDrawFrame to the host's owner unless locked. ImgPresent sends it even
    // while locked and leaves the lock in place, so the counts run 0, 1, 1, 2.
    img->ImgLockUpdate();
    img->ImgUpdate(nullptr);
    EXPECT_EQ(win.Count(MSG_WinDrawFrame), 0);
    img->ImgPresent();
    EXPECT_EQ(win.Count(MSG_WinDrawFrame), 1);
    img->ImgUpdate(nullptr);
    EXPECT_EQ(win.Count(MSG_WinDrawFrame), 1) << "the lock count is kept";
    img->ImgUnlockUpdate();
    img->ImgUpdate(nullptr);
    EXPECT_EQ(win.Count(MSG_WinDrawFrame), 2);
}

TEST_F(WindowImageTest, ResizeFollowsTheHostAndTellsTheOwner)
{
    const DEVICE host = Host(nullptr, nullptr, 4, 4);
    ObjRef<IBkImage> img(MakeBkImage(&host));
    RecordingOwner owner;
    img->ImgSetOwner(&owner);
    const RECT bigger{0, 0, 9, 6};
    // The inclusive rect {0,0,9,6} gives a 10x7 image, and the owner gets exactly MSG_ImgReleasing
    // followed by MSG_ImgResize.
    img->ImgResize(&bigger);
    ASSERT_EQ(owner.ids.size(), 2u);
    EXPECT_EQ(owner.ids[0], uint32_t(MSG_ImgReleasing));
    EXPECT_EQ(owner.ids[1], uint32_t(MSG_ImgResize));
    EXPECT_EQ(img->ImgGetBits()->width, 10u);
    EXPECT_EQ(img->ImgGetBits()->height, 7u);
    EXPECT_EQ(img->ImgGetHostDevice()->rect.right, 9);
    // Returns the previous owner and detaches it. owner is destroyed before img, so img is left
    // holding no pointer to it.
    EXPECT_EQ(img->ImgSetOwner(nullptr), &owner);
}

TEST_F(WindowImageTest, RendererOwningTheImageRebindsOnResize)
{
    const DEVICE host = Host(nullptr, nullptr, 4, 4);
    ObjRef<IBkImage> img(MakeBkImage(&host));
    ObjRef<IDraw> draw(MakeDraw(img.Get()));
    // With the renderer as owner, a resize makes the renderer rebind to the new 8x6 bits and
    // device.
    img->ImgSetOwner(draw.Get());
    const RECT bigger{0, 0, 7, 5};
    img->ImgResize(&bigger);
    EXPECT_EQ(draw->DrawGetBits()->width, 8u);
    EXPECT_EQ(draw->DrawGetDevice()->rect.bottom, 5);
    // The fill colour's low byte lands in the pixel's high colour byte, so 0xFF0000FF is stored as
    // 0xFFFF0000.
    draw->DrawSetFillColor(0xFF0000FF);
    draw->DrawFillRect(RECT{0, 0, 7, 5});
    EXPECT_EQ(Px(img.Get(), 7, 5), 0xFFFF0000u);
    img->ImgSetOwner(nullptr);
}

TEST_F(WindowImageTest, LayeredSetsTheAlphaFlagAndCopiesAreRefused)
{
    ObjRef<IBkImage> img(MakeMemDrawImage(2, 2, nullptr));
    EXPECT_EQ(img->ImgGetBits()->alpha, 0);
    // Setting layered answers 1 and turns on the alpha flag. From then on, both copy messages
    // answer null.
    EXPECT_EQ(MsgI32(img->Msg(MSG_ImgSetLayered, MsgParm(1))), 1);
    EXPECT_EQ(img->ImgGetBits()->alpha, 1);
    EXPECT_EQ(img->Msg(MSG_ImgCopy, nullptr), nullptr);
    EXPECT_EQ(img->Msg(MSG_ObjCopy, nullptr), nullptr);
}

TEST_F(WindowImageTest, CopyOfAnImageWithoutAlphaIsOpaque)
{
    ObjRef<IBkImage> src(MakeMemDrawImage(2, 2, nullptr));
    Px(src.Get(), 1, 0) = 0x00123456;
    ObjRef<IBkImage> copy(MakeBkImage(src.Get()));
    ASSERT_TRUE(copy);
    // Without the alpha flag, the copy forces alpha to 0xFF, so 0x00123456 becomes 0xFF123456.
    // Once the source is layered, the copy keeps the zero alpha.
    EXPECT_EQ(Px(copy.Get(), 1, 0), 0xFF123456u);
    EXPECT_EQ(copy->ImgGetHostDevice()->owner, src.Get());
    src->ImgSetLayered(true);
    ObjRef<IBkImage> kept(MakeBkImage(src.Get()));
    EXPECT_EQ(Px(kept.Get(), 1, 0), 0x00123456u);
}

class PresentTest : public WindowImageTest {
protected:
    void SetUp() override
    {
        WindowImageTest::SetUp();
        // The hint must be set before the video subsystem starts, or the dummy driver is not
        // chosen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_win = SDL_CreateWindow("present", 0, 0, 8, 6, SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_win, nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        if (m_win)
            SDL_DestroyWindow(m_win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        WindowImageTest::TearDown();
    }

    // The window's pixel at (x, y) as 0x00RRGGBB.
    uint32_t Shown(int x, int y)
    {
        SDL_Surface* s = SDL_GetWindowSurface(m_win);
        Uint32 v = 0;
        SDL_memcpy(&v, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                   s->format->BytesPerPixel);
        Uint8 r, g, b;
        // SDL_GetRGB decodes using the surface's own format, so the result is 0x00RRGGBB whatever
        // the surface layout is.
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }

    SDL_Window* m_win = nullptr;
};

TEST_F(PresentTest, RendererPresentsItsWindowImage)
{
    const DEVICE host = Host(nullptr, m_win, 8, 6);
    ObjRef<IBkImage> img(MakeBkImage(&host));
    ObjRef<IDraw> draw(MakeDraw(img.Get()));
    draw->DrawSetFillColor(0xFFFFFFFF);
    draw->DrawFillRect(RECT{0, 0, 7, 5});
    draw->DrawSetFillColor(0xFF0000FF);   // red
    draw->DrawFillRect(RECT{2, 1, 3, 2});
    Px(img.Get(), 6, 4) = 0x40102030;
    // The fill rects are inclusive, so red covers (2,1) to (3,2) and (4,2) stays white. The 0x40
    // alpha of a non-layered image is not applied, so (6,4) shows its colour unchanged.
    draw->DrawPresent(nullptr);
    EXPECT_EQ(Shown(2, 1), 0xFF0000u);
    EXPECT_EQ(Shown(3, 2), 0xFF0000u);
    EXPECT_EQ(Shown(4, 2), 0xFFFFFFu);
    EXPECT_EQ(Shown(6, 4), 0x102030u);
    EXPECT_EQ(Px(img.Get(), 6, 4), 0x40102030u) << "presenting leaves the image as it was";
}

TEST_F(PresentTest, FixedImageAppearsAtItsPlacement)
{
    const DEVICE host = Host(nullptr, m_win, 8, 6);
    const RECT place{4, 3, 0, 0};
    ObjRef<IBkImage> img(MakeBkImage(2, 2, &host, &place));
    // Image pixel (0,0) appears at the placement's left and top. Its neighbour (5,4) shows the
    // image's opaque black starting colour.
    Px(img.Get(), 0, 0) = 0xFF00FF00;
    img->ImgUpdate(nullptr);
    EXPECT_EQ(Shown(4, 3), 0x00FF00u);
    EXPECT_EQ(Shown(5, 4), 0x000000u);
}

TEST_F(PresentTest, LayeredImageIsFlattenedOverBlack)
{
    const DEVICE host = Host(nullptr, m_win, 8, 6);
    ObjRef<IBkImage> img(MakeBkImage(&host));
    img->ImgSetLayered(true);
    Px(img.Get(), 1, 1) = 0x80FF0000;
    img->ImgUpdate(nullptr);
    // Flattening over black scales red by alpha with rounding: (255*128+127)/255 = 32767/255 =
    // 128, giving 0x800000, while the image itself keeps 0x80FF0000.
    EXPECT_EQ(Shown(1, 1), uint32_t((255 * 128 + 127) / 255) << 16);
    EXPECT_EQ(Px(img.Get(), 1, 1), 0x80FF0000u);
}

}  // namespace
